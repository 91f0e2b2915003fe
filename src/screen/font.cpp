// screen/font.cpp - the game's 6x8 bitmap font from "font.dat" and text drawing with it.
#include "screen/font.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/items.h"
#include "core/texts.h"
#include "screen/screen.h"
#include "screen/textchannel.h"
#include "screen/textfont.h"
#include "screen/window.h"

int32_t fontGlyphs[129][9][7];
int fontErrorScreens = 0;

namespace {
constexpr int kFirstLoadedCode = 1;
constexpr int kLastLoadedCode = 126;
constexpr int kGlyphRows = 8;
constexpr int kGlyphColumns = 6;
constexpr int kLastCode = 128;

// The pack's glyphs by code - kFirstPackCode: rows, then columns, 0 or 1.
uint8_t packGlyphs[kLastPackCode - kFirstPackCode + 1][8][6];
bool packGlyphSet[kLastPackCode - kFirstPackCode + 1];

// The solid block the loading screen draws its bar with keeps its place in the text font.
constexpr int kTextFontBlock = 219;

int floorDiv(int a, int b) {
    int q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}
}  // namespace

void FontLoad() {
    ItemReader reader;
    if (!reader.open("font.dat") && errno == ENOENT) {
        // The game goes on with a blank font; say why the text is missing (anything in the
        // file's place but no file has been named already).
        std::fprintf(stderr, "font.dat: cannot be opened; game text will not show\n");
    }
    for (int code = kFirstLoadedCode; code <= kLastLoadedCode; ++code)
        for (int row = 1; row <= kGlyphRows; ++row)
            for (int column = 1; column <= kGlyphColumns; ++column)
                fontGlyphs[code][row][column] = reader.readNumberItem();
    reader.close();
}

bool loadPackFont(const std::string& fileName) {
    unloadPackFont();
    ItemReader reader;
    if (!reader.open(fileName)) {
        std::fprintf(stderr, "gloomfen: %s cannot be read; the pack's own letters will not show\n",
                     fileName.c_str());
        return false;
    }
    bool bad = false;
    for (int code = kFirstPackCode; code <= kLastPackCode; ++code) {
        const int g = code - kFirstPackCode;
        for (int row = 0; row < kGlyphRows; ++row)
            for (int column = 0; column < kGlyphColumns; ++column) {
                const int32_t v = reader.readNumberItem();
                if (v != 0 && v != 1) bad = true;
                packGlyphs[g][row][column] = v == 1 ? 1 : 0;
                if (v == 1) packGlyphSet[g] = true;
            }
        if (!packGlyphSet[g] || code == kTextFontBlock) continue;
        uint8_t rows[8];
        for (int row = 0; row < kGlyphRows; ++row) {
            rows[row] = 0;
            for (int column = 0; column < kGlyphColumns; ++column)
                if (packGlyphs[g][row][column]) rows[row] |= uint8_t(0x80 >> (column + 1));
        }
        setPackTextGlyph(uint8_t(code), rows);
    }
    reader.close();
    if (bad)
        std::fprintf(stderr, "gloomfen: %s holds cells other than 0 and 1; they are left clear\n",
                     fileName.c_str());
    return true;
}

void unloadPackFont() {
    std::memset(packGlyphs, 0, sizeof packGlyphs);
    std::memset(packGlyphSet, 0, sizeof packGlyphSet);
    clearPackTextGlyphs();
}

bool packGlyphDrawn(int code) {
    return code >= kFirstPackCode && code <= kLastPackCode && packGlyphSet[code - kFirstPackCode];
}

bool letterDrawn(unsigned char code) { return (code >= 32 && code < 127) || packGlyphDrawn(code); }

// The screen that blames a damaged font file: shown for every bad cell that is drawn.
static void fontErrorScreen() {
    ++fontErrorScreens;
    clearScreen();
    ::openScreen(platform::ScreenMode::FontError);
    beep();
    setTextColour(4);
    printText(gameText(Text::fontError1), true);
    printText(gameText(Text::fontError2), true);
    printText(gameText(Text::fontError3), true);
    printText("", true);
    printText(gameText(Text::fontError4), true);
    // The music is not serviced while this screen waits; the key is thrown away.
    waitKeySilently();
    // Back to the game screen, cleared and in the default palette: the game's own palette is not
    // set again.
    ::openScreen(platform::ScreenMode::Game);
}

void drawText(const std::string& text, int colour, int x, int y, int scale) {
    int s = scale < 1 ? 1 : (scale > 10 ? 10 : scale);
    const long long top = floorDiv(y, s);
    // The pixels the text sets, for the text channel (only while it notes texts).
    const bool noting = textNoted();
    std::vector<TextPoint> points;
    for (size_t i = 0; i < text.size(); ++i) {
        int code = static_cast<unsigned char>(text[i]);
        // Beyond the game font only a pack's letters draw.
        const bool fromPack = code > kLastCode;
        if (fromPack && !packGlyphDrawn(code)) continue;
        const long long left = static_cast<long long>(x) + 6LL * s * static_cast<long long>(i);
        for (int row = 1; row <= kGlyphRows; ++row) {
            const long long py = (top + row) * s;
            for (int column = 1; column <= kGlyphColumns; ++column) {
                int32_t v = fromPack ? packGlyphs[code - kFirstPackCode][row - 1][column - 1]
                                     : fontGlyphs[code][row][column];
                if (v == 0) continue;
                if (v != 1) {
                    // The bad cell itself draws nothing.
                    fontErrorScreen();
                    continue;
                }
                const long long px = left + static_cast<long long>(column - 1) * s;
                // Cells wholly off the screen are left out; drawBox clips the rest.
                if (px >= screenWidth || py >= screenHeight || px + s <= 0 || py + s <= 0) continue;
                drawBox(static_cast<int>(px), static_cast<int>(py), static_cast<int>(px + s - 1),
                        static_cast<int>(py + s - 1), colour, true);
                if (noting)
                    points.push_back({static_cast<int16_t>(px < 0 ? 0 : px),
                                      static_cast<int16_t>(py < 0 ? 0 : py)});
            }
        }
    }
    if (noting) {
        const long long width = 6LL * s * static_cast<long long>(text.size());
        noteText(text, x, y, static_cast<int>(std::min<long long>(width, 1 << 20)), 8 * s,
                 colour & 0xFF, std::move(points));
    }
}

void drawEntry(const std::string& text, int colour, int x, int y, bool chosen) {
    drawText(text, colour, x, y, 1);
    noteEntry(chosen);
}

std::string numText(int32_t n) { return std::to_string(n); }
