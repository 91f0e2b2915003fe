// core/random.h - the game's one random generator, uniform on [0, 1), the same on every machine.
#pragma once

#include <cstdint>

// The generator is a splitmix64 sequence: its own arithmetic on 64-bit integers, so a seed gives
// the same rolls with every compiler and library.
void seedRandom(uint32_t seed);
double randomUnit();  // a fresh u in [0, 1): the top 53 bits of the next value
int rollDie(int n);   // floor(n x u) + 1, a whole number from 1 to n

// Tests put their own sequence of u in place of the generator; nullptr restores it.
using RandomSource = double (*)();
void overrideRandomSource(RandomSource source);
