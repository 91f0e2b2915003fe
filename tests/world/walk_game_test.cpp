// tests/world/walk_game_test.cpp - the game itself, headless: a new game walks out of its first
// building, west along a road across the edge into the next area, back, and in through the door.
// Each shot must be exactly the view drawn here for the position the walk should have reached.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/gamestate.h"
#include "game_run.h"
#include "program_run.h"
#include "scratch_files.h"
#include "screen/image.h"
#include "screen/screen.h"
#include "screen/tilebank.h"
#include "screen_text.h"
#include "world/mapgrid.h"
#include "world/movement.h"
#include "world/view.h"
#include "world_fixture.h"

namespace {

using worldtest::CellCode;
using worldtest::mapText;

// The first building: a room of floor with the way out below the start cell (49, 5).
std::string firstInterior() {
    std::vector<CellCode> cells;
    for (int row = 1; row <= 6; ++row)
        for (int column = 39; column <= 50; ++column) {
            const bool wall = row == 1 || row == 6 || column == 39 || column == 50;
            cells.push_back({column, row, wall ? 10 : 3});
        }
    cells.push_back({49, 6, 15});
    cells.push_back({44, 3, 72});
    return mapText(30, 50, 90, cells);
}

// Area 1: grass, the building under its roof with its door at (49, 7), a road along row 8.
std::string firstArea() {
    std::vector<CellCode> cells;
    for (int column = 42; column <= 50; ++column) {
        for (int row = 3; row <= 5; ++row) cells.push_back({column, row, 12});
        cells.push_back({column, 6, 11});
        cells.push_back({column, 7, 11});
    }
    cells.push_back({49, 7, -9});
    for (int column = 1; column <= 50; ++column) cells.push_back({column, 8, 5});
    cells.push_back({30, 5, -2});
    cells.push_back({20, 10, 85});
    return mapText(30, 50, 1, cells);
}

// Area 2, west of it: other grass, the road going on.
std::string secondArea() {
    std::vector<CellCode> cells;
    for (int column = 1; column <= 50; ++column) cells.push_back({column, 8, 5});
    cells.push_back({45, 6, -3});
    cells.push_back({47, 10, 88});
    return mapText(30, 50, 32, cells);
}

class WalkGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.made());
        dir_ = scratch_.path();
        const std::string data = GLOOMFEN_SOURCE_DIR "/data/";
        ASSERT_EQ(support::copyFiles(data, dir_, support::kGameRunFiles), "");
        for (const TileFile& file : kTileFiles)
            ASSERT_TRUE(support::copyFile(data + file.fileName, dir_ + "/" + file.fileName))
                << file.fileName;
        ASSERT_TRUE(support::writeFile(dir_ + "/mapin01.map", firstInterior()));
        ASSERT_TRUE(support::writeFile(dir_ + "/map01.map", firstArea()));
        ASSERT_TRUE(support::writeFile(dir_ + "/map02.map", secondArea()));
    }

    // The view of map file at the player's cell, standing, drawn here; compared with a shot.
    ::testing::AssertionResult showsView(const std::string& shot, const std::string& file,
                                         int mapNumber, int column, int row, Direction facingNow) {
        std::vector<uint8_t> rgb;
        if (!support::readShot(dir_ + "/" + shot, rgb))
            return ::testing::AssertionFailure() << "no " << shot;
        bool loaded = false;
        {
            support::InFolder inside(dir_);
            ::openScreen(platform::ScreenMode::Game);
            SetupPalette();
            LoadTiles();
            loaded = loadMap(file, mapNumber, row - 5, column - 8);
        }
        if (!loaded) return ::testing::AssertionFailure() << "cannot load " << file;
        PlayerWalk.facing = facingNow;
        PlayerWalk.slideX = PlayerWalk.slideY = PlayerWalk.animFrame = PlayerWalk.animDelay = 0;
        drawView();
        for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
            const platform::Rgb6& c = screenPalette[screenPixels[i]];
            const uint8_t* got = &rgb[size_t(i) * 3];
            if (got[0] != c.r * 4 || got[1] != c.g * 4 || got[2] != c.b * 4)
                return ::testing::AssertionFailure()
                       << shot << " is not " << file << " with the player on (" << column << ", "
                       << row << "): pixel (" << i % kScreenWidth << ", " << i / kScreenWidth
                       << ") differs";
        }
        return ::testing::AssertionSuccess();
    }

    support::ScratchFolder scratch_{"world-walk"};
    std::string dir_;
};

TEST_F(WalkGame, OutOfTheBuildingAcrossTheEdgeAndBackIn) {
    const std::string shot = "shot " + dir_ + "/";
    const std::string script =
        "key Enter\nkey Enter\ntype Hero\nkey Enter\nkey Enter\nwait 3\n" +  // to the first room
        shot +
        "inside.png\n"
        "hold Down 10\nwait 3\n" +
        shot +
        "outside.png\n"  // the way out: two rows below it
        "hold Left 480\nwait 3\n" +
        shot +
        "edge.png\n"  // along the road to column 1
        "hold Left 1\nwait 3\n" +
        shot +
        "west.png\n"  // the bump: area 2, column 50
        "hold Right 1\nwait 3\n" +
        shot +
        "back.png\n"  // and back: area 1, column 1
        "hold Right 480\nhold Up 10\nwait 3\n" +
        shot + "again.png\n";  // through the door
    ASSERT_EQ(support::runGameHeadless(dir_, dir_, script, {"--seed", "7"}), 0);

    EXPECT_TRUE(showsView("inside.png", "mapin01.map", 1, 49, 5, Direction::down));
    EXPECT_TRUE(showsView("outside.png", "map01.map", 1, 49, 8, Direction::down));
    EXPECT_TRUE(showsView("edge.png", "map01.map", 1, 1, 8, Direction::left));
    EXPECT_TRUE(showsView("west.png", "map02.map", 2, 50, 8, Direction::left));
    EXPECT_TRUE(showsView("back.png", "map01.map", 1, 1, 8, Direction::right));
    EXPECT_TRUE(showsView("again.png", "mapin01.map", 1, 49, 5, Direction::up));
}

}  // namespace
