// tests/battle/battle_screen_test.cpp - whole battles on the headless host: typed keys, scripted rolls,
// and the screen as it stands when the battle waits for a key the script no longer has.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "battle/defeat.h"
#include "battle/roster.h"
#include "core/gamestate.h"
#include "headless_child.h"
#include "platform/platform.h"
#include "screen/font.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "screen_text.h"
#include "scripted_rolls.h"
#include "sound/music.h"
#include "world/movement.h"

namespace {

// What a child run leaves behind: the state the battle changed and the screen.
struct Snapshot {
    int returned;  // 1: the routine returned by itself; 0: it was waiting for another key
    int32_t hitPoints, gold, scalps, poisoned, agilityActive;
    int32_t enemyHp[4];
    int requestedSong, currentSong;
    int slideX, slideY, walkAnimFrame, walkAnimDelay;
    int rollsLeft, rollsBeyond;
    uint8_t screen[kScreenWidth * kScreenHeight];
};

// The child's report: the snapshot of the moment the run ended.
void writeSnapshot(bool returned, std::FILE* f) {
    static Snapshot s;
    s.returned = returned;
    s.hitPoints = GameState.hitPoints;
    s.gold = GameState.gold;
    s.scalps = GameState.scalps;
    s.poisoned = GameState.poisoned;
    s.agilityActive = GameState.agilityActive;
    for (int i = 0; i < 4; ++i) s.enemyHp[i] = enemies[i].hitPoints;
    s.requestedSong = requestedSong;
    s.currentSong = currentSong;
    s.slideX = PlayerWalk.slideX;
    s.slideY = PlayerWalk.slideY;
    s.walkAnimFrame = PlayerWalk.animFrame;
    s.walkAnimDelay = PlayerWalk.animDelay;
    s.rollsLeft = static_cast<int>(scripted::left());
    s.rollsBeyond = scripted::taken() > scripted::rolls().size()
                        ? static_cast<int>(scripted::taken() - scripted::rolls().size())
                        : 0;
    std::memcpy(s.screen, screenPixels, sizeof s.screen);
    std::fwrite(&s, sizeof s, 1, f);
}

// Runs prepare and then routine in a child process on the headless host, with keys from the
// script and u from rolls. The child ends when the routine returns or when it waits for a key
// after the script's last; either way the parent gets the snapshot.
bool play(const std::string& keys, std::vector<double> rolls, const std::function<void()>& prepare,
          void (*routine)(), Snapshot& out) {
    std::string bytes;
    // The real font from the game's data folder: the lines are compared with its rendering.
    const bool ok = support::runInHeadlessChild(
        GLOOMFEN_SOURCE_DIR "/data", keys,
        [&] {
            FontLoad();
            newGameDefaults();
            prepare();
            scripted::script(std::move(rolls));
            routine();
        },
        writeSnapshot, bytes);
    if (!ok || bytes.size() != sizeof out) return false;
    std::memcpy(&out, bytes.data(), sizeof out);
    return true;
}

void setEnemies(int count, std::initializer_list<Enemy> slots) {
    for (int i = 1; i <= 3; ++i) enemies[i] = {"", 0, 0, 0, 0, 0};
    int i = 1;
    for (const Enemy& e : slots) enemies[i++] = e;
    enemyCount = count;
}

class BattleScreen : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(support::loadGameFont()); }

    // The screen rows of a line hold exactly that line, inside its column of the window: the
    // enemy side from x 165, the player's status lines left of it, the messages across.
    static ::testing::AssertionResult shows(const Snapshot& s, const std::string& text, int colour,
                                            int x, int y) {
        const int from = x >= 165 ? 165 : 5;
        const int to = (x < 165 && y >= 25 && y <= 115) ? 164 : 314;
        return support::showsLine(s.screen, text, colour, x, y, 1, from, to);
    }

    // Nothing of colour in the band of a line at y from x on.
    static bool blank(const Snapshot& s, int x, int y, int colour) {
        for (int row = y; row < y + 10; ++row)
            for (int col = x; col <= 314; ++col)
                if (s.screen[row * kScreenWidth + col] == colour) return false;
        return true;
    }
};

