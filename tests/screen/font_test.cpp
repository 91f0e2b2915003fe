// tests/screen/font_test.cpp - where drawText puts its cells, and the damaged-font screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "headless_child.h"
#include "platform/platform.h"
#include "screen/font.h"
#include "screen/screen.h"

namespace {

// The fixture glyph of "A": set and clear cells in every row and column.
const char* const kGlyphA[8] = {
    "#....#", ".#..#.", "..##..", "######", "#....#", "......", ".#.#.#", "#.#.#.",
};

void loadFixtureFont() {
    std::memset(fontGlyphs, 0, sizeof fontGlyphs);
    for (int r = 1; r <= 8; ++r)
        for (int k = 1; k <= 6; ++k) fontGlyphs['A'][r][k] = kGlyphA[r - 1][k - 1] == '#';
}

constexpr int kBackground = 9;

void fillScreen() {
    screenWidth = 320;
    screenHeight = 200;
    std::memset(screenPixels, kBackground, sizeof screenPixels);
}

// Checks the whole screen: glyph A at (left, top) with cells of side s, the background elsewhere.
void expectGlyphAt(int left, int top, int s, int colour, const std::string& what) {
    int wrong = 0;
    for (int py = 0; py < 200; ++py) {
        for (int px = 0; px < 320; ++px) {
            int expected = kBackground;
            if (px >= left && px < left + 6 * s && py >= top && py < top + 8 * s &&
                kGlyphA[(py - top) / s][(px - left) / s] == '#')
                expected = colour;
            if (screenPixels[py * 320 + px] != expected && wrong++ < 3)
                ADD_FAILURE() << what << ": pixel (" << px << "," << py << ") is "
                              << int(screenPixels[py * 320 + px]) << ", expected " << expected;
        }
    }
    EXPECT_EQ(wrong, 0) << what;
}

TEST(DrawText, CellsLandWhereScaleAndRowRuleSay) {
    loadFixtureFont();
    struct {
        int scale, x, y, left, top;
    } cases[] = {
        {1, 10, 20, 10, 21},                            // y + 1 at scale 1
        {2, 30, 50, 30, 52},                            // floor(50 / 2) = 25, (25 + 1) x 2
        {2, 100, 2, 100, 4},      {3, 40, 26, 40, 27},  // floor(26 / 3) = 8, (8 + 1) x 3
        {3, 5, -1, 5, 0},                               // floor(-1 / 3) = -1 rounds down
        {0, 10, 20, 10, 21},                            // below 1 is 1
        {-4, 10, 20, 10, 21},     {11, 0, 5, 0, 10},    // above 10 is 10
        {10, 250, 150, 250, 160},  // runs off the right and bottom edges, clipped there
    };
    for (const auto& c : cases) {
        fillScreen();
        drawText("A", 15, c.x, c.y, c.scale);
        expectGlyphAt(c.left, c.top, std::max(1, std::min(c.scale, 10)), 15,
                      "scale " + std::to_string(c.scale) + " at (" + std::to_string(c.x) + "," +
                          std::to_string(c.y) + ")");
    }
}

TEST(DrawText, CharactersAdvanceSixCellsAndCodesBeyondTheTableDrawNothing) {
    loadFixtureFont();
    fillScreen();
    // 200 lies beyond the table, 127 is never loaded: both are blank but take their place.
    drawText(std::string("A\xC8\x7F") + "A", 12, 20, 49, 2);
    int s = 2;
    std::string shown;
    for (int i = 0; i < 4; ++i) {
        int set = 0;
        for (int py = 50; py < 50 + 8 * s; ++py)
            for (int px = 20 + 6 * s * i; px < 20 + 6 * s * (i + 1); ++px)
                set += screenPixels[py * 320 + px] == 12;
        shown += set ? 'A' : '.';
    }
    EXPECT_EQ(shown, "A..A");
    // Empty text draws nothing.
    fillScreen();
    drawText("", 12, 0, 0, 1);
    expectGlyphAt(-100, -100, 1, 12, "empty text");
}

TEST(DrawText, RedrawingInAnotherColourLeavesOnlyTheSecond) {
    loadFixtureFont();
    fillScreen();
    drawText("A", 170, 60, 60, 1);
    drawText("A", 239, 60, 60, 1);
    expectGlyphAt(60, 61, 1, 239, "second colour");
}

TEST(NumText, DecimalWithoutBlanks) {
    EXPECT_EQ(numText(450), "450");
    EXPECT_EQ(numText(-5), "-5");
    EXPECT_EQ(numText(0), "0");
    EXPECT_EQ(numText(-2147483647 - 1), "-2147483648");
}

// The error screen waits for a key: the headless backend types them in a child process.
TEST(FontError, EveryBadCellBringsUpTheScreenEachTimeItIsDrawn) {
    headless_child::runWithKeys("key x\nkey x\nkey x\nkey x\n", [](headless_child::Problems& p) {
        std::memset(fontGlyphs, 0, sizeof fontGlyphs);
        fontGlyphs['e'][3][2] = 2;
        fontGlyphs['e'][4][4] = 1;
        ::openScreen(platform::ScreenMode::Game);
        setPaletteEntry(1, 63, 0, 63);  // the game palette differs from the default
        const platform::Rgb6 gamePurple = screenPalette[1];

        const int before = fontErrorScreens;
        drawText("e", 15, 0, 0, 1);
        p.expectEq(fontErrorScreens - before, 1, "error screens after one e");
        drawText("eXe", 15, 0, 0, 1);
        p.expectEq(fontErrorScreens - before, 3, "error screens after two more e");
        p.expectEq(nextTypedKey(), std::string("x"),
                   "each screen took one key, the fourth is left");

        // Back on the 320x200 game screen, with the default palette and not the game's.
        p.expectEq(screenWidth, 320, "width");
        p.expectEq(screenHeight, 200, "height");
        p.expectEq(screenPalette[1].r == gamePurple.r && screenPalette[1].g == gamePurple.g &&
                       screenPalette[1].b == gamePurple.b,
                   false, "game palette still set");
        // The good cell after the bad one is still drawn: the last "e" at x 12, cell (4, 4).
        p.expectEq(int(screenPixels[4 * 320 + 12 + 3]), 15, "cell after the bad one");
    });
}

}  // namespace
