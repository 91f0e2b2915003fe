// shell/wiring.h - the world's calls wired to the game's battles, shops, inn, scenes and scripts.
#pragma once

#include "world/hooks.h"

// The game's own routines, for a test that replaces only some of them.
WorldHooks gameWorldHooks();
// Puts the game's own routines in force; the shell does so before the loading screen.
void installGameWorldHooks();
