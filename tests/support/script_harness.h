// tests/support/script_harness.h - typed keys fed to the script screens, and their texts read back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/gamestate.h"
#include "scratch_files.h"

// A fixture font in which every character of codes 1..126 has a distinct pattern: row 1 and the
// first cell of row 2 spell its code in binary, and row 8 is always set, marking where a
// character stands (so blanks are seen too). Screen texts can then be read back exactly.
void loadReadableFont();

// A text drawn at scale 1 at (x, y), read back from the screen (or a saved copy of it).
struct ScreenText {
    std::string text;
    int colour = -1;  // the colour of its cells; -1 when nothing is drawn there
};
ScreenText textAt(int x, int y);
ScreenText textAt(const std::vector<uint8_t>& screen, int x, int y);

// Whether every pixel of the 320x200 screen is colour 0.
bool screenIsBlack(const std::vector<uint8_t>& screen);
bool screenIsBlack();

// Typed keys for the script screens. Each key is handed out after `emptyPolls` empty polls, and
// the screen is saved at the moment it is taken, so a test sees what the player saw when typing.
// A routine that asks for more keys than were given is stopped (the run reports it).
struct KeyFeed {
    std::vector<std::string> keys;
    int emptyPolls = 0;

    size_t taken = 0;
    int polls = 0;
    bool ranOut = false;
    std::vector<std::vector<uint8_t>> screenAtKey;  // one copy per key taken
    std::vector<GameStateRecord> stateAtKey;        // GameState when each key was taken
    void (*onKey)(size_t index) = nullptr;          // runs just before key `index` is handed out
};

// Runs routine with the feed's keys in place of the keyboard; false when it wanted more keys.
bool runWithKeys(KeyFeed& feed, void (*routine)());

// Enters a folder for the length of a test and comes back; files written whole.
using support::InFolder;
using support::writeFile;
std::string fixtureFolder();
// A fresh empty folder under the system's temporary folder.
std::string freshFolder();

extern const std::string kUp, kDown, kEnter, kSpace, kEscape;
