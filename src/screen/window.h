// screen/window.h - the game's window frame and the waits for a typed key.
#pragma once

#include <string>

#include "screen/screen.h"

void drawFrame(int x1, int y1, int x2, int y2);

// Where a wait takes its keys from: "" when no key is waiting. The keyboard is nextTypedKey.
using KeySource = std::string (*)();

// The two waits every screen uses: each polls the source until it gives a key and returns it.
// With the music, the music is pumped before every poll (windows, answer pages); silently, the
// wait leaves it to the source (the loading screen, the font error, pages without answers and the
// game menu leave it alone; the title's source pumps it after each poll).
std::string waitKeyWithMusic(KeySource source = nextTypedKey);
std::string waitKeySilently(KeySource source = nextTypedKey);

// A menu of entries 1..count, drawn by draw(selection) before every key: Down and Up move the
// selection round the entries (past the last comes the first), Enter chooses it. With
// escapeLeaves, Escape leaves the menu. Keys come through waitKeySilently(source); afterKey, when
// given, runs once each key has moved the selection.
struct Menu {
    int count;
    void (*draw)(int selection);
    KeySource source = nextTypedKey;
    bool escapeLeaves = false;
    void (*afterKey)() = nullptr;
};
// The entry chosen, or 0 when Escape left the menu.
int runMenu(const Menu& menu, int selection);
// The selection after a key: Down and Up move it round 1..count; every other key leaves it.
int menuSelectionAfter(int count, int selection, const std::string& key);
