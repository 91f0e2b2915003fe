// tests/character/screens_test.cpp - shops, the inn, the game menu and saving, played with typed keys.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>

#include "character/menu.h"
#include "character/saveload.h"
#include "character/shops.h"
#include "core/gamestate.h"
#include "headless_run.h"
#include "scratch_files.h"
#include "screen/font.h"
#include "screen_text.h"

namespace {

// Each test hands runHeadless a key script, an optional function that sets up GameState and the
// screen routine to play. These run in a forked child that starts from a new game, so nothing a
// routine changes reaches the test process except through RunResult: the state, the final picture
// and whether the routine returned. A script that runs dry at a wait for a key ends the child
// there, which is how a message is caught while still on the screen. Values the setup functions
// read from globals must be set before the call, because the fork copies them.
class CharacterScreens : public ::testing::Test {
protected:
    // The child loads its own font, but shows() draws the expected text in the test process, so
    // the glyphs must be loaded here too. Without them no pixel would be set and shows() would
    // report false for any text.
    static void SetUpTestSuite() { ASSERT_TRUE(support::loadGameFont()); }
};

// The setup argument is a plain function pointer and cannot capture, so the purse of the current
// case travels through this global.
int32_t gGold = 0;
void withGold() { GameState.gold = gGold; }
// Bonus 6 is well above that of the sword bought later, so the purchase shows a drop and not just
// a change.
void holdingElfSword() {
    GameState.gold = 1000;
    GameState.weaponName = "Elf Sword";
    GameState.weaponBonus = 6;
}

}  // namespace

// One purchase each: the price against the purse, what changes, and the message under the rows.
TEST_F(CharacterScreens, ShopPurchases) {
    struct Case {
        void (*shop)();
        const char* key;
        int32_t gold;
        int32_t goldAfter;
        const char* message;
    };
    // Prices are tested at the edge: 50 gold buys the full potion and leaves 0, while 49 is
    // refused and stays 49. Capital and small letters are mixed because both must choose a row.
    const Case cases[] = {
        {potionShop, "a", 50, 0, " You Bought a Full Potion"},
        {potionShop, "A", 49, 49, " Not Enough Money "},
        {potionShop, "d", 25, 0, " You Bought a Agility Potion "},
        {weaponShop, "b", 400, 0, " You Bought a Long Sword"},
        {weaponShop, "D", 999, 999, " Not Enough Money "},
        {armourShop, "c", 450, 0, " You Bought a Plate Mail"},
        {armourShop, "d", 450, 450, " Not Enough Money "},
    };
    for (const Case& c : cases) {
        gGold = c.gold;
        RunResult run;
        ASSERT_TRUE(runHeadless(std::string("key ") + c.key + "\n", withGold, c.shop, run))
            << c.key;
        EXPECT_FALSE(run.returned) << "the message waits for a key";
        EXPECT_EQ(run.state.gold, c.goldAfter) << c.key << " with " << c.gold;
        EXPECT_TRUE(shows(run, c.message, 15, 43, 92)) << c.message;
    }
}

TEST_F(CharacterScreens, PurchasesChangeWhatTheyShould) {
    gGold = 50;
    RunResult potion;
    ASSERT_TRUE(runHeadless("key a\n", withGold, potionShop, potion));
    // The setup leaves the potion counts of the new game alone, so the purchase must raise one
    // count and leave the other at its starting 1.
    EXPECT_EQ(potion.state.fullPotions, 2);
    EXPECT_EQ(potion.state.smallPotions, 1);

    RunResult weaker;
    ASSERT_TRUE(runHeadless("key a\n", holdingElfSword, weaponShop, weaker));
    EXPECT_EQ(weaker.state.weaponName, "Broad Sword");
    EXPECT_EQ(weaker.state.weaponBonus, 2) << "a weaker weapon lowers the bonus";
    EXPECT_EQ(weaker.state.gold, 800);

    // A hand-made save's count at the largest number stays there; the price is paid all the same.
    auto fullCrate = [] {
        // One more than INT32_MAX would overflow a signed count. The small potion costs 10, so 60
        // becomes 50 even though the count cannot grow.
        GameState.gold = 60;
        GameState.smallPotions = INT32_MAX;
    };
    RunResult crate;
    ASSERT_TRUE(runHeadless("key b\n", fullCrate, potionShop, crate));
    EXPECT_EQ(crate.state.smallPotions, INT32_MAX);
    EXPECT_EQ(crate.state.gold, 50);
}

