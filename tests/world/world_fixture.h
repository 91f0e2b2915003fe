// tests/world/world_fixture.h - a scratch data folder of small maps, solid test pictures, and
// recorders in place of the screens the world hands over to.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "screen/tilebank.h"

namespace worldtest {

// Everything the world handed over to, in order ("script npc04.npc", "potionShop", "battle"...).
extern std::vector<std::string> actions;
extern std::set<int> heldKeys;
// Called when itemRewards runs, to look at the flags at that moment.
extern std::function<void()> onItemRewards;

// A map of rows x columns filled with fill, then the listed cells (column, row, code) set.
struct CellCode {
    int column, row, code;
};
std::string mapText(int rows, int columns, int fill, const std::vector<CellCode>& cells = {});

// A 20x20 (or width x height) picture of one colour in the tile bank.
void solidImage(TileImage id, int colour, int width = 20, int height = 20);
// The player sheet: frame k is a 16x16 square of colour 100 + k.
void playerFrames();

// Each test runs in its own empty folder (the game's working data folder) with recorders in
// place, the map table cleared and the movement variables at rest.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void writeFile(const std::string& name, const std::string& text);
    // Loads a map written from text as map number n with the player's cell at (column, row).
    void loadAt(const std::string& text, int mapNumber, int cellColumn, int cellRow);
    static int cellColumn();
    static int cellRow();

private:
    std::string folder_;
    std::string previous_;
};

}  // namespace worldtest
