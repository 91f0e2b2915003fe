// tools/autoplay_screen.cpp - what the autoplayer sees: which of the game's screens is up, read off the screen array.
#include "autoplay_screen.h"

#include "character/shops.h"
#include "core/texts.h"
#include "screen/font.h"
#include "screen/screen.h"

namespace {

// Tells which game screen is up by comparing pixels with known words, frames and ink at fixed
// places. All reads go through pixel, which gives -1 outside the screen, a value that matches no
// colour and does not count as ink. recogniseScreen tries its landmarks in a fixed order and
// returns at the first match, so the order of the tests is part of the result. Nothing here
// changes the screen array.
int pixel(int x, int y) {
    if (x < 0 || y < 0 || x >= screenWidth || y >= screenHeight) return -1;
    return screenPixels[y * screenWidth + x];
}

// Division in C++ rounds towards zero; this rounds down. For -1 / 2 the quotient is 0 with a
// remainder and unlike signs, so the result becomes -1.
int floorDiv(int a, int b) {
    int q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// The highlighted one of entries drawn at x, from y0 on, dy apart, in the selected colour.
int highlighted(const Text* entries, int count, int x, int y0, int dy, int selectedColour) {
    // The result counts from 1, which leaves 0 to mean that no entry stands in the selected
    // colour.
    for (int i = 0; i < count; ++i)
        if (textShown(gameText(entries[i]), selectedColour, x, y0 + dy * i)) return i + 1;
    return 0;
}

}  // namespace

bool textShown(const std::string& text, int colour, int x, int y, int scale) {
    const int s = scale < 1 ? 1 : scale;
    // The top is snapped down to a whole multiple of the scale: at scale 2, y 50 and y 51 both
    // give 25, and the first glyph row is read at (25 + 1) * 2 = 52. The left edge is not snapped.
    // One pixel stands for each scaled cell.
    const int top = floorDiv(y, s);
    int set = 0, clearOther = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const int code = static_cast<unsigned char>(text[i]);
        // A skipped code still takes its six columns, because left is worked out from the index in
        // the text.
        if (code > 128) continue;
        const int left = x + 6 * s * int(i);
        for (int row = 1; row <= 8; ++row) {
            for (int column = 1; column <= 6; ++column) {
                const int px = left + (column - 1) * s, py = (top + row) * s;
                const int v = pixel(px, py);
                if (fontGlyphs[code][row][column] == 1) {
                    if (v != colour) return false;
                    ++set;
                } else if (v != colour) {
                    ++clearOther;
                }
            }
        }
    }
    // The first count refuses a text that has no set cells, such as an empty one. The second
    // refuses a solid area of the colour, where every set cell would match without any letters
    // being there.
    return set > 0 && clearOther > 0;
}

bool frameShown(int x1, int y1, int x2, int y2) {
    // The outer light ring and the dark one inside it, on all four sides.
    for (int x = x1; x <= x2; x += 3)
        if (pixel(x, y1) != 200 || pixel(x, y2) != 200) return false;
    // Sampling every third pixel can miss the far corner of a side: from 65 to 240 the last x read
    // is 239. The x2 column read here covers that corner.
    for (int y = y1; y <= y2; y += 3)
        if (pixel(x1, y) != 200 || pixel(x2, y) != 200) return false;
    // The dark ring is sampled along its top and bottom edges, starting one pixel inside the light
    // one.
    for (int x = x1 + 1; x <= x2 - 1; x += 3)
        if (pixel(x, y1 + 1) != 140 || pixel(x, y2 - 1) != 140) return false;
    return true;
}

bool anyInk(int x1, int y1, int x2, int y2) {
    // Both corners belong to the box, and a box whose end lies before its start holds no ink.
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (pixel(x, y) > 0) return true;
    return false;
}

const char* screenName(Screen s) {
    switch (s) {
        case Screen::Map: return "map";
        case Screen::Title: return "title";
        case Screen::NameEntry: return "name entry";
        case Screen::HelpQuestion: return "help question";
        case Screen::Script: return "script";
        case Screen::BattleCommand: return "battle command";
        case Screen::BattleTarget: return "battle target";
        case Screen::BattleMessage: return "battle message";
        case Screen::Inventory: return "inventory";
        case Screen::Menu: return "game menu";
        case Screen::MenuMessage: return "menu message";
        case Screen::QuitQuestion: return "quit question";
        case Screen::Shop: return "shop";
        case Screen::ShopMessage: return "shop message";
        case Screen::Inn: return "inn";
        case Screen::InnMessage: return "inn message";
        case Screen::Defeat: return "defeat";
    }
    return "?";
}

