// tests/world/exits_test.cpp - map edges, entering and leaving buildings, and random encounters.
#include "world/exits.h"

#include <cstdio>

#include "core/gamestate.h"
#include "core/random.h"
#include "screen/screen.h"
#include "world/mapgrid.h"
#include "world/movement.h"
#include "world_fixture.h"

using namespace worldtest;

namespace {

// Each map file carries its own mark: code 100 + n at cell (25, 15), walkable and drawn black.
constexpr int kMarkColumn = 25, kMarkRow = 15;
// Tells which file is in the grid, whatever GameState.mapNumber says: outdoor map n answers n, and
// an interior marked 150 answers 50, which no outdoor map has.
int loadedMark() { return MapGrid.at(kMarkColumn, kMarkRow).tile - 100; }

class Exits : public WorldTest {
protected:
    // cells is a copy, so the mark can be added without touching the caller's list.
    void writeOutdoor(int n, std::vector<CellCode> cells = {}) {
        cells.push_back({kMarkColumn, kMarkRow, 100 + n});
        writeFile(outdoorFile(n), mapText(30, 50, 1, cells));
    }
    // Turns a cell into a player position, which is 5 rows and 8 columns lower: cell (20, 16) is
    // loaded as row 11, column 12. loadMap takes the row first. When loading fails, the ASSERT
    // leaves only this helper, not the test that called it.
    void startOn(int n, int column, int row, int inside = 0) {
        ASSERT_TRUE(loadMap(outdoorFile(n), n, row - 5, column - 8));
        GameState.insideBuilding = inside;
    }
    // Takes a single step from rest. What is left of the last slide is dropped, so that steps can
    // follow each other without running the animation, and the key is let go afterwards so that it
    // does not count as held later.
    void stepWith(int key) {
        PlayerWalk.slideX = PlayerWalk.slideY = 0;
        heldKeys = {key};
        tryStep();
        heldKeys.clear();
    }
};

TEST_F(Exits, NeighbourTableJoinsTheWorldBothWays) {
    struct Way {
        Direction there, back;
    };
    const Way ways[] = {{Direction::up, Direction::down},
                        {Direction::down, Direction::up},
                        {Direction::right, Direction::left},
                        {Direction::left, Direction::right}};
    int joins = 0;
    for (int map = 1; map <= kOutdoorMaps; ++map) {
        for (const Way& way : ways) {
            const int next = neighbourMap(map, way.there);
            if (next == 0) continue;
            ++joins;
            EXPECT_EQ(neighbourMap(next, way.back), map) << map << " dir " << int(way.there);
        }
    }
    EXPECT_EQ(joins, 2 * 21);  // the 21 edges between the 18 outdoor maps
    // The loop would also accept a table that is wrong in the same way on both sides, so a few
    // joins are named outright.
    EXPECT_EQ(neighbourMap(11, Direction::up), 15);
    EXPECT_EQ(neighbourMap(11, Direction::down), 14);
    EXPECT_EQ(neighbourMap(9, Direction::left), 10);
    EXPECT_EQ(neighbourMap(1, Direction::left), 2);
    EXPECT_EQ(neighbourMap(19, Direction::up), 0);
    EXPECT_EQ(neighbourMap(5, Direction::none), 0);
}

TEST(ExitFor, WhereEachStepLeads) {
    constexpr Direction none = Direction::none, up = Direction::up, down = Direction::down,
                        right = Direction::right, left = Direction::left;
    // A plain enum, so that its values turn into the number exitFor takes and compare directly
    // with insideAfter.
    enum Where { outdoors = 0, inside = 1 };
    struct Place {
        int map, row, column;
    };
    struct Case {
        const char* what;
        Place from;
        Where where;
        int tile;  // the code stepped on
        Direction direction;
        const char* file;  // the file loaded; "" when the step changes nothing
        Place to;
        Where whereAfter;
        int tileAfter;
    };
    // Positions are cells less 8 columns and 5 rows, so column 42 is cell 50, the last, and -7 is
    // cell 1; rows 25 and -4 are cells 30 and 1. Crossing an edge keeps the other coordinate.
    // Doors take 2 off the row, 10 to 8, and ways out add 2, 9 to 11. Where nothing changes, the
    // position, the mark and the code come back as they went in.
    const Case cases[] = {
        {"right off map 5", {5, 7, 42}, outdoors, 0, right, "map04.map", {4, 7, -7}, outdoors, 1},
        {"left off map 5", {5, 7, -7}, outdoors, 0, left, "map06.map", {6, 7, 42}, outdoors, 1},
        {"up off map 5", {5, -4, 12}, outdoors, 0, up, "map02.map", {2, 25, 12}, outdoors, 1},
        {"down off map 5", {5, 25, 12}, outdoors, 0, down, "map08.map", {8, -4, 12}, outdoors, 1},
        {"down off map 11", {11, 25, 3}, outdoors, 0, down, "map14.map", {14, -4, 3}, outdoors, 1},
        {"up off map 1", {1, -4, 12}, outdoors, 0, up, "", {1, -4, 12}, outdoors, 0},
        {"right off map 1", {1, 7, 42}, outdoors, 0, right, "", {1, 7, 42}, outdoors, 0},
        {"left off map 3", {3, 7, -7}, outdoors, 0, left, "", {3, 7, -7}, outdoors, 0},
        {"down off map 7", {7, 25, 12}, outdoors, 0, down, "", {7, 25, 12}, outdoors, 0},
        {"bump with no direction", {5, 7, 42}, outdoors, 0, none, "", {5, 7, 42}, outdoors, 0},
        {"left off the interior of map 1",
         {1, 5, -7},
         inside,
         0,
         left,
         "map02.map",
         {2, 5, 42},
         inside,
         1},
        {"in by -9", {2, 10, 12}, outdoors, -9, up, "mapin02.map", {2, 8, 12}, inside, 3},
        {"in by -8", {6, 10, 12}, outdoors, -8, right, "mapin06.map", {6, 8, 12}, inside, 3},
        {"in by 8", {18, 10, 12}, outdoors, 8, up, "map19.map", {18, 8, 12}, inside, 3},
        {"out by 15", {2, 9, 12}, inside, 15, down, "map02.map", {2, 11, 12}, outdoors, 1},
        {"out by 23", {9, 9, 12}, inside, 23, left, "map09.map", {9, 11, 12}, outdoors, 1},
        {"door on map 12, no interior",
         {12, 10, 12},
         outdoors,
         -9,
         up,
         "",
         {12, 10, 12},
         outdoors,
         -9},
        {"entrance on map 5, no interior",
         {5, 10, 12},
         outdoors,
         8,
         up,
         "",
         {5, 10, 12},
         outdoors,
         8},
        {"door from inside", {2, 10, 12}, inside, -8, up, "", {2, 10, 12}, inside, -8},
        {"way out from outside", {2, 10, 12}, outdoors, 23, up, "", {2, 10, 12}, outdoors, 23},
        {"way out of an area without outdoor file",
         {19, 9, 12},
         inside,
         15,
         down,
         "",
         {19, 9, 12},
         inside,
         15},
        {"encounter grass", {14, 10, 12}, outdoors, 2, right, "", {14, 10, 12}, outdoors, 2},
    };
    for (const Case& c : cases) {
        const ExitStep step =
            exitFor(c.from.map, c.where, c.tile, c.direction, c.from.row, c.from.column);
        EXPECT_EQ(step.changes, c.file[0] != '\0') << c.what;
        EXPECT_EQ(step.file, c.file) << c.what;
        EXPECT_EQ(step.mapNumber, c.to.map) << c.what;
        EXPECT_EQ(step.playerRow, c.to.row) << c.what;
        EXPECT_EQ(step.playerColumn, c.to.column) << c.what;
        EXPECT_EQ(step.insideAfter, c.whereAfter) << c.what;
        EXPECT_EQ(step.stepTileAfter, c.tileAfter) << c.what;
    }
}

TEST(ExitFor, EveryDoorOfAnAreaWithInteriorLeadsIntoItAndBackOut) {
    // In by a door and straight out again by a way out lands on the door's own position.
    for (int map = 1; map <= kOutdoorMaps; ++map) {
        const ExitStep in = exitFor(map, 0, -9, Direction::up, 10, 12);
        EXPECT_EQ(in.changes, !interiorFile(map).empty()) << map;
        if (!in.changes) continue;
        EXPECT_EQ(in.file, interiorFile(map));
        // The second step starts from what the first one returned, so the two shifts must cancel:
        // row 10 goes to 8 and back to 10.
        const ExitStep out = exitFor(in.mapNumber, in.insideAfter, 15, Direction::down,
                                     in.playerRow, in.playerColumn);
        EXPECT_EQ(out.file, outdoorFile(map));
        EXPECT_EQ(out.playerRow, 10);
        EXPECT_EQ(out.playerColumn, 12);
        EXPECT_EQ(out.insideAfter, 0);
    }
}

TEST_F(Exits, CrossingEachEdgeOfMapFiveArrivesOnTheFarSide) {
    struct Case {
        int key, fromColumn, fromRow, map, toColumn, toRow;
        Direction facing;
    };
    // Only the coordinate across the edge jumps: right from (50, 12) arrives on (1, 12), and up
    // from (20, 1) arrives on (20, 30).
    const Case cases[] = {
        {kScanRight, 50, 12, 4, 1, 12, Direction::right},
        {kScanLeft, 1, 12, 6, 50, 12, Direction::left},
        {kScanUp, 20, 1, 2, 20, 30, Direction::up},
        {kScanDown, 20, 30, 8, 20, 1, Direction::down},
    };
    for (int n : {2, 4, 5, 6, 8}) writeOutdoor(n);
    for (const Case& c : cases) {
        startOn(5, c.fromColumn, c.fromRow);
        stepWith(c.key);
        EXPECT_EQ(GameState.mapNumber, c.map);
        // The number and the mark are checked apart, since a wrong file under the right number
        // would pass the line above.
        EXPECT_EQ(loadedMark(), c.map);
        EXPECT_EQ(cellColumn(), c.toColumn) << "to map " << c.map;
        EXPECT_EQ(cellRow(), c.toRow) << "to map " << c.map;
        EXPECT_EQ(PlayerWalk.facing, c.facing);
        EXPECT_EQ(PlayerWalk.stepTile, 1);
        EXPECT_EQ(GameState.insideBuilding, 0);
    }
}

TEST_F(Exits, AnEdgeWithoutNeighbourIsAPlainBump) {
    writeOutdoor(1);
    startOn(1, 20, 1);
    stepWith(kScanUp);
    EXPECT_EQ(GameState.mapNumber, 1);
    EXPECT_EQ(cellRow(), 1);
    // 0 is the code of the margin the step ran into; the player turns to face it though the cell
    // stays the same.
    EXPECT_EQ(PlayerWalk.stepTile, 0);
    EXPECT_EQ(PlayerWalk.facing, Direction::up);
}

TEST_F(Exits, EdgeOfAnInteriorLeadsOutdoorsAndKeepsTheInsideMark) {
    writeOutdoor(2);
    writeFile("mapin01.map", mapText(30, 50, 3));
    ASSERT_TRUE(loadMap("mapin01.map", 1, 5, -7));  // the player on cell (1, 10)
    GameState.insideBuilding = 1;
    stepWith(kScanLeft);
    EXPECT_EQ(GameState.mapNumber, 2);
    EXPECT_EQ(loadedMark(), 2);
    EXPECT_EQ(cellColumn(), 50);
    // Crossing the edge changes the map but does not clear the inside mark, even though the
    // outdoor file of map 2 is now loaded.
    EXPECT_EQ(GameState.insideBuilding, 1);
}

TEST_F(Exits, EnteringAndLeavingABuildingShiftsTwoRows) {
    struct Case {
        int map, doorCode;
        const char* interior;
        int wayOut;
    };
    // An interior file need not carry its area's number: area 18 uses map19.map, and mapNumber
    // stays 18 inside it.
    const Case cases[] = {
        {2, -9, "mapin02.map", 15}, {6, -8, "mapin06.map", 23}, {18, 8, "map19.map", 15}};
    for (const Case& c : cases) {
        // Outside: the door at (20, 15), the path beyond it at (20, 14).
        writeOutdoor(c.map, {{20, 15, c.doorCode}, {20, 14, 5}});
        // Inside, on the same grid: the way out at (20, 14), where the building's wall is.
        writeFile(c.interior,
                  mapText(30, 50, 3, {{20, 14, c.wayOut}, {kMarkColumn, kMarkRow, 150}}));
        startOn(c.map, 20, 16);
        // The step reaches the door at row 15 and entering takes 2 off, which gives row 13, just
        // beyond the way out at row 14.
        stepWith(kScanUp);
        EXPECT_EQ(loadedMark(), 50) << c.interior;
        EXPECT_EQ(GameState.mapNumber, c.map);
        EXPECT_EQ(GameState.insideBuilding, 1);
        EXPECT_EQ(cellColumn(), 20);
        EXPECT_EQ(cellRow(), 13);
        EXPECT_EQ(PlayerWalk.stepTile, 3);
        EXPECT_EQ(PlayerWalk.frontTile, 5);  // still the outdoor cell beyond the door
        EXPECT_EQ(PlayerWalk.slideY, 20);    // the step finishes its slide inside

        // One step down from row 13 meets the way out at row 14; leaving adds 2, so the player is
        // back on row 16, where the case began.
        stepWith(kScanDown);
        EXPECT_EQ(loadedMark(), c.map) << c.interior;
        EXPECT_EQ(GameState.insideBuilding, 0);
        EXPECT_EQ(cellColumn(), 20);
        EXPECT_EQ(cellRow(), 16);
        EXPECT_EQ(PlayerWalk.stepTile, 1);
    }
}

TEST_F(Exits, DoorsWithoutABuildingDoNothing) {
    // Map 12 has no interior; a way-out cell outdoors is just a wall-coloured path.
    writeOutdoor(12, {{20, 15, -9}, {20, 17, 15}});
    startOn(12, 20, 16);
    // A try at loading a missing file would print to stderr, so an empty capture shows that no
    // file was asked for.
    testing::internal::CaptureStderr();
    stepWith(kScanUp);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(GameState.insideBuilding, 0);
    EXPECT_EQ(cellRow(), 15);
    EXPECT_EQ(PlayerWalk.stepTile, -9);
    stepWith(kScanDown);
    // The first step goes back to row 16, the second onto the way-out code at row 17, which does
    // nothing outdoors.
    stepWith(kScanDown);
    EXPECT_EQ(cellRow(), 17);
    EXPECT_EQ(loadedMark(), 12);
}

TEST_F(Exits, AMissingInteriorFileLeavesThePlayerOnTheDoor) {
    writeOutdoor(3, {{20, 15, -9}});
    startOn(3, 20, 16);
    testing::internal::CaptureStderr();
    stepWith(kScanUp);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("mapin03.map"), std::string::npos);
    EXPECT_EQ(GameState.insideBuilding, 0);
    EXPECT_EQ(loadedMark(), 3);
    // The player keeps the door's own row 15 and does not move to 13: the shift and the inside
    // mark come only with a map that loaded.
    EXPECT_EQ(cellRow(), 15);
    EXPECT_EQ(PlayerWalk.stepTile, -9);
}