TEST_F(CharacterScreens, ShopRedrawsWithTheNewGoldAndLeavesOnE) {
    gGold = 100;
    RunResult run;
    // b buys for 10, Space answers the message's wait, x buys nothing, and e leaves, so 100 ends
    // as 90.
    ASSERT_TRUE(runHeadless("key b\nkey Space\nkey x\nkey e\n", withGold, potionShop, run));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.state.gold, 90);
    EXPECT_TRUE(shows(run, " Gold:90", 14, 43, 130));
    EXPECT_FALSE(shows(run, " You Bought a Small Potion", 15, 43, 92))
        << "the window was drawn afresh";
    EXPECT_TRUE(shows(run, " E) Nothing Please ", 15, 43, 72));
}

TEST_F(CharacterScreens, InnWithTooLittleAndEnoughGold) {
    auto poorAndHurt = [] {
        // One short of the price of 30, which the next case pays exactly.
        GameState.gold = 29;
        GameState.hitPoints = 40;
    };
    RunResult poor;
    ASSERT_TRUE(runHeadless("key y\n", poorAndHurt, innStay, poor));
    EXPECT_EQ(poor.state.hitPoints, 40);
    EXPECT_EQ(poor.state.gold, 29);
    EXPECT_TRUE(shows(poor, "Sorry,not enough Gold!", 15, 43, 90));

    auto enoughAndPoisoned = [] {
        GameState.gold = 30;
        GameState.hitPoints = 40;
        GameState.poisoned = 1;
    };
    RunResult rested;
    ASSERT_TRUE(runHeadless("key Y\n", enoughAndPoisoned, innStay, rested));
    EXPECT_EQ(rested.state.hitPoints, 100);
    EXPECT_EQ(rested.state.gold, 0);
    EXPECT_EQ(rested.state.poisoned, 1) << "a night does not cure poison";
    EXPECT_TRUE(shows(rested, "Thank's.Enjoy your sleep.", 15, 43, 90));

    RunResult declined;
    // No key follows n, so a further wait after declining would end the run with returned still
    // false.
    ASSERT_TRUE(
        runHeadless("key Escape\nkey Enter\nkey n\n", enoughAndPoisoned, innStay, declined));
    EXPECT_TRUE(declined.returned) << "escape and Enter are ignored, n leaves at once";
    EXPECT_EQ(declined.state.gold, 30);
}

TEST_F(CharacterScreens, MenuSelectionWrapsBothWays) {
    RunResult up;
    ASSERT_TRUE(runHeadless(
        "key Up\n", nullptr, [] { gameMenu(); }, up));
    // Colour 9 marks the selected entry and 15 the others; Up from Inventory, the first entry,
    // lands on Quit, the last.
    EXPECT_TRUE(shows(up, "Quit", 9, 250, 170));
    EXPECT_TRUE(shows(up, "Inventory", 15, 250, 140));

    RunResult around;
    ASSERT_TRUE(runHeadless(
        "key Down\nkey Down\nkey Down\nkey Down\nkey a\nkey Right\n", nullptr, [] { gameMenu(); },
        around));
    EXPECT_TRUE(shows(around, "Inventory", 9, 250, 140))
        << "down from Quit comes back to Inventory";
}

TEST_F(CharacterScreens, QuitQuestionIgnoresEscapeAndEnterAndNoReopensTheMenu) {
    RunResult run;
    ASSERT_TRUE(runHeadless(
        "key Up\nkey Enter\nkey Escape\nkey Enter\nkey n\nwait 2\n", nullptr, [] { gameMenu(); },
        run));
    EXPECT_FALSE(run.returned);
    EXPECT_TRUE(shows(run, "Inventory", 9, 250, 140)) << "the menu opens afresh on Inventory";
    EXPECT_TRUE(shows(run, "Quit", 15, 250, 170));
}

TEST_F(CharacterScreens, ManyVisitsToTheStatusSheetThenOneEscapeLeaves) {
    std::string keys;
    // If each reopening nested another menu call that needed its own Escape, the single one after
    // this loop would not be enough to return.
    for (int i = 0; i < 300; ++i)
        keys += "key Down\nkey Enter\nkey Space\n";  // Status, then its key
    keys += "key Escape\nwait 2\n";
    RunResult run;
    ASSERT_TRUE(runHeadless(
        keys, nullptr, [] { gameMenu(); }, run));
    EXPECT_TRUE(run.returned) << "one escape returns to the world however often the menu reopened";
}

