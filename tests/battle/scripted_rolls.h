// tests/battle/scripted_rolls.h - a scripted sequence of u in place of the game's generator.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "core/random.h"

namespace scripted {

inline std::vector<double>& rolls() {
    static std::vector<double> r;
    return r;
}
inline size_t& taken() {
    static size_t t = 0;
    return t;
}
inline double next() {
    if (taken() >= rolls().size()) {
        ADD_FAILURE() << "a roll beyond the " << rolls().size() << " scripted ones";
        ++taken();
        return 0.0;
    }
    return rolls()[taken()++];
}

// Every u the game draws from now on comes from values, in order.
inline void script(std::vector<double> values) {
    rolls() = std::move(values);
    taken() = 0;
    overrideRandomSource(next);
}
inline size_t left() { return taken() >= rolls().size() ? 0 : rolls().size() - taken(); }

// The largest u the generator can give.
constexpr double kTopRoll = 1.0 - 0x1.0p-53;

}  // namespace scripted

// Runs each test inside a folder and with the generator restored afterwards.
class InFolder : public ::testing::Test {
protected:
    void enter(const std::string& folder) {
        char buf[4096];
        ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
        saved_ = buf;
        ASSERT_EQ(chdir(folder.c_str()), 0) << folder;
    }
    void TearDown() override {
        overrideRandomSource(nullptr);
        if (!saved_.empty()) {
            ASSERT_EQ(chdir(saved_.c_str()), 0);
        }
    }
    std::string saved_;
};

#define BATTLE_FIXTURES GLOOMFEN_TEST_DIR "/fixtures"
