// tests/support/screen_text.cpp - the game's font, and whether a text stands on a screen or in a shot in its colour.
#include "screen_text.h"

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

#include "screen/font.h"
#include "screen/screen.h"

namespace support {

// Remembers the current folder and enters the data folder before FontLoad, then goes back. When
// the current path does not fit the buffer or the data folder cannot be entered, it returns false
// before any font is loaded.
bool loadGameFont() {
    char here[4096];
    if (!getcwd(here, sizeof here) || chdir(GLOOMFEN_SOURCE_DIR "/data") != 0) return false;
    FontLoad();
    return chdir(here) == 0;
}

namespace {

// Draws the text alone on the cleared screen and keeps a copy of it.
void drawAlone(std::vector<uint8_t>& drawn, const std::string& text, int colour, int x, int y,
               int scale) {
    // The drawing goes into the game's own screen buffer and wipes it, so a caller checking what a
    // routine drew has to pass a copy taken beforehand.
    std::memset(screenPixels, 0, sizeof screenPixels);
    screenWidth = kScreenWidth;
    screenHeight = kScreenHeight;
    drawText(text, colour, x, y, scale);
    drawn.assign(screenPixels, screenPixels + kScreenWidth * kScreenHeight);
}

// The line check over any screen: matches(i, want) says whether pixel i shows palette index want.
::testing::AssertionResult lineCheck(const std::string& text, int colour, int x, int y, int scale,
                                     int from, int to,
                                     const std::function<bool(int, uint8_t)>& matches,
                                     const std::function<std::string(int)>& found) {
    std::vector<uint8_t> drawn;
    drawAlone(drawn, text, colour, x, y, scale);
    // Counts the text's nonzero pixels between the two columns. Text drawn in colour 0 leaves this
    // at 0, just like an empty text.
    int lit = 0;
    for (int row = 0; row < kScreenHeight; ++row) {
        bool inLine = false;
        // Column `to` is included, so a full row is 0 to 319. Rows where the text sets nothing in
        // this range are skipped, whatever the screen holds there.
        for (int col = from; col <= to; ++col) inLine |= drawn[row * kScreenWidth + col] != 0;
        if (!inLine) continue;
        for (int col = from; col <= to; ++col) {
            const int i = row * kScreenWidth + col;
            lit += drawn[i] != 0;
            // Background pixels are compared too: a stray pixel beside or between the letters
            // fails the check.
            if (!matches(i, drawn[i]))
                return ::testing::AssertionFailure()
                       << "\"" << text << "\" at (" << x << "," << y << "): pixel (" << col << ","
                       << row << ") is " << found(i) << ", not " << int(drawn[i]);
        }
    }
    // Without this, a text that draws nothing would pass, as every row was skipped.
    if (lit == 0)
        return ::testing::AssertionFailure() << "the font draws nothing for \"" << text << "\"";
    return ::testing::AssertionSuccess();
}

}  // namespace

::testing::AssertionResult showsLine(const uint8_t* screen, const std::string& text, int colour,
                                     int x, int y, int scale, int from, int to) {
    return lineCheck(
        text, colour, x, y, scale, from, to, [&](int i, uint8_t want) { return screen[i] == want; },
        [&](int i) { return std::to_string(int(screen[i])); });
}

::testing::AssertionResult showsLineInShot(const std::vector<uint8_t>& rgb, const std::string& text,
                                           int colour, int x, int y, int scale, int from, int to) {
    return lineCheck(
        text, colour, x, y, scale, from, to,
        [&](int i, uint8_t want) {
            // Palette parts are scaled by 4 to match the shot's bytes, so 63 becomes 252. The
            // palette must still be the one the shot was taken with.
            const platform::Rgb6& c = screenPalette[want];
            const uint8_t* got = &rgb[size_t(i) * 3];
            return got[0] == c.r * 4 && got[1] == c.g * 4 && got[2] == c.b * 4;
        },
        [&](int i) {
            const uint8_t* got = &rgb[size_t(i) * 3];
            return "rgb(" + std::to_string(got[0]) + "," + std::to_string(got[1]) + "," +
                   std::to_string(got[2]) + ")";
        });
}

// Draws the text in 255 as a marker and compares the screen with `colour` only at the marked
// pixels, so colour 0 can be checked as well.
bool showsText(const uint8_t* screen, const std::string& text, int colour, int x, int y) {
    std::vector<uint8_t> drawn;
    drawAlone(drawn, text, 255, x, y, 1);
    bool any = false, all = true;
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
        if (drawn[i] != 255) continue;
        any = true;
        if (screen[i] != colour) all = false;
    }
    return any && all;
}

bool findTextInShot(const std::vector<uint8_t>& rgb, const std::string& text, int colour, int& x,
                    int& y) {
    // The search below indexes rgb without further checks, so a buffer of any other size is turned
    // away here.
    if (rgb.size() != size_t(kScreenWidth) * kScreenHeight * 3) return false;
    std::vector<uint8_t> drawn;
    drawAlone(drawn, text, 255, 0, 0, 1);
    std::vector<std::pair<int, int>> lit;  // the pixels it sets when drawn at (0, 0)
    int width = 0, height = 0;
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
        if (drawn[i] != 255) continue;
        lit.push_back({i % kScreenWidth, i / kScreenWidth});
        // Measured from column 0, not from the first lit pixel, so the place found is the drawing
        // position. With lit columns 1 to 6 the width is 7, and left runs from 0 to 313.
        width = std::max(width, i % kScreenWidth + 1);
        height = std::max(height, i / kScreenWidth + 1);
    }
    // An empty list would match at (0, 0) at once.
    if (lit.empty()) return false;
    const platform::Rgb6& c = screenPalette[colour & 0xFF];
    const uint8_t want[3] = {uint8_t(c.r * 4), uint8_t(c.g * 4), uint8_t(c.b * 4)};
    for (int top = 0; top + height <= kScreenHeight; ++top) {
        for (int left = 0; left + width <= kScreenWidth; ++left) {
            bool all = true;
            // Only the text's own pixels are compared, so a solid area of that colour also counts
            // as a match.
            for (auto [px, py] : lit) {
                const uint8_t* got =
                    &rgb[(size_t(top + py) * kScreenWidth + size_t(left + px)) * 3];
                if (std::memcmp(got, want, 3) != 0) {
                    all = false;
                    break;
                }
            }
            if (all) {
                x = left;
                y = top;
                return true;
            }
        }
    }
    return false;
}

bool readPng(const std::string& path, std::vector<uint8_t>& rgb, int& width, int& height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // The format has to be set before PNG_IMAGE_SIZE, which depends on it: three bytes a pixel,
    // 192000 for a 320x200 shot.
    image.format = PNG_FORMAT_RGB;
    width = int(image.width);
    height = int(image.height);
    rgb.assign(PNG_IMAGE_SIZE(image), 0);
    // Row stride 0 packs the rows without gaps, so pixel i starts at byte i * 3, as the shot
    // checks expect.
    return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
}

bool readShot(const std::string& path, std::vector<uint8_t>& rgb) {
    int width = 0, height = 0;
    // A readable PNG of another size still leaves its pixels in rgb when this returns false.
    return readPng(path, rgb, width, height) && width == kScreenWidth && height == kScreenHeight;
}

}  // namespace support