Seen recogniseScreen() {
    Seen seen;
    static const Text kTitleEntries[] = {Text::titleNewGame, Text::titleLoadGame, Text::titleHelp,
                                         Text::titleQuit};
    static const Text kMenuEntries[] = {Text::menuInventory, Text::menuStatus, Text::menuSave,
                                        Text::menuQuit};

    if (textShown(gameText(Text::defeatTitle), 4, 20, 50, 2)) {
        seen.screen = Screen::Defeat;
        return seen;
    }
    if (textShown(gameText(Text::namePrompt), 14, 20, 10)) {
        seen.screen = Screen::NameEntry;
        return seen;
    }
    if (textShown(gameText(Text::helpQuestion), 14, 20, 50)) {
        seen.screen = Screen::HelpQuestion;
        return seen;
    }
    // The title line is a literal, not a gameText entry, so this test does not depend on the
    // loaded words.
    if (frameShown(65, 70, 240, 160) && textShown("Hollow Realm Tale III.", 2, 85, 50)) {
        seen.screen = Screen::Title;
        // The entries stand at y 80, 100, 120 and 140; Load Game in colour 239 at y 100 gives 2.
        seen.selection = highlighted(kTitleEntries, 4, 110, 80, 20, 239);
        return seen;
    }
    if (textShown(gameText(Text::inventoryPotions), 9, 20, 5)) {
        seen.screen = Screen::Inventory;
        return seen;
    }
    // Three different messages share one result, and onMenuMessage reads the words again to tell a
    // finished save from a refused one.
    if (textShown(gameText(Text::statusTitle), 9, 20, 5) ||
        textShown(gameText(Text::saveDone), 15, 130, 60) ||
        textShown(gameText(Text::saveOutside), 15, 56, 60)) {
        seen.screen = Screen::MenuMessage;
        return seen;
    }
    if (textShown(gameText(Text::quitQuestion), 14, 110, 40)) {
        seen.screen = Screen::QuitQuestion;
        return seen;
    }
    // The first entry is looked for in both colours, since it is in 9 when selected and in 15
    // otherwise. Without the second test the menu would be missed once the selection moves down.
    if (frameShown(240, 130, 315, 185) &&
        (textShown(gameText(Text::menuInventory), 9, 250, 140) ||
         textShown(gameText(Text::menuInventory), 15, 250, 140))) {
        seen.screen = Screen::Menu;
        seen.selection = highlighted(kMenuEntries, 4, 250, 140, 10, 9);
        return seen;
    }
    // The approach line marks the battle as a whole, and the parts below tell its stages apart.
    // Messages are tested before the target prompt, so onBattle answers with Enter rather than a
    // digit while one is up.
    if (textShown(gameText(Text::battleApproaches), 4, 10, 10)) {
        if (textShown(gameText(Text::battleWon), 2, 95, 140) ||
            textShown(gameText(Text::battleRanAway), 14, 95, 140) ||
            textShown(gameText(Text::battleRunFailed), 14, 95, 140) ||
            textShown(gameText(Text::battlePoisoned), 12, 15, 165) || anyInk(15, 125, 160, 172)) {
            seen.screen = Screen::BattleMessage;
        } else if (textShown(gameText(Text::battleTarget), 14, 165, 75)) {
            seen.screen = Screen::BattleTarget;
        } else {
            seen.screen = Screen::BattleCommand;
        }
        return seen;
    }
    // The shop and the inn have the same frame, so a line of their own text has to tell them
    // apart. Ink in the strip below then means that a message is waiting.
    if (frameShown(40, 20, 260, 190) && textShown(gameText(Text::shopNothing), 15, 43, 72)) {
        seen.screen = anyInk(43, 92, 255, 100) ? Screen::ShopMessage : Screen::Shop;
        return seen;
    }
    if (frameShown(40, 20, 260, 190) && textShown(gameText(kInn.title), 2, 43, 30)) {
        seen.screen = anyInk(43, 90, 255, 98) ? Screen::InnMessage : Screen::Inn;
        return seen;
    }
    // Only the frame is checked here, as no fixed words are looked for in a script.
    if (frameShown(38, 28, 282, 140)) {
        seen.screen = Screen::Script;
        return seen;
    }
    // Map is also the answer for a screen that matched nothing; decide notices that case when
    // waits stop moving the retrace count.
    return seen;
}
