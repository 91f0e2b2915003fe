// tests/battle/encounter_game_test.cpp - the game itself, headless: a saved game walked out into the
// encounter grass of area 17 until a battle starts, a poisoned player with 1 hit point fights one
// turn, and the lost battle ends on the defeat screen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game_run.h"
#include "program_run.h"
#include "scratch_files.h"
#include "screen/font.h"
#include "screen/image.h"
#include "screen/screen.h"
#include "screen_text.h"

namespace {

class EncounterGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.made());
        dir_ = scratch_.path();
        ASSERT_EQ(support::copyBattleWorld(dir_), "");
        // The font and palette the shots are compared against.
        support::InFolder inside(dir_);
        ::openScreen(platform::ScreenMode::Game);
        FontLoad();
        SetupPalette();
    }

    // The shot shows text in colour at (x, y) over black in the rows it covers, x from..to.
    static ::testing::AssertionResult shows(const std::vector<uint8_t>& rgb,
                                            const std::string& text, int colour, int x, int y,
                                            int scale, int from, int to) {
        return support::showsLineInShot(rgb, text, colour, x, y, scale, from, to);
    }

    support::ScratchFolder scratch_{"battle-game"};
    std::string dir_;
};

TEST_F(EncounterGame, AStepOnEncounterGrassStartsTheBattleAndTheLossEndsInDefeat) {
    std::string script =
        "key Space\nkey Down\nkey Enter\nwait 5\n"  // the loading screen, then Load Game
        "hold Down 12\nhold Down 40\n";             // out of the building, down into area 17
    // Back and forth on the grass until a battle holds the game at its command keys.
    for (int i = 0; i < 60; ++i) script += "hold Right 90\nhold Left 90\n";
    script += "shot " + dir_ + "/battle.png\nkey a\nkey 1\nshot " + dir_ +
              "/turn.png\nkey Space\nwait 3\n";
    ASSERT_EQ(support::runGameHeadless(dir_, dir_, script,
                                       {"--seed", "7", "--final-shot", dir_ + "/final.png"}),
              0);

    std::vector<uint8_t> battle, turn, final;
    ASSERT_TRUE(support::readShot(dir_ + "/battle.png", battle));
    EXPECT_TRUE(shows(battle, " A BATTLE APPROCHES...", 4, 10, 10, 1, 5, 314));
    EXPECT_TRUE(shows(battle, "Hit Points:1/100", 15, 15, 35, 1, 5, 164));
    EXPECT_TRUE(shows(battle, "Weapon:Short Sword + 2", 15, 15, 55, 1, 5, 164));
    EXPECT_TRUE(shows(battle, "Enemy Rapport:", 4, 165, 25, 1, 165, 314));

    ASSERT_TRUE(support::readShot(dir_ + "/turn.png", turn));
    EXPECT_TRUE(shows(turn, "Poison hurts you for ", 12, 15, 165, 1, 5, 15 + 6 * 21 - 1))
        << "the poisoned player is hurt in the fight turn";

    ASSERT_TRUE(support::readShot(dir_ + "/final.png", final));
    EXPECT_TRUE(shows(final, "You have been defeated", 4, 20, 50, 2, 0, 319));
    EXPECT_TRUE(shows(final, "Press any key to Continue.", 4, 20, 80, 1, 0, 319));
    size_t lit = 0;
    for (size_t i = 0; i < final.size(); i += 3)
        lit += final[i] | final[i + 1] | final[i + 2] ? 1 : 0;
    std::memset(screenPixels, 0, sizeof screenPixels);
    drawText("You have been defeated", 4, 20, 50, 2);
    drawText("Press any key to Continue.", 4, 20, 80, 1);
    size_t want = 0;
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) want += screenPixels[i] != 0;
    EXPECT_EQ(lit, want) << "nothing but the two lines on the defeat screen";
}

}  // namespace
