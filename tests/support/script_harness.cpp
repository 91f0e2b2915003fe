// tests/support/script_harness.cpp - typed keys fed to the script screens, and their texts read back.
#include "script_harness.h"

#include <cstdlib>
#include <cstring>

#include "core/gamestate.h"
#include "screen/font.h"
#include "screen/screen.h"
#include "script/script.h"

// Runs a script screen on prepared keys and reads back what it drew. runWithKeys makes feedKey the
// key source and points activeFeed at the caller's feed; feedKey saves the screen and GameState
// before handing over each key. When the keys are used up it throws OutOfKeys through the routine
// to end it. textAt decodes only glyphs made by loadReadableFont, so that font must be in place
// before the text is drawn.
const std::string kUp = std::string("\xff") + "H", kDown = std::string("\xff") + "P", kEnter = "\r",
                  kSpace = " ", kEscape = "\x1b";

void loadReadableFont() {
    std::memset(fontGlyphs, 0, sizeof fontGlyphs);
    for (int code = 1; code <= 126; ++code) {
        for (int bit = 0; bit < 7; ++bit) {
            // Bits 0 to 5 go to row 1, columns 1 to 6, and bit 6 to row 2, column 1. 'A' (65) sets
            // bits 0 and 6, so the first cell of each row.
            const int row = bit < 6 ? 1 : 2, column = bit < 6 ? bit + 1 : 1;
            fontGlyphs[code][row][column] = (code >> bit) & 1;
        }
        for (int column = 1; column <= 6; ++column) fontGlyphs[code][8][column] = 1;
    }
}

namespace {

std::vector<uint8_t> currentScreen() {
    return std::vector<uint8_t>(screenPixels, screenPixels + 320 * 200);
}

int at(const std::vector<uint8_t>& screen, int x, int y) {
    // Pixels outside count as unset, which ends textAt's loop at the screen's edge.
    if (x < 0 || x >= 320 || y < 0 || y >= 200) return 0;
    return screen[size_t(y) * 320 + size_t(x)];
}

KeyFeed* activeFeed = nullptr;

struct OutOfKeys {};

std::string feedKey() {
    KeyFeed& feed = *activeFeed;
    ++feed.polls;
    // Tested before the empty polls, so the first poll after the last key already stops the
    // routine.
    if (feed.taken >= feed.keys.size()) {
        feed.ranOut = true;
        throw OutOfKeys();
    }
    // With emptyPolls 2, polls 1 and 2 return "" and poll 3 hands out the key and restarts the
    // count.
    if (feed.polls <= feed.emptyPolls) return "";
    feed.polls = 0;
    // Runs before the copies are taken, so whatever it changes shows in them.
    if (feed.onKey) feed.onKey(feed.taken);
    feed.screenAtKey.push_back(currentScreen());
    feed.stateAtKey.push_back(GameState);
    return feed.keys[feed.taken++];
}

}  // namespace

ScreenText textAt(const std::vector<uint8_t>& screen, int x, int y) {
    // Scale 1 puts glyph row r at pixel row y + r.
    ScreenText found;
    for (int i = 0;; ++i) {
        const int left = x + 6 * i;
        const int colour = at(screen, left, y + 8);
        bool marked = colour != 0;
        // A cell counts only when all six marker pixels share one colour; the first that does not
        // ends the text.
        for (int k = 1; k < 6 && marked; ++k) marked = at(screen, left + k, y + 8) == colour;
        if (!marked) break;
        if (found.colour == -1) found.colour = colour;
        if (colour != found.colour) found.colour = -2;  // mixed colours: never what a test wants
        int code = 0;
        for (int bit = 0; bit < 7; ++bit) {
            const int px = bit < 6 ? left + bit : left, py = bit < 6 ? y + 1 : y + 2;
            if (at(screen, px, py) == colour) code |= 1 << bit;
        }
        found.text += char(code);
    }
    return found;
}

ScreenText textAt(int x, int y) { return textAt(currentScreen(), x, y); }

bool screenIsBlack(const std::vector<uint8_t>& screen) {
    for (uint8_t p : screen)
        if (p != 0) return false;
    return true;
}

bool screenIsBlack() { return screenIsBlack(currentScreen()); }

bool runWithKeys(KeyFeed& feed, void (*routine)()) {
    activeFeed = &feed;
    overrideScriptKeys(feedKey);
    try {
        routine();
    } catch (const OutOfKeys&) {
    }
    // Puts the key source back before activeFeed is cleared, as feedKey dereferences it.
    overrideScriptKeys(nullptr);
    activeFeed = nullptr;
    return !feed.ranOut;
}

std::string fixtureFolder() { return std::string(GLOOMFEN_TEST_DIR) + "/fixtures"; }

std::string freshFolder() {
    const std::string folder = support::makeScratchFolder("script");
    if (folder.empty()) std::abort();
    return folder;
}
