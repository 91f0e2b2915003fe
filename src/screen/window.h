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

// A choice among a few keys: capital letters, each taken in either case, and Escape ("\x1b").
// waitChoice polls the source until one of them comes and returns its place in keys. The music is
// pumped before every poll (as waitKeyWithMusic does), after every poll that brought none of them,
// or not at all, as the screen asks; accepts, when given, may still turn a key down (a potion the
// player has none of), which then counts as none of them.
enum class ChoiceMusic { beforePoll, afterMiss, none };
struct Choice {
    const char* keys;
    ChoiceMusic music;
    KeySource source = nextTypedKey;
    bool (*accepts)(int choice) = nullptr;
};
int waitChoice(const Choice& choice);
// The place of a typed key in keys, a letter in either case; -1 for any other key. For "YN", Enter
// is Y and Escape is N.
int choiceForKey(const char* keys, const std::string& key);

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
