// tests/screen/draw_test.cpp - the screen array: images in four modes with clipping, boxes, the
// default palette, and the built-in text font with its cursor and line input.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "headless_child.h"
#include "screen/screen.h"

namespace {

// An ImageBuffer of w x h with the given pixels.
std::vector<uint8_t> makeImage(int w, int h, const std::vector<uint8_t>& pixels) {
    // Four size bytes come first, low byte before high: the width times 8, then the height. A
    // width of 320 is stored as 2560, bytes 0x00 and 0x0A. The caller must pass w * h pixels, row
    // by row, as nothing here checks it.
    std::vector<uint8_t> image(4 + pixels.size());
    image[0] = uint8_t((w * 8) & 0xFF);
    image[1] = uint8_t((w * 8) >> 8);
    image[2] = uint8_t(h & 0xFF);
    image[3] = uint8_t(h >> 8);
    for (size_t i = 0; i < pixels.size(); ++i) image[4 + i] = pixels[i];
    return image;
}

// A background in which every pixel differs from its neighbours, so a misplaced write shows.
void fillPattern() {
    // The OR with 0x11 keeps bits 0 and 4 set, so no background pixel is 0 and a written 0 can be
    // told from an untouched pixel.
    for (int i = 0; i < 320 * 200; ++i) screenPixels[i] = uint8_t((i * 7 + i / 320 * 3) | 0x11);
}

// Holds only for the 320-pixel rows of the game screen, and does not check its bounds.
uint8_t at(int x, int y) { return screenPixels[y * 320 + x]; }

// The rule per pixel, with the bounds checked one by one: what the clipped row loops must match.
std::vector<uint8_t> expectedAfter(int x, int y, int w, int h, const std::vector<uint8_t>& pixels,
                                   DrawMode mode) {
    // Starts from a copy of the screen as it is now, so it has to be called before the drawImage
    // it predicts.
    std::vector<uint8_t> screen(screenPixels, screenPixels + 320 * 200);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            const int sx = x + c, sy = y + r;
            if (sx < 0 || sx >= 320 || sy < 0 || sy >= 200) continue;
            uint8_t& s = screen[size_t(sy * 320 + sx)];
            const uint8_t p = pixels[size_t(r * w + c)];
            switch (mode) {
                case drawOpaque: s = p; break;
                case drawAnd: s &= p; break;
                case drawOr: s |= p; break;
                case drawTransparent:
                    if (p) s = p;
                    break;
            }
        }
    return screen;
}

class DrawImage : public ::testing::Test {
protected:
    // The tests and their helpers index rows of 320 pixels, which the game screen provides.
    void SetUp() override { openScreen(platform::ScreenMode::Game); }
};

TEST_F(DrawImage, EveryModeAtTheCornersAndPastEveryEdge) {
    const int w = 5, h = 4;
    std::vector<uint8_t> pixels(w * h);
    // Every third pixel is 0, so the transparent mode has holes to skip; the others run from 73 (i
    // = 1) to 235 (i = 19) and so fit a byte without wrapping to 0.
    for (int i = 0; i < w * h; ++i) pixels[size_t(i)] = uint8_t(i % 3 == 0 ? 0 : 0x40 + i * 9);
    const auto image = makeImage(w, h, pixels);
    // The image is 5 by 4, so x = -2 shows its last three columns, x = 318 its first two, and x =
    // -5 or y = -4 is the first position with nothing left on the screen.
    const struct {
        int x, y;
        const char* where;
    } places[] = {
        {0, 0, "top-left corner"},      {315, 0, "top-right corner"},
        {0, 196, "bottom-left corner"}, {315, 196, "bottom-right corner"},
        {-2, 50, "past the left"},      {318, 50, "past the right"},
        {100, -3, "past the top"},      {100, 198, "past the bottom"},
        {-4, -3, "past top and left"},  {319, 199, "the last pixel only"},
        {-5, 10, "wholly left"},        {320, 10, "wholly right"},
        {10, -4, "wholly above"},       {10, 200, "wholly below"},
        {-100000, 100000, "far away"},
    };
    for (DrawMode mode : {drawOpaque, drawAnd, drawOr, drawTransparent}) {
        for (const auto& p : places) {
            // A fresh background for each place, or the pixels of the last drawing would blur what
            // this one did.
            fillPattern();
            const auto expected = expectedAfter(p.x, p.y, w, h, pixels, mode);
            drawImage(p.x, p.y, image.data(), mode);
            // Compares all 64000 pixels, so a write outside the image's rectangle fails as well as
            // a wrong one inside it.
            EXPECT_EQ(std::memcmp(expected.data(), screenPixels, expected.size()), 0)
                << "mode " << mode << " at " << p.where;
        }
    }
}