const Enemy kGolem = {"Golem", 20, 0, 100, 0, 0};
const Enemy kSpider = {"Spider", 12, 30, 0, 1, 6};

TEST_F(BattleScreen, TheFirstTurnShowsTheTableAndAnAbsorbedBlowAsZero) {
    Snapshot s;
    // A, then 3 (absent) and 2 (beyond the count) ignored, then 1. The golem's guard absorbs
    // the blow; its own blow is 0 against the new-game guard, which is always 0.
    ASSERT_TRUE(play(
        "key A\nkey 3\nkey 2\nkey 1\n", {0.3, 0.5, 0.9, 0.0, 0.99},
        [] {
            setEnemies(1, {kGolem});
            PlayerWalk.slideX = -20;
            PlayerWalk.animFrame = 2;
            PlayerWalk.animDelay = 5;
        },
        runBattle, s));
    EXPECT_EQ(s.returned, 0);
    EXPECT_EQ(s.rollsLeft, 0);
    EXPECT_EQ(s.rollsBeyond, 0);
    EXPECT_EQ(s.requestedSong, 0);
    EXPECT_EQ(s.slideX | s.slideY | s.walkAnimFrame | s.walkAnimDelay, 0);
    struct Line {
        const char* text;
        int colour, x, y;
    };
    const Line lines[] = {
        {" A BATTLE APPROCHES...", 4, 10, 10},
        {"Your Status:", 14, 15, 25},
        {"Hit Points:90/100", 15, 15, 35},
        {"Gold:450", 15, 15, 45},
        {"Weapon:Dagger + 1", 15, 15, 55},
        {"Armour:Cloth + 1", 15, 15, 65},
        {"Total Attack Skill:1", 15, 15, 75},
        {"Total Defence Skill:1", 15, 15, 85},
        {"A) Fight", 14, 15, 95},
        {"B) Run", 14, 15, 105},
        {"C) Use", 14, 15, 115},
        {"You hit Golem,0 dmg.", 15, 15, 125},
        {"Golem hit's you,0 dmg.", 15, 15, 135},
        {"Enemy Rapport:", 4, 165, 25},
        {"1: Golem /20", 4, 165, 35},
        {"Attack which enemy ?", 14, 165, 75},
    };
    for (const Line& l : lines) EXPECT_TRUE(shows(s, l.text, l.colour, l.x, l.y));
    EXPECT_TRUE(blank(s, 165, 45, 4)) << "no line for the empty slots";
    EXPECT_TRUE(blank(s, 5, 145, 15)) << "no blow from the empty slots";
    EXPECT_EQ(s.enemyHp[1], 20);
    EXPECT_EQ(s.hitPoints, 90);
}

TEST_F(BattleScreen, PoisonTakesHoldWithoutHurtingThatTurn) {
    Snapshot s;
    ASSERT_TRUE(play(
        "key a\nkey 1\n", {0.0, 0.0, 0.0, 0.5, 0.0, 0.0}, [] { setEnemies(1, {kSpider}); },
        runBattle, s));
    EXPECT_EQ(s.rollsLeft | s.rollsBeyond, 0);
    EXPECT_TRUE(shows(s, "You hit Spider,0 dmg.", 15, 15, 125));
    EXPECT_TRUE(shows(s, "Spider hit's you,15 dmg.", 15, 15, 135));
    EXPECT_TRUE(shows(s, "You got Poisoned !", 12, 15, 165));
    EXPECT_EQ(s.poisoned, 1);
    EXPECT_EQ(s.hitPoints, 75);
}

TEST_F(BattleScreen, AnEnemySlainThisTurnNeitherStrikesNorShows) {
    Snapshot s;
    // The rat falls to 5 - 8 = -3; the orc strikes for floor(10 x 0.75) = 7; next turn's screen.
    ASSERT_TRUE(play(
        "key a\nkey 1\nkey Space\n", {0.8, 0.0, 0.0, 0.75, 0.0},
        [] {
            setEnemies(2, {{"Rat", 5, 10, 0, 0, 0}, {"Orc", 20, 10, 0, 0, 0}});
        },
        runBattle, s));
    EXPECT_EQ(s.rollsLeft | s.rollsBeyond, 0);
    EXPECT_EQ(s.enemyHp[1], -3);
    EXPECT_TRUE(blank(s, 165, 35, 4)) << "the slain rat's line, and its -3, are not drawn";
    EXPECT_TRUE(shows(s, "2: Orc /20", 4, 165, 45));
    EXPECT_TRUE(shows(s, "Hit Points:83/100", 15, 15, 35));
    EXPECT_TRUE(blank(s, 5, 125, 15)) << "the new turn cleared the window";
}

