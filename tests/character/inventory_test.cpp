// tests/character/inventory_test.cpp - the inventory with its potions, and the character sheet.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "character/inventory.h"
#include "character/status.h"
#include "core/gamestate.h"
#include "headless_run.h"
#include "screen/font.h"
#include "screen_text.h"

namespace {

// The texts are looked for in the game's own font.
class CharacterSheets : public ::testing::Test {
protected:
    // shows() draws the wanted text in this process, whereas the game runs in a child that loads
    // its own font. Without glyphs here shows() would find no pixel and return false, and each
    // EXPECT_FALSE on it would pass without testing anything.
    static void SetUpTestSuite() { ASSERT_TRUE(support::loadGameFont()); }
};
class Inventory : public CharacterSheets {};
class StatusSheet : public CharacterSheets {};

// The state a case starts from, set after the new-game values.
GameStateRecord gStart;
// Passed to runHeadless as its prepare step, which runs in the child after the new-game values are
// set. That parameter is a plain function pointer and can carry no data, so the start state
// travels in gStart, which the child inherits at the fork. The name runHeadless gave the player is
// kept across the copy.
void fromStart() {
    const std::string name = GameState.playerName;
    GameState = gStart;
    GameState.playerName = name;
}

// Resets this process's GameState and returns a copy, which a test can alter without touching the
// global.
GameStateRecord newGame() {
    newGameDefaults();
    GameStateRecord s = GameState;
    s.playerName = "Brand";
    return s;
}

}  // namespace

// Each potion key drinks one potion of its kind, also when it changes nothing; a kind with no
// potion left, and keys of no potion, change nothing.
TEST_F(Inventory, PotionsDrunkByTheirKeys) {
    // setUp alters the new-game state before the run. expect is applied to a copy of that start,
    // so it names only what the key should change, and the compared fields it leaves out must come
    // back as they were.
    struct Case {
        const char* name;
        void (*setUp)(GameStateRecord&);
        const char* key;
        void (*expect)(GameStateRecord&);
    };
    const Case cases[] = {
        {"full potion", [](GameStateRecord& s) { s.hitPoints = 40; }, "a",
         [](GameStateRecord& s) {
             // A full potion fills up to the maximum of 100, and the single one a new game carries
             // is used up.
             s.hitPoints = 100;
             s.fullPotions = 0;
         }},
        {"full potion at full health", [](GameStateRecord& s) { s.hitPoints = 100; }, "A",
         [](GameStateRecord& s) { s.fullPotions = 0; }},
        {"small potion near the top", [](GameStateRecord& s) { s.hitPoints = 95; }, "b",
         [](GameStateRecord& s) {
             // 95 + 10 would be 105; the gain stops at the maximum.
             s.hitPoints = 100;
             s.smallPotions = 0;
         }},
        {"small potion",
         [](GameStateRecord& s) {
             s.hitPoints = 50;
             // Three potions instead of the usual one show that a key press drinks one and not the
             // whole stock.
             s.smallPotions = 3;
         },
         "B",
         [](GameStateRecord& s) {
             // 50 + 10 = 60, well below the maximum, so this case shows the full gain.
             s.hitPoints = 60;
             s.smallPotions = 2;
         }},
        {"small potion on a hand-made save's highest hit points",
         [](GameStateRecord& s) { s.hitPoints = INT32_MAX; }, "b",
         [](GameStateRecord& s) {
             // Adding 10 to the largest int would overflow. The expected result is the maximum of
             // 100, so hit points above it come down.
             s.hitPoints = 100;
             s.smallPotions = 0;
         }},
        {"antidote", [](GameStateRecord& s) { s.poisoned = 1; }, "c",
         [](GameStateRecord& s) {
             s.poisoned = 0;
             s.antidotes = 0;
         }},
        {"antidote while not poisoned", [](GameStateRecord&) {}, "C",
         [](GameStateRecord& s) { s.antidotes = 0; }},
        {"agility", [](GameStateRecord&) {}, "d",
         [](GameStateRecord& s) {
             // The potion sets the flag that running from a battle later uses up.
             s.agilityActive = 1;
             s.agilityPotions = 0;
         }},
        {"agility while in effect", [](GameStateRecord& s) { s.agilityActive = 1; }, "D",
         [](GameStateRecord& s) { s.agilityPotions = 0; }},
        {"none left",
         [](GameStateRecord& s) {
             // With the count at 0 the key must do nothing: hit points stay at 10 and the count
             // does not drop to -1.
             s.fullPotions = 0;
             s.hitPoints = 10;
         },
         "a", [](GameStateRecord&) {}},
        {"an arrow", [](GameStateRecord& s) { s.hitPoints = 10; }, "Up", [](GameStateRecord&) {}},
        {"another letter", [](GameStateRecord& s) { s.hitPoints = 10; }, "e",
         [](GameStateRecord&) {}},
    };
    for (const Case& c : cases) {
        // gStart has to be filled before runHeadless forks, since later changes in this process do
        // not reach the child.
        gStart = newGame();
        c.setUp(gStart);
        GameStateRecord expected = gStart;
        c.expect(expected);
        RunResult run;
        // The child plays one key and then Escape, which lets showInventory return. The results
        // are read only if the run succeeded, because run is not filled in otherwise.
        ASSERT_TRUE(runHeadless(std::string("key ") + c.key + "\nkey Escape\nwait 2\n", fromStart,
                                showInventory, run))
            << c.name;
        EXPECT_TRUE(run.returned) << c.name << ": escape closes the inventory";
        EXPECT_EQ(run.state.hitPoints, expected.hitPoints) << c.name;
        EXPECT_EQ(run.state.poisoned, expected.poisoned) << c.name;
        EXPECT_EQ(run.state.agilityActive, expected.agilityActive) << c.name;
        EXPECT_EQ(run.state.fullPotions, expected.fullPotions) << c.name;
        EXPECT_EQ(run.state.smallPotions, expected.smallPotions) << c.name;
        EXPECT_EQ(run.state.antidotes, expected.antidotes) << c.name;
        EXPECT_EQ(run.state.agilityPotions, expected.agilityPotions) << c.name;
    }
}