TEST_F(CharacterScreens, SavingOutsideABuildingIsRefused) {
    auto outside = [] { GameState.insideBuilding = 0; };
    RunResult run;
    ASSERT_TRUE(runHeadless("", outside, saveGame, run));
    EXPECT_TRUE(shows(run, "Must be Inside a Building to Save Game!", 15, 56, 60));
}

namespace {

// A folder holding the interior maps of the data folder and the save under test.
std::string saveFolder(const std::string& saveText) {
    const std::string dir = support::makeScratchFolder("load");
    // runHeadless enters this folder before it calls the routine, so the maps must lie beside the
    // save for the building to be loaded.
    if (std::system(("cp " GLOOMFEN_SOURCE_DIR "/data/*.map " + dir).c_str()) != 0)
        ADD_FAILURE() << "the maps were not copied into " << dir;
    // Empty text leaves no save.dat at all, and the marker text makes a directory of that name,
    // which exists but cannot be read as a file. The caller removes the whole folder.
    if (saveText == "<folder>")
        mkdir((dir + "/save.dat").c_str(), 0755);
    else if (!saveText.empty())
        support::writeFile(dir + "/save.dat", saveText);
    return dir;
}

bool gLoaded = false;
void load() { gLoaded = loadGame(); }

}  // namespace

TEST_F(CharacterScreens, LoadReentersTheSavedBuildingOnTheSavedCell) {
    GameStateRecord s;
    newGameDefaults();
    s = GameState;
    // The comma checks that a quoted name is not split into two fields, and the name differs from
    // the "Brand" that runHeadless sets before loading.
    s.playerName = "Brand, of Marrowby";
    s.mapNumber = 8;
    s.playerColumn = 13;
    s.playerRow = 0;
    s.gold = 77;
    s.scalps = 3;
    const std::string dir = saveFolder(saveLine(s));
    RunResult run;
    ASSERT_TRUE(runHeadless("", nullptr, load, run, dir));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(saveLine(run.state), saveLine(s)) << "every saved field comes back";
    // The save line does not carry insideBuilding, so comparing lines cannot cover it.
    EXPECT_EQ(run.state.insideBuilding, 1);
    support::removeFolder(dir);
}

TEST_F(CharacterScreens, LoadWithoutASaveOrWithADamagedOneTellsThePlayer) {
    struct Case {
        std::string save;
        // The left edge depends on the text length: at 6 pixels a character, 20 characters from
        // 110 and 22 from 104 are both centred on 170.
        const char* message;
        int x;
    };
    newGameDefaults();
    const GameStateRecord fresh = GameState;
    // A save the game cannot have written: no building to re-enter, or a place off every map.
    auto damaged = [&fresh](void (*spoil)(GameStateRecord&)) {
        // Each case spoils one field of a fresh copy, so a refusal can be traced to that field
        // alone.
        GameStateRecord s = fresh;
        spoil(s);
        return saveLine(s);
    };
    const Case cases[] = {
        {"", "No saved game found.", 110},
        {"<folder>", "Saved game unreadable.",
         104},  // there, but no file: its reason goes to stderr
        {damaged([](GameStateRecord& s) { s.mapNumber = 5; }), "Saved game is damaged.", 104},
        {damaged([](GameStateRecord& s) { s.playerColumn = INT32_MAX; }), "Saved game is damaged.",
         104},
        {damaged([](GameStateRecord& s) { s.playerRow = INT32_MIN; }), "Saved game is damaged.",
         104},
        {damaged([](GameStateRecord& s) { s.playerColumn = 59; }), "Saved game is damaged.", 104},
        {damaged([](GameStateRecord& s) { s.playerRow = -5; }), "Saved game is damaged.", 104},
    };
    for (const Case& c : cases) {
        const std::string dir = saveFolder(c.save);
        RunResult run;
        ASSERT_TRUE(runHeadless("", nullptr, load, run, dir));
        EXPECT_FALSE(run.returned) << "the message waits for a key";
        EXPECT_TRUE(shows(run, c.message, 15, c.x, 110)) << c.message;
        EXPECT_EQ(run.state.playerName, "Brand") << "the running game is untouched";
        support::removeFolder(dir);
    }
}