TEST_F(BattleScreen, PoisonAfterTheLastEnemyFallsLosesTheBattle) {
    Snapshot s;
    ASSERT_TRUE(play(
        "key a\nkey 1\nkey Space\n", {0.9, 0.0, 0.0, 0.45},
        [] {
            GameState.hitPoints = 4;
            GameState.poisoned = 1;
            setEnemies(1, {{"Viper", 2, 50, 0, 1, 10}});
        },
        runBattle, s));
    EXPECT_EQ(s.returned, 1);
    EXPECT_EQ(s.rollsLeft | s.rollsBeyond, 0);
    EXPECT_EQ(s.hitPoints, 0) << "4 - 5 held at 0";
    EXPECT_EQ(s.gold, 450);
    EXPECT_EQ(s.scalps, 0);
    EXPECT_TRUE(shows(s, "Poison hurts you for 5 dmg.", 12, 15, 165))
        << "a loss shows nothing more";
    EXPECT_TRUE(blank(s, 95, 140, 2));
}

// The totals of a hand-made save's equipment and skills stop at the ends of the 32-bit range.
TEST_F(BattleScreen, TotalsOfAHandMadeSaveAreHeldAtTheLimits) {
    Snapshot s;
    ASSERT_TRUE(play(
        "", {},
        [] {
            setEnemies(1, {kGolem});
            GameState.attackSkill = GameState.weaponBonus = INT32_MAX;
            GameState.defenceSkill = GameState.armourBonus = INT32_MIN;
        },
        runBattle, s));
    EXPECT_TRUE(shows(s, "Total Attack Skill:2147483647", 15, 15, 75));
    EXPECT_TRUE(shows(s, "Total Defence Skill:-2147483648", 15, 15, 85));
}

TEST_F(BattleScreen, EmptySlotsAreWonAtOnce) {
    for (int count = 1; count <= 3; ++count) {
        SCOPED_TRACE(count);
        Snapshot s;
        ASSERT_TRUE(play(
            "", {0.9, 0.9, 0.9}, [count] { setEnemies(count, {}); }, runBattle, s));
        EXPECT_EQ(s.returned, 0);
        EXPECT_EQ(s.rollsBeyond, 0);
        EXPECT_EQ(s.rollsLeft, 3 - count) << "one gold roll per slot";
        EXPECT_EQ(s.gold, 450 + count);
        EXPECT_EQ(s.scalps, count);
        EXPECT_TRUE(shows(s, "You slained your enemies!", 2, 95, 140));
        EXPECT_TRUE(shows(s, "You get " + std::to_string(count) + " Gold coins.", 14, 95, 150));
        EXPECT_TRUE(blank(s, 165, 25, 4)) << "no enemy heading when won";
        EXPECT_TRUE(shows(s, "C) Use", 14, 15, 115));
    }
    Snapshot s;
    ASSERT_TRUE(play(
        "key x\nwait 5\n", {0.5}, [] { setEnemies(1, {}); }, runBattle, s));
    EXPECT_EQ(s.returned, 1);
    EXPECT_TRUE(blank(s, 95, 140, 2)) << "the screen is cleared after the key";
}

