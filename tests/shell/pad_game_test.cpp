// tests/shell/pad_game_test.cpp - the whole game from a pad alone, headless: a saved game walked
// into a battle fought with the on-screen keyboard's letters and digits, then a new game named on
// it, the intro, walking, talking, the game menu, saving and quitting with its Y; and the recording
// replays.
#include <gtest/gtest.h>

#include <algorithm>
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

// The presses of the on-screen keyboard's parts of the game, on one layout.
struct PanelPresses {
    const char* layout;  // the keyboard line at the script's head ("" for none: classic)
    const char* fight;   // opens the panel and types A: fight
    const char* first;   // 1: the first enemy
    const char* close;   // closes the panel
    const char* name;    // opens the panel and types "Ada"
    const char* enter;   // Enter
    const char* yes;     // opens the panel and types y
};

// Classic: opens on A; "Ada" is A, the case key three rows down, d, then a.
const PanelPresses kClassic = {
    "",
    "pad y\npad a\n",
    "pad dpup\npad a\n",
    "pad b\n",
    "pad y\npad a\n"
    "pad dpdown\npad dpdown\npad dpdown\npad a\n"
    "pad dpup\npad dpup\npad dpup\n"
    "pad dpright\npad dpright\npad dpright\npad a\n"
    "pad dpleft\npad dpleft\npad dpleft\npad a\n",
    "pad dpup\npad dpup\npad dpright\npad dpright\npad dpright\npad a\n",
    "pad y\npad dpdown\npad dpdown\npad dpright\npad dpright\npad dpright\npad dpright\n"
    "pad a\n",
};

// Names: opens on A I N; "Ada" is A on the left, d below it, a again, each by the left button,
// the small letters coming by themselves; Start types Enter.
const PanelPresses kNames = {
    "keyboard names\n",
    "pad y\npad x\n",
    "pad dpup\npad dpup\npad x\n",
    "pad y\n",
    "pad y\npad x\npad dpdown\npad x\npad dpup\npad x\n",
    "pad start\n",
    "pad y\npad dpup\npad dpright\npad b\n",
};

std::string padOnlyScript(const std::string& dir, const PanelPresses& p) {
    std::string s = std::string(p.layout) +
                    "pad a\n"                      // the loading screen
                    "pad dpdown\npad a\nwait 5\n"  // Load Game: the saved warrior in the north
                    "padhold dpdown 12\npadhold dpdown 40\n";
    // Back and forth on the encounter grass until a battle holds the game at its commands.
    for (int i = 0; i < 60; ++i) s += "padhold dpright 90\npadhold dpleft 90\n";
    s += "shot " + dir + "/battle.png\n" + p.fight + p.first + p.close +
         "pad x\nwait 3\n"  // the panel closed; the turn ends in defeat
         "pad a\npad a\n";  // past the defeat to the title: New Game
    s += p.name;
    s += "shot " + dir + "/name.png\nviewshot " + dir + "/name-view.png\n" + p.enter;
    for (int page = 0; page < 7; ++page) s += "pad a\n";                // the intro
    s += "wait 3\npadhold dpup 5\nwait 3\npadhold dpleft 40\nwait 3\n"  // to the father
         "pad x\npad a\npad a\nwait 3\n"                                // talk, answer
         "pad b\npad dpdown\npad dpdown\npad a\nwait 3\n"               // the menu: Save Game
         "pad a\nwait 3\npad dpdown\npad dpdown\npad dpdown\npad a\n";  // Quit
    s += std::string(p.yes) + p.close;                                  // y: back to the title
    s += "pad dpdown\npad dpdown\npad dpdown\npad a\n";                 // Quit the game
    return s;
}

constexpr int kPanelTop = 120;  // the on-screen keyboard lies below this row

class PadGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.made());
        dir_ = scratch_.path();
        ASSERT_EQ(support::copyBattleWorld(dir_), "");
        support::InFolder inside(dir_);
        ::openScreen(platform::ScreenMode::Game);
        FontLoad();
        SetupPalette();
    }

    support::ScratchFolder scratch_{"pad-game"};
    std::string dir_;
};

