// tests/world/world_fixture.cpp - the scratch data folder, test pictures and recorders.
#include "world_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/gamestate.h"
#include "core/random.h"
#include "scratch_files.h"
#include "screen/screen.h"
#include "world/events.h"
#include "world/hooks.h"
#include "world/mapgrid.h"
#include "world/movement.h"

namespace worldtest {

// Gives world tests a private working folder, a reset game and hooks that record instead of
// opening screens. SetUp installs kRecorders, after which a hand-over from the world adds a word
// to actions and the held-key question is answered from heldKeys. mapText builds the text that
// loadAt writes into the current folder and loads through loadMap. The three variables here are
// shared by all tests, so SetUp empties them before it resets the map, the tiles and the walk.
std::vector<std::string> actions;
std::set<int> heldKeys;
std::function<void()> onItemRewards;

namespace {
void recordScript(const std::string& name) { actions.push_back("script " + name); }
void recordPotionShop() { actions.push_back("potionShop"); }
void recordWeaponShop() { actions.push_back("weaponShop"); }
void recordArmourShop() { actions.push_back("armourShop"); }
void recordInn() { actions.push_back("innStay"); }
void recordKiller() { actions.push_back("killerScene"); }
void recordRewards() {
    actions.push_back("itemRewards");
    // The entry is already in actions when the callback runs. Calling an empty std::function would
    // throw, hence the test.
    if (onItemRewards) onItemRewards();
}
void recordBattle() { actions.push_back("battle"); }
bool held(int scanCode) { return heldKeys.count(scanCode) != 0; }

// The functions are matched to the hooks by position. The seven recorders without arguments share
// one type, so swapping two of them would compile and record the wrong names.
const WorldHooks kRecorders = {recordScript,     recordPotionShop, recordWeaponShop,
                               recordArmourShop, recordInn,        recordKiller,
                               recordRewards,    recordBattle,     held};
}  // namespace

std::string mapText(int rows, int columns, int fill, const std::vector<CellCode>& cells) {
    std::vector<int> codes(static_cast<size_t>(rows * columns), fill);
    // Cells count from 1: row 2, column 3 on a map 20 wide is index (2 - 1) * 20 + 3 - 1 = 22. A
    // later cell replaces an earlier one at the same place.
    for (const CellCode& cell : cells)
        codes[static_cast<size_t>((cell.row - 1) * columns + cell.column - 1)] = cell.code;
    std::string text = std::to_string(rows) + "," + std::to_string(columns) + "\n";
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            text += std::to_string(codes[static_cast<size_t>(r * columns + c)]);
            text += c + 1 < columns ? "," : "\n";
        }
    }
    return text;
}

void solidImage(TileImage id, int colour, int width, int height) {
    uint8_t* buffer = tileBuffer(id);
    // The width is stored in bits, low byte first: 20 gives 160 and 0, while 32 gives 256, stored
    // as 0 and 1. The height has one byte, so it must stay below 256.
    buffer[0] = static_cast<uint8_t>((width * 8) & 0xff);
    buffer[1] = static_cast<uint8_t>((width * 8) >> 8);
    buffer[2] = static_cast<uint8_t>(height);
    buffer[3] = 0;
    for (int i = 0; i < width * height; ++i) buffer[4 + i] = static_cast<uint8_t>(colour);
}

void playerFrames() {
    uint8_t* sheet = tileBuffer(imgGuy);
    for (int k = 0; k < kPlayerFrames; ++k) {
        uint8_t* frame = sheet + kPlayerFrameBytes * k;
        frame[0] = 16 * 8;
        frame[1] = 0;
        frame[2] = 16;
        frame[3] = 0;
        for (int i = 0; i < 256; ++i) frame[4 + i] = static_cast<uint8_t>(100 + k);
    }
}

void WorldTest::SetUp() {
    folder_ = support::makeScratchFolder("world-test");
    ASSERT_FALSE(folder_.empty());
    previous_ = std::filesystem::current_path().string();
    std::filesystem::current_path(folder_);

    actions.clear();
    heldKeys.clear();
    onItemRewards = nullptr;
    setWorldHooks(kRecorders);
    overrideRandomSource(nullptr);
    clearMapGrid();
    clearTiles();
    GameState = GameStateRecord{};
    resetWalk();
    pendingScript = " ";
}

void WorldTest::TearDown() {
    overrideRandomSource(nullptr);
    // Step out of the scratch folder before deleting it, so the process is not left in a folder
    // that is gone.
    std::filesystem::current_path(previous_);
    support::removeFolder(folder_);
}

void WorldTest::writeFile(const std::string& name, const std::string& text) {
    ASSERT_TRUE(support::writeFile(name, text)) << name;
}

void WorldTest::loadAt(const std::string& text, int mapNumber, int column, int row) {
    writeFile("fixture.map", text);
    // The game keeps the player's position 8 columns and 5 rows below the cell: cell (10, 6) is
    // loaded as column 2, row 1. A failed assertion leaves only this helper, and the calling test
    // goes on.
    ASSERT_TRUE(loadMap("fixture.map", mapNumber, row - 5, column - 8));
}

int WorldTest::cellColumn() { return GameState.playerColumn + 8; }
int WorldTest::cellRow() { return GameState.playerRow + 5; }

}  // namespace worldtest
