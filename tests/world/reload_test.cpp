// tests/world/reload_test.cpp - the map the player is on read again after a save: the player kept on the cell or moved off a new wall, and the last good copy of a refused file read in its place.
#include "world/reload.h"
#include "core/gamestate.h"
#include "core/items.h"
#include "platform/files.h"
#include "world/mapgrid.h"
#include "world/movement.h"
#include "world_fixture.h"

using namespace worldtest;

namespace {

class MapReload : public WorldTest {};

TEST_F(MapReload, PlayerKeepsTheCellOrGoesToTheNearestOpenOne) {
    struct Case {
        const char* what;
        std::vector<CellCode> saved;  // the map saved: grass with these cells
        int column, row;              // where the player then stands
    };
    const std::vector<Case> cases = {
        {"the cell stays open", {{10, 10, 24}}, 10, 8},
        {"the cell became a wall: the first open cell a step away, in reading order",
         {{10, 8, 11}},
         10,
         7},
        {"doors, ways out and walls a step away are passed over for the open cell two away",
         {{10, 8, 11}, {10, 7, -9}, {9, 8, 15}, {11, 8, 10}, {10, 9, 4}},
         10,
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loadAt(mapText(30, 50, 1), 5, 10, 8);
        GameState.insideBuilding = 0;
        GameState.hitPoints = 17;
        PlayerWalk.stepTile = 2;
        const GameStateRecord before = GameState;
        writeFile("map05.map", mapText(30, 50, 1, c.saved));
        ASSERT_EQ(currentMapFile(), "map05.map");
        ASSERT_TRUE(reloadCurrentMap());
        EXPECT_EQ(MapGrid.at(c.saved[0].column, c.saved[0].row).tile, c.saved[0].code);
        EXPECT_EQ(cellColumn(), c.column);
        EXPECT_EQ(cellRow(), c.row);
        EXPECT_EQ(PlayerWalk.stepTile, 2);
        EXPECT_EQ(GameState.mapNumber, before.mapNumber);
        EXPECT_EQ(GameState.insideBuilding, before.insideBuilding);
        EXPECT_EQ(GameState.hitPoints, before.hitPoints);
    }
}

TEST_F(MapReload, RefusedFileLeavesTheMapAsItWas) {
    loadAt(mapText(30, 50, 1, {{3, 3, 24}}), 2, 10, 8);
    GameState.insideBuilding = 1;
    writeFile("mapin02.map", "99,50\n1,1\n");
    EXPECT_FALSE(reloadCurrentMap());
    EXPECT_EQ(MapGrid.at(3, 3).tile, 24);
    EXPECT_EQ(MapGrid.rows, 30);
}

TEST_F(MapReload, HeldCopyIsReadInPlaceOfTheFileUntilReleased) {
    writeFile("Help.NPC", "\"on disk\"");
    holdGameFile("help.npc", "\"held\"");
    ItemReader reader;
    ASSERT_TRUE(reader.open("HELP.npc"));
    EXPECT_EQ(reader.readTextItem(), "held");
    releaseGameFile("HELP.NPC");
    ASSERT_TRUE(reader.open("help.npc"));
    EXPECT_EQ(reader.readTextItem(), "on disk");
}

}  // namespace