// Plays the game from the pad on one layout, then replays the recording: it names the layout at
// its head and plays back to the same screens; without that line a replay types on the classic
// layout, as every recording made before the line did.
void playAndReplay(const std::string& dir_, const PanelPresses& presses, const char* layout) {
    const std::string script = padOnlyScript(dir_, presses);
    ASSERT_EQ(script.find("key "), std::string::npos);
    ASSERT_EQ(script.find("type "), std::string::npos);
    ASSERT_EQ(support::runGameHeadless(dir_, dir_, script,
                                       {"--seed", "7", "--record", dir_ + "/pad.rec"}),
              0)
        << support::readFile(dir_ + "/out.txt");
    EXPECT_EQ(support::readFile(dir_ + "/out.txt").find("input exhausted"), std::string::npos)
        << "the game ends by its own Quit";

    std::vector<uint8_t> battle, name, nameView;
    ASSERT_TRUE(support::readShot(dir_ + "/battle.png", battle));
    EXPECT_TRUE(support::showsLineInShot(battle, " A BATTLE APPROCHES...", 4, 10, 10, 1, 5, 314));
    // The name typed on the panel, which shows over the picture and never in the game's screen.
    // The game's shot of the name screen is black below its window; the picture the player sees
    // has the panel there, and the same rows as the game's above it.
    ASSERT_TRUE(support::readShot(dir_ + "/name.png", name));
    ASSERT_TRUE(support::readShot(dir_ + "/name-view.png", nameView));
    const size_t panelTop = size_t(kPanelTop) * 320 * 3;
    EXPECT_TRUE(std::equal(name.begin(), name.begin() + long(panelTop), nameView.begin()));
    EXPECT_EQ(std::count(name.begin() + long(panelTop), name.end(), 0),
              long(name.size() - panelTop));
    EXPECT_FALSE(
        std::equal(name.begin() + long(panelTop), name.end(), nameView.begin() + long(panelTop)));
    const std::string saved = support::readFile(dir_ + "/save.dat");
    EXPECT_EQ(saved.rfind("\"Ada\",", 0), 0u) << saved;

    // The recording names pad buttons, never keys, and plays back to the same screens.
    const std::string recording = support::readFile(dir_ + "/pad.rec");
    EXPECT_EQ(recording.find("\nkey "), std::string::npos);
    EXPECT_NE(recording.find("\npad y\n"), std::string::npos);
    const std::string layoutLine = std::string("\nkeyboard ") + layout + "\n";
    const size_t head = recording.find(layoutLine);
    EXPECT_LT(head, recording.find("\npad ")) << recording.substr(0, 200);
    ASSERT_TRUE(
        support::copyFiles(GLOOMFEN_SOURCE_DIR "/tests/battle/fixtures/world", dir_, {"save.dat"})
            .empty());
    support::RunOptions replay;
    replay.args = {"--replay", dir_ + "/pad.rec", "--data", dir_, "--save-dir", dir_};
    const support::GameRun replayed = support::runGameWith(dir_, replay);
    EXPECT_EQ(replayed.exitCode, 0) << replayed.describe();
    EXPECT_NE(replayed.err.find("replay matches the recording"), std::string::npos)
        << replayed.describe();

    ASSERT_NE(head, std::string::npos);
    std::string old = recording;
    old.erase(head, layoutLine.size() - 1);
    ASSERT_TRUE(support::writeFile(dir_ + "/old.rec", old));
    ASSERT_TRUE(
        support::copyFiles(GLOOMFEN_SOURCE_DIR "/tests/battle/fixtures/world", dir_, {"save.dat"})
            .empty());
    replay.args[1] = dir_ + "/old.rec";
    const support::GameRun withoutLine = support::runGameWith(dir_, replay);
    const bool classic = std::string(layout) == "classic";
    EXPECT_EQ(withoutLine.err.find("replay matches the recording") != std::string::npos, classic)
        << "without its keyboard line a recording types on the classic layout\n"
        << withoutLine.describe();
}

TEST_F(PadGame, EveryScreenIsPlayedFromThePadAndTheRecordingReplays) {
    playAndReplay(dir_, kClassic, "classic");
}

TEST_F(PadGame, ANameTypedOnTheNamesLayoutReplaysByItsLine) {
    playAndReplay(dir_, kNames, "names");
}

}  // namespace
