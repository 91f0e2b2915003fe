// tests/world/aloud_test.cpp - the area names the game says against the world's description, and what a faced code is called.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "world/aloud.h"
#include "world/exits.h"

namespace {

// Every area of the table in docs/world.md is said by its name there, and none is left without one.
TEST(Aloud, AreaNamesAreTheWorldDescriptions) {
    std::ifstream in(GLOOMFEN_SOURCE_DIR "/docs/world.md");
    ASSERT_TRUE(in);
    const std::regex row(R"(^\| (\d+) \| ([^|]+) \| )");
    int rows = 0;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, row)) continue;
        ++rows;
        EXPECT_EQ(areaName(std::stoi(m[1])), m[2].str()) << line;
    }
    EXPECT_EQ(rows, kOutdoorMaps);
    EXPECT_EQ(areaName(0), "");
    EXPECT_EQ(areaName(kOutdoorMaps + 1), "");
    // Every area with an interior map names the place it stands for.
    for (int map = 1; map <= kOutdoorMaps; ++map)
        EXPECT_EQ(interiorFile(map).empty(), interiorName(map).empty()) << "area " << map;
}

TEST(Aloud, FacedCodesAreCalledByWhatTheyAre) {
    const struct {
        int code;
        const char* words;
    } cases[] = {
        {-4, "A sign"},
        {-5, "A sign"},
        {74, "A person"},
        {95, "A person"},
        {99, "The dragon"},
        {29, "The clerk"},
        {30, "A counter"},
        {-2, "A tree"},
        {-1, "Water"},
        {11, "A wall"},
        {15, "The way out"},
        {90, "Darkness"},
        // Open ground and the margin are nothing to speak of.
        {1, ""},
        {2, ""},
        {5, ""},
        {0, ""},
        {500, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(facedWords(c.code), c.words) << "code " << c.code;
}

}  // namespace
