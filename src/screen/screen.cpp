// screen/screen.cpp - the screen array, its palette, drawing operations and the keyboard, game side.
#include "screen/screen.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/texts.h"
#include "platform/game_keys.h"
#include "screen/textchannel.h"
#include "screen/textfont.h"

uint8_t screenPixels[640 * 350];
int screenWidth = kScreenWidth;
int screenHeight = kScreenHeight;
platform::Rgb6 screenPalette[256];

const std::string kKeyUp = std::string("\xff") + char(kScanUp),
                  kKeyDown = std::string("\xff") + char(kScanDown),
                  kKeyLeft = std::string("\xff") + char(kScanLeft),
                  kKeyRight = std::string("\xff") + char(kScanRight);

namespace {

// The text grid of the current mode and the cursor on it (row and column from 1).
int textRows = 25;
int textColumns = 40;
int textCellHeight = 8;
int glyphTop = 0;  // first pixel row of a glyph inside its cell
int cursorRow = 1;
int cursorColumn = 1;
int textForeground = 7;
int textBackground = 0;

void fillRow(uint8_t* row, int count, uint8_t colour) { std::memset(row, colour, size_t(count)); }

// One character cell of the text grid in both text colours.
void drawTextCell(int row, int column, uint8_t code) {
    if (row < 1 || row > textRows || column < 1 || column > textColumns) return;
    const uint8_t* glyph = textGlyph(code);
    const int x0 = (column - 1) * 8;
    const int y0 = (row - 1) * textCellHeight;
    const uint8_t fg = uint8_t(textForeground), bg = uint8_t(textBackground);
    platform::screenChanged();
    for (int y = 0; y < textCellHeight; ++y) {
        uint8_t* out = screenPixels + size_t(y0 + y) * size_t(screenWidth) + size_t(x0);
        const int glyphRow = y - glyphTop;
        const uint8_t bits = (glyphRow >= 0 && glyphRow < 8) ? glyph[glyphRow] : 0;
        for (int x = 0; x < 8; ++x) out[x] = (bits & (0x80 >> x)) ? fg : bg;
    }
}

// A line end on the last row moves the whole text area up one row and blanks the last row.
void scrollTextUp() {
    const size_t rowBytes = size_t(textCellHeight) * size_t(screenWidth);
    const size_t areaBytes = size_t(textRows) * rowBytes;
    platform::screenChanged();
    std::memmove(screenPixels, screenPixels + rowBytes, areaBytes - rowBytes);
    std::memset(screenPixels + areaBytes - rowBytes, 0, rowBytes);
    shiftScreenText(-textCellHeight);
}

void newLine() {
    cursorColumn = 1;
    if (cursorRow >= textRows) {
        scrollTextUp();
        cursorRow = textRows;
    } else {
        ++cursorRow;
    }
}

// Tells the text channel of a run of characters just printed on one row of the grid, from column on.
void noteGridText(const std::string& run, int row, int column) {
    if (run.empty() || !textNoted()) return;
    std::vector<TextPoint> points;
    const int x0 = (column - 1) * 8, y0 = (row - 1) * textCellHeight;
    for (size_t i = 0; i < run.size(); ++i) {
        const uint8_t* glyph = textGlyph(uint8_t(run[i]));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (glyph[y] & (0x80 >> x))
                    points.push_back({int16_t(x0 + int(i) * 8 + x), int16_t(y0 + glyphTop + y)});
    }
    noteText(run, x0, y0, int(run.size()) * 8, textCellHeight, textForeground, std::move(points));
}

void putTextChar(uint8_t code) {
    if (cursorColumn > textColumns) newLine();
    drawTextCell(cursorRow, cursorColumn, code);
    ++cursorColumn;
}

}  // namespace

