// core/random.cpp - the game's one random generator, uniform on [0, 1), the same on every machine.
#include "core/random.h"

#include <cmath>

namespace {
uint64_t generatorState = 0;
RandomSource overrideSource = nullptr;

uint64_t nextValue() {
    uint64_t z = (generatorState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void seedRandom(uint32_t seed) { generatorState = seed; }

double randomUnit() {
    if (overrideSource) return overrideSource();
    return static_cast<double>(nextValue() >> 11) * 0x1.0p-53;
}

int rollDie(int n) {
    if (n < 1) return 1;
    int roll = static_cast<int>(std::floor(n * randomUnit())) + 1;
    // A test source may hand out u outside [0, 1); the roll stays within 1..n all the same.
    if (roll < 1) roll = 1;
    if (roll > n) roll = n;
    return roll;
}

void overrideRandomSource(RandomSource source) { overrideSource = source; }
