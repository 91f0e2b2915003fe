// shell/random.cpp - the game's one random generator, uniform on [0, 1), the same on every machine.
// Placeholder: replaced by the real routines of this file.
#include "shell/random.h"
void seedRandom(uint32_t) {}
double randomUnit() { return 0.0; }
int rollDie(int n) { return static_cast<int>(n * randomUnit()) + 1; }
void overrideRandomSource(RandomSource) {}