TEST_F(Exits, AMissingOutdoorFileKeepsThePlayerInside) {
    writeFile("mapin04.map", mapText(30, 50, 3, {{20, 14, 23}, {kMarkColumn, kMarkRow, 150}}));
    ASSERT_TRUE(loadMap("mapin04.map", 4, 10, 12));  // the player on cell (20, 15)
    GameState.insideBuilding = 1;
    testing::internal::CaptureStderr();
    // The step from row 15 meets the way out at row 14, but map04.map is not there to load, so the
    // shift to row 16 must not happen either.
    stepWith(kScanUp);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("map04.map"), std::string::npos);
    EXPECT_EQ(GameState.insideBuilding, 1);
    EXPECT_EQ(loadedMark(), 50);
    EXPECT_EQ(cellRow(), 14);
    EXPECT_EQ(PlayerWalk.stepTile, 23);
}

// The encounter rolls come from this list, in order.
std::vector<double> rolls;
size_t rollsTaken = 0;
// Past the end of the list a draw gets 0.999 and is not counted in rollsTaken.
double nextRoll() { return rollsTaken < rolls.size() ? rolls[rollsTaken++] : 0.999; }

TEST_F(Exits, EncountersByMapAndRolls) {
    struct Case {
        int map, stepTile;
        double u1, u2;
        int rollA, rollB;
        bool battle;
    };
    // A roll is the whole part of u x 100, plus 1: 0.42 and 0.425 both give 43, while 0.43 gives
    // 44. Equal rolls on code 2 start a battle on maps 12, 14 and 17. Map 11 fights on 49, 49 but
    // not on 50, 50, and maps 1, 10 and 18 stay quiet even when the rolls agree.
    const Case cases[] = {
        {12, 2, 0.42, 0.425, 43, 43, true},   {14, 2, 0.00, 0.001, 1, 1, true},
        {17, 2, 0.99, 0.995, 100, 100, true}, {14, 2, 0.42, 0.43, 43, 44, false},
        {14, 1, 0.42, 0.42, 43, 43, false},   {14, 3, 0.42, 0.42, 43, 43, false},
        {11, 2, 0.485, 0.48, 49, 49, true},   {11, 2, 0.49, 0.495, 50, 50, false},
        {11, 2, 0.10, 0.20, 11, 21, false},   {10, 2, 0.42, 0.42, 43, 43, false},
        {18, 2, 0.42, 0.42, 43, 43, false},   {1, 2, 0.42, 0.42, 43, 43, false},
    };
    overrideRandomSource(nextRoll);
    for (const Case& c : cases) {
        rolls = {c.u1, c.u2};
        // The place in the list has to go back to 0 with the new numbers, or the second case would
        // already draw 0.999 twice.
        rollsTaken = 0;
        actions.clear();
        GameState.mapNumber = c.map;
        PlayerWalk.stepTile = c.stepTile;
        checkExits();
        // The rolls are drawn even where no battle can follow, as on code 1 or on map 1.
        EXPECT_EQ(rollsTaken, 2u) << "two fresh rolls on every call";
        EXPECT_EQ(encounterRollA, c.rollA);
        EXPECT_EQ(encounterRollB, c.rollB);
        EXPECT_EQ(actions,
                  c.battle ? std::vector<std::string>{"battle"} : std::vector<std::string>{})
            << "map " << c.map << " step " << c.stepTile << " rolls " << c.rollA << "," << c.rollB;
    }
}

