// tests/core/random_test.cpp - the one random generator: same seed, same rolls, on every machine.
#include <gtest/gtest.h>

#include <vector>

#include "core/random.h"

namespace {

// Checks that the generator repeats for a seed, starts with a known value, stays in range, and can
// be replaced and restored. The random functions share one global state, so each test that uses
// the generator seeds it first. The override test has to hand back nullptr, or later rolls would
// still read fixedU.
std::vector<double> draws(uint32_t seed, int count) {
    seedRandom(seed);
    std::vector<double> values;
    for (int i = 0; i < count; ++i) values.push_back(randomUnit());
    return values;
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
    EXPECT_EQ(draws(12345, 200), draws(12345, 200));
    EXPECT_NE(draws(12345, 20), draws(12346, 20));
}

TEST(Random, FollowsThePublishedSplitmixSequence) {
    // splitmix64 from state 0 gives 0xE220A8397B1DCDAF first; its top 53 bits make u.
    seedRandom(0);
    // Shifting out 11 of 64 bits leaves 53, which a double holds exactly, so exact equality is
    // sound here.
    EXPECT_EQ(randomUnit(), static_cast<double>(0xE220A8397B1DCDAFull >> 11) * 0x1.0p-53);
}

TEST(Random, ValuesLieInTheUnitIntervalAndDiceCoverOneToN) {
    seedRandom(7);
    std::vector<int> seen(7, 0);
    for (int i = 0; i < 6000; ++i) {
        double u = randomUnit();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        int roll = rollDie(6);
        ASSERT_GE(roll, 1);
        ASSERT_LE(roll, 6);
        ++seen[roll];
    }
    // 6000 rolls average 1000 a face, and the fixed seed makes the counts repeat.
    for (int face = 1; face <= 6; ++face) EXPECT_GT(seen[face], 800) << face;
}

double fixedU;
double fixedSource() { return fixedU; }

TEST(Random, RollDieIsFloorOfNTimesUPlusOne) {
    overrideRandomSource(fixedSource);
    struct {
        double u;
        int n;
        int roll;
    } cases[] = {
        {0.0, 6, 1},       {0.1666, 6, 1}, {0.1667, 6, 2},   {0.5, 6, 4},
        {0.9999999, 6, 6}, {0.5, 1, 1},    {0.99, 100, 100},
    };
    for (const auto& c : cases) {
        fixedU = c.u;
        EXPECT_EQ(rollDie(c.n), c.roll) << "u=" << c.u << " n=" << c.n;
    }
    overrideRandomSource(nullptr);
    seedRandom(3);
    double first = randomUnit();
    seedRandom(3);
    EXPECT_EQ(randomUnit(), first) << "the generator is back after the override";
}

}  // namespace
