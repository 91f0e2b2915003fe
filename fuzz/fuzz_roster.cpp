// fuzz/fuzz_roster.cpp - an encounter rolled from any "enemy.dat" with any rolls.
#include <cstdint>
#include <cstdlib>

#include "battle/roster.h"
#include "core/random.h"
#include "fuzz_files.h"

namespace {
fuzzing::Cursor rolls{nullptr, 0};
// Rolls come from the input; out of bytes, the highest fraction below 1.
double nextRoll() { return rolls.size ? rolls.byte() / 256.0 : 255.0 / 256.0; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::enterScratchFolder();
    fuzzing::Cursor in{data, size};
    const uint8_t rollBytes = in.byte() % 16;
    rolls = {in.data, in.size < rollBytes ? in.size : rollBytes};
    in.data += rolls.size;
    in.size -= rolls.size;
    fuzzing::writeFile("enemy.dat", in.data, in.size);

    overrideRandomSource(nextRoll);
    rollEncounter();
    overrideRandomSource(nullptr);
    if (enemyCount < 1 || enemyCount > 3) std::abort();
    for (int slot = enemyCount + 1; slot <= 3; ++slot) {
        const Enemy& e = enemies[slot];
        if (!e.name.empty() || e.hitPoints || e.attack || e.defence || e.poisonous || e.gold)
            std::abort();
    }
    return 0;
}