TEST_F(DrawImage, OpaqueCopiesZeroAndTransparentKeepsTheScreenUnderIt) {
    const auto image = makeImage(2, 1, {0, 9});
    fillPattern();
    const uint8_t under = at(11, 10);
    drawImage(10, 10, image.data(), drawTransparent);
    // The first pixel is 0, so the pattern must still be there: pixel 3210 in row 10 gives 22470 +
    // 30 = 22500, 228 as a byte, and 245 after the OR.
    EXPECT_EQ(at(10, 10), uint8_t((10 * 320 + 10) * 7 + 30) | 0x11);
    EXPECT_EQ(at(11, 10), 9);
    drawImage(10, 10, image.data(), drawOpaque);
    EXPECT_EQ(at(10, 10), 0);
    // Makes sure the 9 found above came from the image and was not in the background already.
    EXPECT_NE(under, 9);
}

TEST_F(DrawImage, MaskThenImageShowsThePersonOverTheBackground) {
    // A 3x3 person: the mask is 0 on the figure (a plus sign) and 255 around it; the image is 0
    // around the figure.
    const auto tile = makeImage(3, 3, {21, 22, 23, 24, 25, 26, 27, 28, 29});
    const auto mask = makeImage(3, 3, {255, 0, 255, 0, 0, 0, 255, 0, 255});
    const auto person = makeImage(3, 3, {0, 200, 0, 201, 202, 203, 0, 204, 0});
    // The order matters: AND clears the figure's pixels to 0 and keeps the rest, then OR fills the
    // hole. At the top middle 22 & 0 = 0 and 0 | 200 = 200; without the mask 22 | 200 would give
    // 222.
    drawImage(40, 40, tile.data(), drawOpaque);
    drawImage(40, 40, mask.data(), drawAnd);
    drawImage(40, 40, person.data(), drawOr);
    const uint8_t expected[3][3] = {{21, 200, 23}, {201, 202, 203}, {27, 204, 29}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(at(40 + c, 40 + r), expected[r][c]) << c << "," << r;
}

TEST_F(DrawImage, AnImageWithoutWidthOrHeightDrawsNothing) {
    fillPattern();
    const std::vector<uint8_t> before(screenPixels, screenPixels + 320 * 200);
    // Width field 7 is less than one pixel (the width is the field shifted right by 3).
    const std::vector<uint8_t> narrow{7, 0, 5, 0, 1, 2, 3, 4, 5};
    // Width 16 >> 3 = 2 but height 0, with no pixel bytes at all, so there is nothing that may be
    // read after the size.
    const std::vector<uint8_t> flat{16, 0, 0, 0};
    drawImage(0, 0, narrow.data(), drawOpaque);
    drawImage(0, 0, flat.data(), drawOpaque);
    EXPECT_EQ(std::memcmp(before.data(), screenPixels, before.size()), 0);
}

int countColour(uint8_t colour) {
    int n = 0;
    for (int i = 0; i < 320 * 200; ++i) n += screenPixels[i] == colour;
    return n;
}

TEST(DrawBox, OutlineAndFilledInEitherCornerOrder) {
    // The same box, x 10 to 14 and y 20 to 23, given from each of its four corners.
    const struct {
        int x1, y1, x2, y2;
    } orders[] = {{10, 20, 14, 23}, {14, 23, 10, 20}, {14, 20, 10, 23}, {10, 23, 14, 20}};
    for (const auto& o : orders) {
        clearScreen();
        drawBox(o.x1, o.y1, o.x2, o.y2, 5, false);
        // Top and bottom rows of 5 plus the two side pixels in each of the 2 rows between: 14,
        // with no corner counted twice.
        EXPECT_EQ(countColour(5), 5 * 2 + 2 * 2);  // corners inclusive: 5 wide, 4 high
        EXPECT_EQ(at(10, 20), 5);
        EXPECT_EQ(at(14, 23), 5);
        EXPECT_EQ(at(12, 21), 0);
        clearScreen();
        drawBox(o.x1, o.y1, o.x2, o.y2, 6, true);
        EXPECT_EQ(countColour(6), 5 * 4);
    }
}

TEST(DrawBox, ClippedToTheScreen) {
    // count is what remains on the screen. For the corners (-5, -5) and (4, 4) the right side
    // shows 5 pixels, the bottom side 5, and they share (4, 4), so 9.
    const struct {
        int x1, y1, x2, y2;
        bool filled;
        int count;
        const char* what;
    } cases[] = {
        {-5, -5, 4, 4, false, 5 + 5 - 1, "only the right and bottom sides show"},
        {315, 195, 330, 210, false, 5 + 5 - 1, "only the left and top sides show"},
        {-10, 100, 400, 100, false, 320, "a line wider than the screen"},
        {-10, -10, 400, 300, false, 0, "an outline around the whole screen"},
        {-10, -10, 400, 300, true, 320 * 200, "a filled box over the whole screen"},
        {300, 190, 330, 230, true, 20 * 10, "a filled box past the corner"},
        {320, 0, 330, 10, true, 0, "wholly right"},
        {0, -20, 10, -1, true, 0, "wholly above"},
    };
    for (const auto& c : cases) {
        clearScreen();
        drawBox(c.x1, c.y1, c.x2, c.y2, 9, c.filled);
        EXPECT_EQ(countColour(9), c.count) << c.what;
    }
}

TEST(Palette, OpeningTheScreenRestoresTheStandardPalette) {
    // Spoils an entry first, so the check of entry 1 below fails if openScreen leaves the palette
    // alone.
    setPaletteEntry(1, 5, 5, 5);
    openScreen(platform::ScreenMode::Game);
    auto rgb = [](int i) {
        const auto& c = screenPalette[i];
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    };
    EXPECT_EQ(rgb(0), "0,0,0");
    EXPECT_EQ(rgb(1), "0,0,42");
    EXPECT_EQ(rgb(6), "42,21,0");  // brown, not dark yellow
    EXPECT_EQ(rgb(7), "42,42,42");
    EXPECT_EQ(rgb(15), "63,63,63");
    EXPECT_EQ(rgb(16), "0,0,0");
    EXPECT_EQ(rgb(31), "63,63,63");
    // From 32 to 52 in steps of four the entries go round the full-strength colours: blue,
    // magenta, red, yellow, green, cyan.
    EXPECT_EQ(rgb(32), "0,0,63");
    EXPECT_EQ(rgb(36), "63,0,63");
    EXPECT_EQ(rgb(40), "63,0,0");
    EXPECT_EQ(rgb(44), "63,63,0");
    EXPECT_EQ(rgb(48), "0,63,0");
    EXPECT_EQ(rgb(52), "0,63,63");
    EXPECT_EQ(rgb(104), "0,0,28");
    EXPECT_EQ(rgb(176), "0,0,16");
    EXPECT_EQ(rgb(245), "11,15,16");
    EXPECT_EQ(rgb(247), "11,12,16");
    EXPECT_EQ(rgb(248), "0,0,0");
    EXPECT_EQ(rgb(255), "0,0,0");
    // The greys from 16 to 31 must rise at every step, so no two are alike.
    for (int i = 17; i < 32; ++i) EXPECT_GT(screenPalette[i].r, screenPalette[i - 1].r) << i;
}

TEST(Palette, OnlyTheLowSixBitsOfAComponentCount) {
    // 64 has only bit 6 set and becomes 0, while 127 loses that bit and becomes 63.
    setPaletteEntry(3, 63, 64, 127);
    EXPECT_EQ(screenPalette[3].r, 63);
    EXPECT_EQ(screenPalette[3].g, 0);
    EXPECT_EQ(screenPalette[3].b, 63);
}

// The text cell at (row, column) of the game screen as 8 strings of '#' (foreground) and '.'.
std::vector<std::string> cellAt(int row, int column, uint8_t fg) {
    // Rows and columns count from 1, so cell (2, 6) covers x 40 to 47 and y 8 to 15. Any colour
    // but fg reads as '.', be it the text background or something left from before.
    std::vector<std::string> rows;
    for (int y = 0; y < 8; ++y) {
        std::string line;
        for (int x = 0; x < 8; ++x)
            line += at((column - 1) * 8 + x, (row - 1) * 8 + y) == fg ? '#' : '.';
        rows.push_back(line);
    }
    return rows;
}

TEST(TextFont, PrintPaintsBothColoursAndMovesTheCursor) {
    openScreen(platform::ScreenMode::Game);
    fillPattern();
    setTextColour(14, 3);
    setTextCursor(2, 5);
    printText("A", false);
    EXPECT_EQ(textCursorRow(), 2);
    EXPECT_EQ(textCursorColumn(), 6);
    int fg = 0, bg = 0;
    for (int y = 8; y < 16; ++y)
        for (int x = 32; x < 40; ++x) {
            fg += at(x, y) == 14;
            bg += at(x, y) == 3;
        }
    // The pattern cannot add to either count: its pixels have bits 0 and 4 set, while 14 lacks bit
    // 0 and 3 lacks bit 4.
    EXPECT_EQ(fg + bg, 64);  // the whole cell is painted
    EXPECT_GT(fg, 8);
    setTextColour(1);  // background kept
    // Character 219 is the solid block, so its cell shows the new foreground in all 64 pixels. The
    // true argument then ends the line, which takes the cursor to row 3, column 1.
    printText(std::string(1, char(219)), true);
    EXPECT_EQ(cellAt(2, 6, 1), std::vector<std::string>(8, "########"));
    EXPECT_EQ(textCursorRow(), 3);
    EXPECT_EQ(textCursorColumn(), 1);
    // The cell is read with 3 as its foreground: a full cell of '#' shows that the one-argument
    // setTextColour kept the earlier background.
    printText(" ", false);
    EXPECT_EQ(cellAt(3, 1, 3),
              std::vector<std::string>(8, "########"));  // a blank is all background
}

TEST(TextFont, EveryPrintableCharacterHasItsOwnGlyph) {
    openScreen(platform::ScreenMode::Game);
    setTextColour(15, 0);
    std::vector<std::vector<std::string>> seen;
    for (int c = 33; c <= 126; ++c) {
        // The cursor goes back each time because printText moves it on. Printing paints the whole
        // cell, so nothing of the last glyph stays in the one read next.
        setTextCursor(1, 1);
        printText(std::string(1, char(c)), false);
        const auto glyph = cellAt(1, 1, 15);
        EXPECT_NE(glyph, std::vector<std::string>(8, "........")) << "code " << c;
        for (const auto& earlier : seen) EXPECT_NE(glyph, earlier) << "code " << c;
        seen.push_back(glyph);
        for (const auto& row : glyph)
            EXPECT_EQ(row[0], '.') << "code " << c;  // a gap between letters
    }
}

TEST(TextFont, LinesWrapAndTheLastRowScrolls) {
    openScreen(platform::ScreenMode::Game);
    setTextColour(15, 0);
    setTextCursor(25, 39);
    // "a" and "b" fill columns 39 and 40 of row 25; "c" takes column 1 of the new row, which
    // leaves the cursor at column 2.
    printText("abc", false);  // "c" wraps onto a new row: the screen scrolls up one row
    EXPECT_EQ(textCursorRow(), 25);
    EXPECT_EQ(textCursorColumn(), 2);
    EXPECT_NE(cellAt(24, 39, 15), std::vector<std::string>(8, "........"));  // "a", one row up
    EXPECT_NE(cellAt(25, 1, 15), std::vector<std::string>(8, "........"));   // "c"
}

TEST(TextFont, TheErrorScreenHasEightyColumnsOfFourteenPixelRows) {
    openScreen(platform::ScreenMode::FontError);
    EXPECT_EQ(screenWidth, 640);
    EXPECT_EQ(screenHeight, 350);
    setTextColour(4, 2);
    setTextCursor(25, 80);
    // The glyph is 8 rows high in a cell of 14, with 3 background rows above and 3 below: the
    // block covers y 339 to 346.
    printText(std::string(1, char(219)), false);  // the last cell: x 632..639, y 336..349
    // Rows are 640 pixels long here, so the at helper would read the wrong place.
    auto pixel = [](int x, int y) { return screenPixels[y * 640 + x]; };
    EXPECT_EQ(pixel(632, 335), 0);  // above the cell
    EXPECT_EQ(pixel(632, 338), 2);  // background above the glyph
    EXPECT_EQ(pixel(632, 339), 4);
    EXPECT_EQ(pixel(639, 346), 4);
    EXPECT_EQ(pixel(639, 347), 2);
    EXPECT_EQ(pixel(639, 349), 2);
    // Brings back the 320-pixel rows for tests that draw without opening a screen themselves.
    openScreen(platform::ScreenMode::Game);
    EXPECT_EQ(screenWidth, 320);
}

// Given to readLine as the test of which characters it may take.
bool noQuotes(char c) { return c != '"'; }

TEST(ReadLine, EchoesEditsAndEndsAtEnter) {
    headless_child::runWithKeys(
        "type Ab\"c\nkey Backspace\nkey Escape\nkey Left\ntype xy\nkey Enter\n",
        [](headless_child::Problems& problems) {
            ::openScreen(platform::ScreenMode::Game);
            setTextColour(12, 0);
            setTextCursor(8, 8);
            // The quote is refused, so "Abc" stands before Backspace makes it "Ab". Escape and
            // Left change nothing, and "xy" completes "Abxy".
            const std::string line = readLine(noQuotes);
            problems.expectEq(line, std::string("Abxy"), "typed line");
            problems.expectEq(textCursorRow(), 9, "cursor row after Enter");
            problems.expectEq(textCursorColumn(), 1, "cursor column after Enter");
            // The erased "c" left a blank cell; "y" is the fourth echo.
            int lit = 0;
            // The line starts at column 8, so its fourth character is in column 11, x 80 to 87,
            // and row 8 is y 56 to 63.
            for (int y = 56; y < 64; ++y)
                for (int x = 80; x < 88; ++x) lit += at(x, y) == 12;
            problems.expectEq(lit > 0, true, "the fourth character echoed");
            lit = 0;
            for (int y = 56; y < 64; ++y)
                for (int x = 88; x < 96; ++x) lit += at(x, y) == 12;
            problems.expectEq(lit, 0, "nothing after the line");
        });
}

TEST(ReadLine, StopsGrowingAtTheEndOfTheRow) {
    headless_child::runWithKeys(
        "type abcdefgh\nkey Enter\n", [](headless_child::Problems& problems) {
            ::openScreen(platform::ScreenMode::Game);
            // Columns 36 to 40 have room for five characters; "fgh" is dropped and Enter still
            // ends the line.
            setTextCursor(3, 36);
            problems.expectEq(readLine(), std::string("abcde"), "line cut at column 40");
        });
}

}  // namespace
