// screen/font.cpp - the game's 6x8 bitmap font from "font.dat" and text drawing with it.
#include "screen/font.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "core/items.h"
#include "screen/screen.h"
#include "screen/textchannel.h"
#include "screen/window.h"

int32_t fontGlyphs[129][9][7];
int fontErrorScreens = 0;

namespace {
constexpr int kFirstLoadedCode = 1;
constexpr int kLastLoadedCode = 126;
constexpr int kGlyphRows = 8;
constexpr int kGlyphColumns = 6;
constexpr int kLastCode = 128;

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

// The screen that blames a damaged font file: shown for every bad cell that is drawn.
static void fontErrorScreen() {
    ++fontErrorScreens;
    clearScreen();
    ::openScreen(platform::ScreenMode::FontError);
    beep();
    setTextColour(4);
    printText("Error in FONTDATA.DAT", true);
    printText("This could be the result of unauthorized tampering with the file.", true);
    printText("To fix: edit FONTDATA.DAT; make sure only 1's, 0's, and commas are there.", true);
    printText("", true);
    printText("Program will now continue, but may exhibit erratic behavior...", true);
    // The music is not serviced while this screen waits; the key is thrown away.
    waitKeySilently();
    // Back to the game screen, cleared and in the default palette: the game's own palette is not
    // set again.
    ::openScreen(platform::ScreenMode::Game);
}

void drawText(const std::string& text, int colour, int x, int y, int scale) {
    int s = scale < 1 ? 1 : (scale > 10 ? 10 : scale);
    const long long top = floorDiv(y, s);
    // The pixels the text sets, for the text channel (only while someone listens to it).
    const bool noting = textChannelOn();
    std::vector<TextPoint> points;
    for (size_t i = 0; i < text.size(); ++i) {
        int code = static_cast<unsigned char>(text[i]);
        if (code > kLastCode) continue;
        const long long left = static_cast<long long>(x) + 6LL * s * static_cast<long long>(i);
        for (int row = 1; row <= kGlyphRows; ++row) {
            const long long py = (top + row) * s;
            for (int column = 1; column <= kGlyphColumns; ++column) {
                int32_t v = fontGlyphs[code][row][column];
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