TEST_F(BattleScreen, UseAndAFailedRunCostNoTurn) {
    // Poisoned, so a turn that passed would take rolls and hit points. Each sequence must end
    // back at the command choice of an untouched battle.
    // (The inventory redraws the map view as it closes; the wait lets the battle go on from there.)
    const char* sequences[] = {"key C\nkey Escape\nwait 1\n", "key b\nkey Space\n",
                               "key c\nkey Escape\nkey Up\nkey B\nkey Space\nkey q\nwait 1\n"};
    for (const char* keys : sequences) {
        SCOPED_TRACE(keys);
        Snapshot s;
        ASSERT_TRUE(play(
            keys, {},
            [] {
                GameState.poisoned = 1;
                setEnemies(1, {{"Orc", 20, 10, 0, 0, 0}});
            },
            runBattle, s));
        EXPECT_EQ(s.returned, 0);
        EXPECT_EQ(s.rollsBeyond, 0) << "no blow, guard or poison was rolled";
        EXPECT_EQ(s.hitPoints, 90);
        EXPECT_EQ(s.enemyHp[1], 20);
        EXPECT_TRUE(blank(s, 165, 75, 14)) << "not at the target prompt";
        EXPECT_TRUE(blank(s, 5, 125, 15)) << "a fresh turn";
        EXPECT_TRUE(shows(s, "1: Orc /20", 4, 165, 35));
    }
    // And then a fight turn takes its rolls: blow, guard, the orc's blow and guard, the poison.
    Snapshot s;
    ASSERT_TRUE(play(
        "key C\nkey Escape\nkey b\nkey Space\nkey A\nkey 1\nkey Space\n",
        {0.0, 0.0, 0.0, 0.5, 0.0, 0.2},
        [] {
            GameState.poisoned = 1;
            setEnemies(1, {{"Orc", 20, 10, 0, 0, 0}});
        },
        runBattle, s));
    EXPECT_EQ(s.rollsLeft | s.rollsBeyond, 0);
    EXPECT_TRUE(shows(s, "Hit Points:82/100", 15, 15, 35));

    Snapshot failed;
    ASSERT_TRUE(play(
        "key b\n", {},
        [] {
            setEnemies(1, {{"Orc", 20, 10, 0, 0, 0}});
        },
        runBattle, failed));
    EXPECT_TRUE(shows(failed, "You failed runing away!", 14, 95, 140));
    EXPECT_EQ(failed.agilityActive, 0);
}

void twoBattles() {
    runBattle();
    runBattle();
}

TEST_F(BattleScreen, EscapeUsesUpTheAgility) {
    Snapshot shown;
    ASSERT_TRUE(play(
        "key B\n", {},
        [] {
            GameState.agilityActive = 1;
            setEnemies(1, {{"Orc", 20, 10, 0, 0, 0}});
        },
        runBattle, shown));
    EXPECT_TRUE(shows(shown, "You run away!", 14, 95, 140));

    Snapshot s;
    ASSERT_TRUE(play(
        "key B\nkey Space\nkey b\n", {},
        [] {
            GameState.agilityActive = 1;
            currentSong = 3;
            setEnemies(1, {{"Orc", 20, 10, 0, 0, 0}});
        },
        twoBattles, s));
    EXPECT_EQ(s.returned, 0) << "the second battle is still on";
    EXPECT_EQ(s.agilityActive, 0);
    EXPECT_EQ(s.currentSong, 0) << "running away marks the battle song as the current one";
    EXPECT_TRUE(shows(s, "You failed runing away!", 14, 95, 140)) << "no potion, no escape";
    EXPECT_EQ(s.enemyHp[1], 20);
}

TEST_F(BattleScreen, DefeatShowsTwoLinesOnACleanScreenInSilence) {
    Snapshot s;
    ASSERT_TRUE(play(
        "", {},
        [] {
            drawFrame(1, 1, 318, 192);
            drawText(" A BATTLE APPROCHES...", 4, 10, 10, 1);
            currentSong = 0;
            requestedSong = 0;
            musicMuted = 1;
        },
        showDefeat, s));
    EXPECT_EQ(s.returned, 0);
    EXPECT_EQ(s.requestedSong, -1);
    std::memset(screenPixels, 0, sizeof screenPixels);
    drawText("You have been defeated", 4, 20, 50, 2);
    drawText("Press any key to Continue.", 4, 20, 80, 1);
    int differ = 0, lit = 0;
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
        differ += s.screen[i] != screenPixels[i];
        lit += screenPixels[i] != 0;
    }
    EXPECT_GT(lit, 0);
    EXPECT_EQ(differ, 0) << "only the two lines, nothing of the battle";

    Snapshot after;
    ASSERT_TRUE(play(
        "key Enter\n", {}, [] { currentSong = 4; }, showDefeat, after));
    EXPECT_EQ(after.returned, 1);
}

}  // namespace
