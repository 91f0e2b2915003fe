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