// The panels as a new game shows them, and how the last potion of a kind leaves them.
TEST_F(Inventory, LastPotionOfAKindVanishesAtTheRedraw) {
    gStart = newGame();
    gStart.hitPoints = 50;
    RunResult before, after;
    // With no keys the game ends through exit when it waits for one, and its exit handler still
    // saves the screen. So before holds the inventory as first drawn.
    ASSERT_TRUE(runHeadless("", fromStart, showInventory, before));
    // No Escape here: after the potion the inventory draws itself again and waits, and that second
    // drawing is what the child reports.
    ASSERT_TRUE(runHeadless("key a\n", fromStart, showInventory, after));
    EXPECT_FALSE(after.returned) << "drinking keeps the inventory open";

    EXPECT_TRUE(shows(before, "Potions/Herbs", 9, 20, 5));
    EXPECT_TRUE(shows(before, "Items", 9, 230, 5));
    struct Line {
        const char* text;
        int x, y;
    };
    const Line lines[] = {{"Full Potions: 1", 30, 30},        {"Half Potions: 1", 30, 40},
                          {"Poison Antidote: 1", 30, 50},     {"Agility Potion: 1", 30, 60},
                          {"A) Use Full Potion", 6, 80},      {"B) Use Small Potion", 6, 90},
                          {"C) Use Poison Antidote", 6, 100}, {"D) Use Agility Potion", 6, 110}};
    for (const Line& l : lines) EXPECT_TRUE(shows(before, l.text, 15, l.x, l.y)) << l.text;

    // Both the count and the key line of the used-up kind must go; shows() is false as soon as one
    // pixel of the text is missing.
    EXPECT_FALSE(shows(after, "Full Potions: 1", 15, 30, 30));
    EXPECT_FALSE(shows(after, "A) Use Full Potion", 15, 6, 80));
    // Looked for at the same height of 90 as before, so the remaining lines do not move up into
    // the gap.
    EXPECT_TRUE(shows(after, "B) Use Small Potion", 15, 6, 90)) << "the other kinds stay";
    // The start was 50 hit points, so this text can only appear if the panel was drawn again after
    // the potion.
    EXPECT_TRUE(shows(after, "Hp:100/100", 15, 145, 140))
        << "the status panel shows the new hit points";
}