void setDefaultPalette() {
    // The sixteen text colours, then sixteen greys, then nine rings of 24 hues (three intensities,
    // each at three saturations), then eight blacks: the palette a VGA card starts its 256-colour
    // mode with.
    static const uint8_t kText[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                         {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                         {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                         {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    static const uint8_t kGreys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    static const uint8_t kLevels[9][5] = {
        {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
        {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
        {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
    int index = 0;
    for (const auto& c : kText) screenPalette[index++] = {c[0], c[1], c[2]};
    for (uint8_t g : kGreys) screenPalette[index++] = {g, g, g};
    for (const auto& L : kLevels) {
        // Around the ring from blue through magenta, red, yellow, green and cyan back to blue.
        for (int k = 0; k < 24; ++k) {
            uint8_t r, g, b;
            if (k < 5) {
                r = L[k];
                g = L[0];
                b = L[4];
            } else if (k < 8) {
                r = L[4];
                g = L[0];
                b = L[8 - k];
            } else if (k < 13) {
                r = L[4];
                g = L[k - 8];
                b = L[0];
            } else if (k < 16) {
                r = L[16 - k];
                g = L[4];
                b = L[0];
            } else if (k < 21) {
                r = L[0];
                g = L[4];
                b = L[k - 16];
            } else {
                r = L[0];
                g = L[24 - k];
                b = L[4];
            }
            screenPalette[index++] = {r, g, b};
        }
    }
    while (index < 256) screenPalette[index++] = {0, 0, 0};
    platform::screenChanged();
}

void openScreen(platform::ScreenMode mode) {
    if (mode == platform::ScreenMode::FontError) {
        screenWidth = 640;
        screenHeight = 350;
        textColumns = 80;
        textRows = 25;
        textCellHeight = 14;
        glyphTop = 3;
    } else {
        screenWidth = kScreenWidth;
        screenHeight = kScreenHeight;
        textColumns = 40;
        textRows = 25;
        textCellHeight = 8;
        glyphTop = 0;
    }
    std::memset(screenPixels, 0, sizeof screenPixels);
    forgetScreenText();
    setDefaultPalette();  // which also marks the screen drawn
    cursorRow = 1;
    cursorColumn = 1;
    platform::openDisplay(mode);
    platform::present(screenPixels, screenWidth, screenHeight, screenPalette);
}

void clearScreen() {
    std::memset(screenPixels, 0, size_t(screenWidth) * size_t(screenHeight));
    forgetScreenText();
    platform::screenChanged();
    cursorRow = 1;
    cursorColumn = 1;
}

void drawBox(int x1, int y1, int x2, int y2, int colour, bool filled) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const uint8_t c = uint8_t(colour);
    markScreenChanged();
    // The visible part of the rectangle.
    const int left = std::max(x1, 0), right = std::min(x2, screenWidth - 1);
    const int top = std::max(y1, 0), bottom = std::min(y2, screenHeight - 1);
    if (left > right || top > bottom) return;
    platform::screenChanged();
    const int width = right - left + 1;
    auto row = [](int y) { return screenPixels + size_t(y) * size_t(screenWidth); };
    if (filled) {
        for (int y = top; y <= bottom; ++y) fillRow(row(y) + left, width, c);
        return;
    }
    if (y1 == top) fillRow(row(y1) + left, width, c);
    if (y2 == bottom) fillRow(row(y2) + left, width, c);
    for (int y = top; y <= bottom; ++y) {
        if (x1 == left) row(y)[x1] = c;
        if (x2 == right) row(y)[x2] = c;
    }
}

namespace {

// Row operations eight pixels at a time (the tiles are 20 wide: two words and four bytes).
inline uint64_t load8(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}
inline void store8(uint8_t* p, uint64_t v) { std::memcpy(p, &v, 8); }

// 0xFF in every byte of p that is not 0, 0x00 in the others.
inline uint64_t nonZeroBytes(uint64_t p) {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    const uint64_t high = (((p & kLow7) + kLow7) | p) & ~kLow7;
    return (high >> 7) * 0xFF;
}

template <DrawMode mode>
inline void drawRow(uint8_t* dst, const uint8_t* src, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const uint64_t p = load8(src + i);
        if (mode == drawOpaque) {
            store8(dst + i, p);
        } else if (mode == drawAnd) {
            store8(dst + i, load8(dst + i) & p);
        } else if (mode == drawOr) {
            store8(dst + i, load8(dst + i) | p);
        } else {
            const uint64_t keep = nonZeroBytes(p);
            store8(dst + i, (p & keep) | (load8(dst + i) & ~keep));
        }
    }
    if (i + 4 <= n) {
        uint32_t p, d;
        std::memcpy(&p, src + i, 4);
        std::memcpy(&d, dst + i, 4);
        if (mode == drawOpaque)
            d = p;
        else if (mode == drawAnd)
            d &= p;
        else if (mode == drawOr)
            d |= p;
        else {
            const uint32_t keep = uint32_t(nonZeroBytes(p));
            d = (p & keep) | (d & ~keep);
        }
        std::memcpy(dst + i, &d, 4);
        i += 4;
    }
    for (; i < n; ++i) {
        if (mode == drawOpaque)
            dst[i] = src[i];
        else if (mode == drawAnd)
            dst[i] &= src[i];
        else if (mode == drawOr)
            dst[i] |= src[i];
        else if (src[i])
            dst[i] = src[i];
    }
}

template <DrawMode mode>
void drawRows(uint8_t* dst, const uint8_t* src, int span, int rows, int srcStride, int dstStride) {
    for (int r = 0; r < rows; ++r, src += srcStride, dst += dstStride)
        drawRow<mode>(dst, src, span);
}

}  // namespace

void drawImage(int x, int y, const uint8_t* image, DrawMode mode) {
    const int width = (image[0] | (image[1] << 8)) >> 3;
    const int height = image[2] | (image[3] << 8);
    if (width <= 0 || height <= 0) return;
    markScreenChanged();
    // Clip once; the row loops touch only the visible span of each row.
    const int skipLeft = x < 0 ? -x : 0;
    const int skipTop = y < 0 ? -y : 0;
    const int spanRight = std::min(width, screenWidth - x);
    const int spanBottom = std::min(height, screenHeight - y);
    const int span = spanRight - skipLeft;
    const int rows = spanBottom - skipTop;
    if (span <= 0 || rows <= 0) return;
    platform::screenChanged();
    const uint8_t* src = image + 4 + size_t(skipTop) * size_t(width) + size_t(skipLeft);
    uint8_t* dst = screenPixels + size_t(y + skipTop) * size_t(screenWidth) + size_t(x + skipLeft);
    switch (mode) {
        case drawOpaque: drawRows<drawOpaque>(dst, src, span, rows, width, screenWidth); break;
        case drawAnd: drawRows<drawAnd>(dst, src, span, rows, width, screenWidth); break;
        case drawOr: drawRows<drawOr>(dst, src, span, rows, width, screenWidth); break;
        case drawTransparent:
            drawRows<drawTransparent>(dst, src, span, rows, width, screenWidth);
            break;
    }
}

void setPaletteEntry(int index, int red, int green, int blue) {
    screenPalette[index & 0xFF] = {uint8_t(red & 63), uint8_t(green & 63), uint8_t(blue & 63)};
    platform::screenChanged();
}

void setTextColour(int foreground, int background) {
    textForeground = foreground & 0xFF;
    if (background >= 0) textBackground = background & 0xFF;
}

void setTextCursor(int row, int column) {
    cursorRow = std::clamp(row, 1, textRows);
    cursorColumn = std::clamp(column, 1, textColumns);
}

int textCursorRow() { return cursorRow; }
int textCursorColumn() { return cursorColumn; }

void printText(const std::string& text, bool endLine) {
    // The text channel hears each row's part of the text once it is printed.
    std::string run;
    int runRow = cursorRow, runColumn = cursorColumn;
    for (char ch : text) {
        if (cursorColumn > textColumns) {
            noteGridText(run, runRow, runColumn);
            run.clear();
            newLine();
            runRow = cursorRow;
            runColumn = cursorColumn;
        }
        putTextChar(uint8_t(ch));
        run += ch;
    }
    noteGridText(run, runRow, runColumn);
    if (endLine) newLine();
}

std::string readLine(bool (*accept)(char)) {
    std::string line;
    const int room = textColumns - cursorColumn + 1;  // the line stays on the cursor's row
    for (;;) {
        const std::string key = nextTypedKey();
        if (key.size() != 1) continue;  // nothing typed, or an extended key
        const char ch = key[0];
        if (ch == 13) break;
        if (ch == 8) {
            if (line.empty()) continue;
            const char removed = line.back();
            line.pop_back();
            --cursorColumn;
            drawTextCell(cursorRow, cursorColumn, ' ');
            sayWords({gameText(Text::sayDeleted, {std::string(1, removed)})});
            continue;
        }
        if (uint8_t(ch) < 32 || ch == 127) continue;  // Escape, Tab and other controls
        if (accept && !accept(ch)) continue;
        if (int(line.size()) >= room) continue;
        line += ch;
        putTextChar(uint8_t(ch));
        noteGridText(std::string(1, ch), cursorRow, cursorColumn - 1);
    }
    newLine();
    return line;
}

std::string nextMapKey() {
    // The game is about to wait for the player: what the screen now shows is told first.
    settleScreenText();
    platform::pumpEvents();
    std::string key;
    if (platform::popTypedKey(key)) return key;
    platform::idle();
    return "";
}

std::string nextTypedKey() {
    const std::string key = nextMapKey();
    // While the words are told, the repeat key and Tab say the screen again and are not typed.
    const bool repeat =
        key == platform::gameKeyInfo(platform::GameKey::Repeat).typed || key == "\t";
    if (repeat && textChannelOn()) {
        sayScreenAgain();
        return "";
    }
    return key;
}

bool keyHeld(int scanCode) { return platform::isHeld(scanCode); }

void waitRetrace() {
    markScreenChanged();  // the map view draws straight into the array
    platform::present(screenPixels, screenWidth, screenHeight, screenPalette);
    platform::waitForNextRetrace();
}

void beep() { platform::beep(); }
