// tests/world/map_test.cpp - the tile catalogue, the map table and its margin, and the map loader.
#include <climits>

#include "core/gamestate.h"
#include "world/mapgrid.h"
#include "world/movement.h"
#include "world/tiles.h"
#include "world_fixture.h"

using namespace worldtest;

namespace {

// The blocking rule written the other way round: a code blocks exactly when it is in -7..0, in the
// list of furniture and walls, or a person, the darkness codes or the dragon (68..99).
bool blocksByRule(int code) {
    // Built once and kept, since the test below asks about 181 codes. The look-alikes show why
    // this is a list and not a range: 11 and 20 are in it, 15 and 23 are not.
    static const std::set<int> furniture = {4,  7,  10, 11, 13, 14, 16, 17, 18, 19, 20,
                                            21, 22, 24, 25, 26, 27, 28, 29, 30, 33, 34};
    return (code >= -7 && code <= 0) || furniture.count(code) || (code >= 68 && code <= 99);
}

TEST(TileCatalogue, WalkableExactlyWhereTheRuleSays) {
    // The span runs well past both ends of the blocking codes, so codes the rule does not name,
    // such as -8 or 100, must come out walkable.
    for (int code = -40; code <= 140; ++code)
        EXPECT_EQ(tileWalkable(code), !blocksByRule(code)) << "code " << code;
}

TEST(TileCatalogue, LookalikesDifferOnlyInWalkabilityAndRole) {
    struct Pair {
        int blocking, walkable;
    };
    for (Pair pair : {Pair{11, 15}, Pair{20, 23}}) {
        EXPECT_EQ(tileInfo(pair.blocking).picture, tileInfo(pair.walkable).picture);
        EXPECT_FALSE(tileWalkable(pair.blocking));
        EXPECT_TRUE(tileWalkable(pair.walkable));
        EXPECT_EQ(tileInfo(pair.walkable).role, roleWayOut);
    }
    EXPECT_EQ(tileInfo(28).picture, tileInfo(30).picture);
    EXPECT_EQ(tileInfo(30).role, roleCounter);
}

TEST(TileCatalogue, PeopleAndTheirLookalikes) {
    struct Person {
        int code;
        TileImage picture, mask, ground;
    };
    // The ground belongs to the code and not to the man: 77 and 85 share picture and mask, but one
    // stands on a floor and the other on grass.
    const Person people[] = {
        {68, imgMan07, imgMan05m, imgFloor1}, {74, imgMan01, imgMan01m, imgFloor1},
        {77, imgMan05, imgMan05m, imgFloor2}, {78, imgMan04, imgMan01m, imgFloor2},
        {85, imgMan05, imgMan05m, imgGrass1}, {89, imgMan01, imgMan01m, imgGrass1},
        {94, imgMan07, imgMan05m, imgFloor1}, {95, imgMan04, imgMan01m, imgGrass1},
        {96, imgMan03, imgMan01m, imgGrass1}, {97, imgMan01, imgMan01m, imgGrass1},
        {98, imgMan04, imgMan01m, imgFloor2},
    };
    for (const Person& p : people) {
        const TileInfo info = tileInfo(p.code);
        EXPECT_TRUE(isPersonCode(p.code)) << p.code;
        EXPECT_EQ(info.picture, p.picture) << p.code;
        EXPECT_EQ(info.mask, p.mask) << p.code;
        EXPECT_EQ(info.background, p.ground) << p.code;
    }
    // 82, 90 and 93 lie among the people's codes and 99 is the dragon; these four block like
    // people but do not count as persons.
    for (int code : {82, 90, 93, 99, 67, 29}) EXPECT_FALSE(isPersonCode(code)) << code;
    EXPECT_EQ(tileInfo(99).picture, imgDragon);
    // These codes draw black whether they block, like 82 and 91, or can be walked on, like 9 and
    // 100.
    for (int code : {-10, 100, 9, 35, 67, 82, 91}) EXPECT_EQ(tileInfo(code).picture, imgBlack);
}

class MapLoader : public WorldTest {};

TEST_F(MapLoader, ShortFileReadsZeroForMissingItemsAndPlacesThePlayer) {
    // Rows, columns, then the cells row by row: six are wanted and five are given, so the last
    // one, column 3 of row 2, reads 0 and blocks.
    writeFile("tiny.map", "2, 3, 1, 1, 1, 2, 2");
    // A leftover code that the load has to replace with 1.
    PlayerWalk.stepTile = 7;
    ASSERT_TRUE(loadMap("tiny.map", 4, 0, 41));
    EXPECT_EQ(MapGrid.rows, 2);
    EXPECT_EQ(MapGrid.columns, 3);
    const int expected[2][3] = {{1, 1, 1}, {2, 2, 0}};
    for (int row = 1; row <= 2; ++row)
        for (int column = 1; column <= 3; ++column)
            EXPECT_EQ(MapGrid.at(column, row).tile, expected[row - 1][column - 1]);
    EXPECT_TRUE(MapGrid.at(2, 2).walkable);
    EXPECT_FALSE(MapGrid.at(3, 2).walkable);
    // Row before column: the player stands on (41 + 8, 0 + 5).
    EXPECT_EQ(GameState.mapNumber, 4);
    EXPECT_EQ(GameState.playerRow, 0);
    EXPECT_EQ(GameState.playerColumn, 41);
    EXPECT_EQ(PlayerWalk.stepTile, 1);
}

TEST_F(MapLoader, MarginBlocksAroundTheMapAndFarCodesAreWalkable) {
    writeFile("wide.map", mapText(30, 50, 1, {{5, 5, -10}, {6, 5, 100}}));
    ASSERT_TRUE(loadMap("wide.map", 1, 0, 0));
    for (auto cell : {std::pair{51, 10}, {0, 10}, {10, 0}, {10, 31}}) {
        EXPECT_EQ(MapGrid.at(cell.first, cell.second).tile, 0);
        EXPECT_FALSE(MapGrid.at(cell.first, cell.second).walkable);
    }
    EXPECT_TRUE(MapGrid.at(5, 5).walkable);
    EXPECT_TRUE(MapGrid.at(6, 5).walkable);
}

TEST_F(MapLoader, SmallerMapMeetsItsOwnMarginNotTheOldCells) {
    writeFile("big.map", mapText(30, 50, 1));
    writeFile("small.map", mapText(12, 20, 3));
    ASSERT_TRUE(loadMap("big.map", 1, 0, 0));
    ASSERT_TRUE(loadMap("small.map", 2, 0, 0));
    EXPECT_EQ(MapGrid.at(21, 5).tile, 0);
    EXPECT_FALSE(MapGrid.at(21, 5).walkable);
    // Cell (40, 25) was ground 1 in the big map and lies far outside the small one; a load that
    // wrote only its own cells and margin would leave it standing.
    EXPECT_EQ(MapGrid.at(40, 25).tile, 0);
    EXPECT_EQ(MapGrid.at(20, 12).tile, 3);
}

TEST_F(MapLoader, LargestMapFitsWithItsMargin) {
    // The last cell gets a code of its own, so that finding 6 at (66, 66) shows the far corner was
    // stored in its right place.
    writeFile("huge.map", mapText(66, 66, 5, {{66, 66, 6}}));
    ASSERT_TRUE(loadMap("huge.map", 3, 0, 0));
    EXPECT_EQ(MapGrid.at(66, 66).tile, 6);
    EXPECT_FALSE(MapGrid.at(67, 66).walkable);
    EXPECT_FALSE(MapGrid.at(66, 67).walkable);
}

TEST_F(MapLoader, RefusedFilesKeepThePreviousMapAndSayWhichFile) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no such file
    };
    // 67 is one more than the 66 that still loads, first as rows, then as columns. The others have
    // no rows, a negative width, words for numbers, or nothing at all.
    const Case cases[] = {
        {"absent.map", nullptr}, {"tall.map", "67,10"}, {"broad.map", "10,67"},
        {"flat.map", "0,10"},    {"thin.map", "10,-3"}, {"words.map", "rows,cols,1"},
        {"empty.map", ""},
    };
    writeFile("home.map", mapText(30, 50, 2, {{7, 7, 12}}));
    for (const Case& c : cases) {
        // Each case starts from a good map again. Its number and position, 6, 3 and 4, differ from
        // the refused 9, 20 and 30 in every value, so a half-done change would show.
        ASSERT_TRUE(loadMap("home.map", 6, 3, 4));
        PlayerWalk.stepTile = 15;
        if (c.text) writeFile(c.name, c.text);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(loadMap(c.name, 9, 20, 30)) << c.name;
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_NE(message.find(c.name), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), message.size() - 1) << "one line: " << message;
        EXPECT_EQ(GameState.mapNumber, 6) << c.name;
        EXPECT_EQ(GameState.playerRow, 3) << c.name;
        EXPECT_EQ(GameState.playerColumn, 4) << c.name;
        EXPECT_EQ(PlayerWalk.stepTile, 15) << c.name;
        EXPECT_EQ(MapGrid.rows, 30) << c.name;
        EXPECT_EQ(MapGrid.at(7, 7).tile, 12) << c.name;
    }
}

TEST_F(MapLoader, AnyCellAddressIsSafe) {
    writeFile("home.map", mapText(30, 50, 1));
    ASSERT_TRUE(loadMap("home.map", 1, 0, 0));
    // The table runs from -9 to 67, so -10 and 68 are the nearest addresses outside it. The INT
    // limits would overflow an offset added before the range is checked.
    const int far[] = {INT_MIN, -10, 68, 1000, INT_MAX};
    for (int column : far) {
        for (int row : far) {
            EXPECT_EQ(MapGrid.at(column, row).tile, 0);
            EXPECT_FALSE(MapGrid.at(column, row).walkable);
        }
        // A write beyond the table goes nowhere.
        MapGrid.at(column, 5) = MapCell{1, true};
        // The read after the write must still find a blocking cell, so whatever at returns for an
        // outside address may not keep what was written to it.
        EXPECT_FALSE(MapGrid.at(column, 5).walkable);
    }
    // -9 and 67 are still inside the table.
    MapGrid.at(-9, 67).tile = 4;
    EXPECT_EQ(MapGrid.at(-9, 67).tile, 4);
}

}  // namespace
