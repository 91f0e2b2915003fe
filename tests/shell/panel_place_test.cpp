// tests/shell/panel_place_test.cpp - the on-screen keyboard opened over the screens whose words the
// player must read while typing (a battle's outcome, the shop's gold and wares, the hit points at
// the quit question) leaves those words showing, wherever on the screen they stand.
#include <gtest/gtest.h>

#include <ostream>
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

// A new game on the repository's data, to the first room's map.
const std::string kToTheMap =
    "key Enter\nkey Enter\ntype Bo\nkey Enter\n"
    "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nwait 5\n";

// The battle world's warrior, hale and unpoisoned, among enemies that never hurt: two moths with
// this seed, each slain by one blow.
const char* const kHaleWarrior =
    "\"Tester\",18,2,2,100,100,120,0,0,0,0,0,0,\"Short Sword\",2,"
    "\"Leather\",2,1,0,0,0,0,0,0,0,0,0,0,0,3\n";

std::string battleWon() {
    // Load Game, then back and forth on the encounter grass until a battle holds the game.
    std::string s = "pad a\npad dpdown\npad a\nwait 5\npadhold dpdown 12\npadhold dpdown 40\n";
    for (int i = 0; i < 60; ++i) s += "padhold dpright 90\npadhold dpleft 90\n";
    return s + "key a\nkey 1\nkey Space\nkey a\nkey 2\nkey Space\n";  // each moth slain
}

struct Read {
    const char* text;
    int colour;
};

struct PlaceCase {
    const char* screen;
    bool battleWorld;  // else the repository's data
    std::string keys;  // to the screen, which then waits for a key
    std::vector<Read> read;
};

const PlaceCase kCases[] = {
    {"a battle won",
     true,
     battleWon(),
     {{"You slained your enemies!", 2}, {"You get 2 Gold coins.", 14}}},
    {"the herbalist's shop",
     false,
     kToTheMap + "hold Left 74\nwait 3\nhold Up 20\nwait 3\nkey Space\nwait 3\n",
     {{"Gold:450", 14}, {"A) Full Potion  -50 gold", 15}, {"E) Nothing Please", 15}}},
    {"the quit question",
     false,
     kToTheMap + "key Escape\nkey Down\nkey Down\nkey Down\nkey Enter\nwait 2\n",
     {{"Really Quit ? Y/N", 14}, {"Hp:90/100", 15}}},
    // The names layout's wider panel.
    {"the herbalist's shop, on the names keyboard",
     false,
     "keyboard names\n" + kToTheMap +
         "hold Left 74\nwait 3\nhold Up 20\nwait 3\nkey Space\nwait 3\n",
     {{"Gold:450", 14}, {"A) Full Potion  -50 gold", 15}, {"E) Nothing Please", 15}}},
    {"a battle won, on the names keyboard",
     true,
     "keyboard names\n" + battleWon(),
     {{"You slained your enemies!", 2}, {"You get 2 Gold coins.", 14}}},
    {"the quit question, on the names keyboard",
     false,
     "keyboard names\n" + kToTheMap +
         "key Escape\nkey Down\nkey Down\nkey Down\nkey Enter\nwait 2\n",
     {{"Really Quit ? Y/N", 14}, {"Hp:90/100", 15}}},
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.screen; }

class PanelOverScreen : public ::testing::TestWithParam<PlaceCase> {
protected:
    void SetUp() override {
        support::InFolder inside(GLOOMFEN_SOURCE_DIR "/data");
        ::openScreen(platform::ScreenMode::Game);
        FontLoad();
        SetupPalette();
    }
};

TEST_P(PanelOverScreen, TheOpenPanelLeavesWhatThePlayerReadsShowing) {
    const PlaceCase& c = GetParam();
    support::ScratchFolder scratch("panel-place");
    ASSERT_TRUE(scratch.made());
    const std::string dir = scratch.path();
    std::string data = GLOOMFEN_SOURCE_DIR "/data";
    if (c.battleWorld) {
        ASSERT_EQ(support::copyBattleWorld(dir), "");
        ASSERT_EQ(support::copyFiles(GLOOMFEN_SOURCE_DIR "/tests/battle/fixtures/harmless", dir,
                                     {"enemy.dat"}),
                  "");
        ASSERT_TRUE(support::writeFile(dir + "/save.dat", kHaleWarrior));
        data = dir;
    }
    const std::string script =
        c.keys + "pad y\nwait 2\nviewshot " + dir + "/view.png\nshot " + dir + "/game.png\n";
    ASSERT_EQ(support::runGameHeadless(dir, data, script, {"--seed", "7"}), 0)
        << support::readFile(dir + "/out.txt");

    std::vector<uint8_t> game, view;
    ASSERT_TRUE(support::readShot(dir + "/game.png", game)) << c.screen;
    ASSERT_TRUE(support::readShot(dir + "/view.png", view)) << c.screen;
    EXPECT_NE(game, view) << c.screen << ": the panel shows over the picture";
    for (const Read& r : c.read) {
        int x = 0, y = 0, seenX = 0, seenY = 0;
        ASSERT_TRUE(support::findTextInShot(game, r.text, r.colour, x, y))
            << c.screen << ": the game shows \"" << r.text << "\"";
        EXPECT_TRUE(support::findTextInShot(view, r.text, r.colour, seenX, seenY) && seenX == x &&
                    seenY == y)
            << c.screen << ": \"" << r.text << "\" at (" << x << "," << y
            << ") is covered by the panel";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PanelOverScreen, ::testing::ValuesIn(kCases));

}  // namespace
