// tools/autoplay_screen.h - what the autoplayer sees: which of the game's screens is up, read off the screen array.
#pragma once

#include <string>

// Whether text in the game font stands at (x, y) in colour at the scale (every set cell of every
// glyph painted in that colour, and the text not lost in a field of that one colour).
bool textShown(const std::string& text, int colour, int x, int y, int scale = 1);
// Whether a game window frame (the bevel drawFrame paints) stands with these corners.
bool frameShown(int x1, int y1, int x2, int y2);
// Whether any pixel of the box (corners included) is not colour 0.
bool anyInk(int x1, int y1, int x2, int y2);

enum class Screen {
    Map,  // nothing else recognised: the map view of the main loop
    Title,
    NameEntry,
    HelpQuestion,
    Script,
    BattleCommand,  // "A) Fight" and no target prompt
    BattleTarget,   // "Attack which enemy ?" waiting for a digit
    BattleMessage,  // blows, poison, a failed run, the win or an escape: any key
    Inventory,
    Menu,
    MenuMessage,  // "Game Saved!", the refusal to save, or the status sheet: any key
    QuitQuestion,
    Shop,
    ShopMessage,
    Inn,
    InnMessage,
    Defeat,
};
const char* screenName(Screen s);

struct Seen {
    Screen screen = Screen::Map;
    int selection = 0;  // title and game menu: the highlighted entry, 1..4 (0 when none is)
};
Seen recogniseScreen();