// Each special item is listed while it is owned; the spear only while questState is 1.
TEST_F(Inventory, ItemsListedWhileOwned) {
    struct Item {
        const char* text;
        int y, colour;
    };
    const Item items[] = {{"# Ring Of Fire", 30, 4},
                          {"# Golden Diadem", 40, 14},
                          {"# Black Amulett", 50, 8},
                          {"# Elf Ring", 60, 2},
                          {"# Dragon Spear", 70, 9}};
    gStart = newGame();
    RunResult none;
    ASSERT_TRUE(runHeadless("", fromStart, showInventory, none));
    // The empty case comes first: it shows that the texts are not on the screen anyway, which
    // gives the later EXPECT_TRUE checks their meaning.
    for (const Item& i : items) EXPECT_FALSE(shows(none, i.text, i.colour, 210, i.y)) << i.text;

    // Four items have an ownership flag of their own, while the spear depends on questState alone.
    gStart.hasRingOfFire = gStart.hasGoldenDiadem = gStart.hasBlackAmulet = gStart.hasElfRing = 1;
    gStart.questState = 1;
    RunResult all;
    ASSERT_TRUE(runHeadless("", fromStart, showInventory, all));
    for (const Item& i : items) EXPECT_TRUE(shows(all, i.text, i.colour, 210, i.y)) << i.text;

    // The rings, diadem and amulet keep their flags, so a missing spear can only come from the
    // change of questState, and the Elf Ring checks that the rest of the list is still drawn.
    gStart.questState = 3;
    RunResult afterDragon;
    ASSERT_TRUE(runHeadless("", fromStart, showInventory, afterDragon));
    EXPECT_FALSE(shows(afterDragon, "# Dragon Spear", 9, 210, 70));
    EXPECT_TRUE(shows(afterDragon, "# Elf Ring", 2, 210, 60));
}

// The character sheet of a new game, and the totals of a hand-made save held at the largest number.
TEST_F(StatusSheet, LinesInTheirPlacesAndColours) {
    struct Line {
        const char* text;
        int colour, x, y;
    };
    gStart = newGame();
    gStart.scalps = 7;
    RunResult run;
    ASSERT_TRUE(runHeadless("", fromStart, showStatus, run));
    // The script is empty, so the child ends while waiting for a key. That still counts as a
    // successful run, with returned left false.
    EXPECT_FALSE(run.returned) << "the sheet waits for a key";
    // The totals add skill and bonus: 0 + 1 for the dagger and 0 + 1 for the cloth. The 7 scalps
    // are set above, so that line shows a value a new game does not have.
    const Line lines[] = {{"Status / Weapons", 9, 20, 5},
                          {"Name: Brand", 15, 15, 25},
                          {"Hit Points:90/100", 15, 15, 35},
                          {"Gold:450", 15, 15, 45},
                          {"Weapon:Dagger + 1", 79, 15, 65},
                          {"Armour:Cloth + 1", 79, 15, 75},
                          {"Total Attack Skill:1", 108, 15, 95},
                          {"Total Defence Skill:1", 109, 15, 105},
                          {"Scalps:7", 4, 220, 105}};
    for (const Line& l : lines) EXPECT_TRUE(shows(run, l.text, l.colour, l.x, l.y)) << l.text;

    // Twice the largest int is 4294967294, which wrapped to 32 bits would show as -2. Twice the
    // smallest would show as 0. The sheet must hold each total at its own end of the range.
    gStart.attackSkill = gStart.weaponBonus = INT32_MAX;
    gStart.defenceSkill = gStart.armourBonus = INT32_MIN;
    RunResult edited;
    ASSERT_TRUE(runHeadless("", fromStart, showStatus, edited));
    EXPECT_TRUE(shows(edited, "Total Attack Skill:2147483647", 108, 15, 95));
    EXPECT_TRUE(shows(edited, "Total Defence Skill:-2147483648", 109, 15, 105));
}