TEST_F(Exits, AMapChangeSetsOffNoEncounterOnTheOldCode) {
    // Crossing from map 12 into map 11 with equal rolls: the new map's stepTile 1 starts nothing.
    writeOutdoor(11);
    writeOutdoor(12);
    startOn(12, 50, 10);
    overrideRandomSource(nextRoll);
    rolls = {0.2, 0.2};
    rollsTaken = 0;
    stepWith(kScanRight);
    EXPECT_EQ(GameState.mapNumber, 11);
    EXPECT_EQ(rollsTaken, 2u);
    EXPECT_TRUE(actions.empty());
}

// A loaded game comes back inside on the saved cell, at rest, with a step's two rolls taken; an area
// without interior (only a damaged save names one) or a missing interior leaves it outdoors.
TEST_F(Exits, ASavedGameReentersItsBuildingOnTheSavedCell) {
    struct Case {
        int map;
        bool interiorFile;
        int insideAfter, markAfter;
    } cases[] = {{4, true, 1, 50}, {4, false, 0, 4}, {12, false, 0, 12}};
    for (const Case& c : cases) {
        writeOutdoor(c.map);
        // The first case leaves the interior of area 4 behind, so it is removed before each case
        // and written again only where the case wants it. There may be nothing to remove, so the
        // result is ignored.
        std::remove(interiorFile(4).c_str());
        if (c.interiorFile)
            writeFile(interiorFile(4), mapText(30, 50, 3, {{kMarkColumn, kMarkRow, 150}}));
        startOn(c.map, 20, 16, 1);  // the saved position, and the inside mark the save carries
        // A walk caught in mid-step, so that the zeros checked below show that enterSavedBuilding
        // itself puts the player at rest.
        PlayerWalk.slideX = -20;
        PlayerWalk.animFrame = 2;
        PlayerWalk.animDelay = 4;
        // Equal rolls are the kind that can start a battle, which gives the empty action list
        // below its meaning.
        rolls = {0.42, 0.42};
        rollsTaken = 0;
        overrideRandomSource(nextRoll);
        // The capture just keeps the message about a missing interior out of the test output; its
        // text is not checked here.
        testing::internal::CaptureStderr();
        enterSavedBuilding();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(GameState.insideBuilding, c.insideAfter) << c.map;
        EXPECT_EQ(loadedMark(), c.markAfter) << c.map;
        EXPECT_EQ(cellColumn(), 20) << c.map;
        // The saved row 16 stays 16: coming back this way does not shift by two rows as walking
        // through a door does.
        EXPECT_EQ(cellRow(), 16) << c.map;
        EXPECT_EQ(PlayerWalk.direction, Direction::left);
        EXPECT_EQ(PlayerWalk.slideX, 0);
        EXPECT_EQ(PlayerWalk.animFrame, 0);
        EXPECT_EQ(PlayerWalk.animDelay, 0);
        EXPECT_EQ(rollsTaken, 2u);
        EXPECT_TRUE(actions.empty()) << "no encounter at a door";
        if (c.insideAfter == 1) {
            EXPECT_EQ(PlayerWalk.stepTile, 3);
        }
    }
}

}  // namespace
