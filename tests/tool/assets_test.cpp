// tests/tool/assets_test.cpp - the shipped data folder: rebuilt from assets/ byte for byte, and lint-clean.
#include <gtest/gtest.h>

#include <filesystem>

#include "tool_run.h"

namespace fs = std::filesystem;

namespace {

const std::string kSource = GLOOMFEN_SOURCE_DIR;

TEST(ShippedData, DataFolderAndIconsMatchWhatAssetsBuild) {
    std::string out = scratchFolder("assets_rebuilt");
    std::string icons = scratchFolder("icons_rebuilt");
    std::string command = "bash '" + kSource + "/scripts/build-assets.sh' '" + GLOOMFEN_TOOL_EXE + "' '" + out + "' '" +
                          icons + "' 2>&1";
    const ToolResult build = support::runCommand(command);
    ASSERT_EQ(build.exitCode, 0) << "build-assets.sh failed:\n" << build.output;

    int iconCount = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(icons)) {
        const std::string name = e.path().filename().string();
        ++iconCount;
        EXPECT_TRUE(fileBytes(kSource + "/packaging/icons/" + name) == fileBytes(e.path().string()))
            << "packaging/icons/" << name << " differs from what assets/ builds: run make assets";
    }
    EXPECT_EQ(iconCount, 6) << "one icon for each size of the icon theme";

    int compared = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(out)) {
        std::string name = e.path().filename().string();
        std::string shipped = kSource + "/data/" + name;
        ++compared;
        if (!fs::exists(shipped)) {
            ADD_FAILURE() << "data/" << name << " is missing although assets/ has its source: run make assets";
            continue;
        }
        EXPECT_TRUE(fileBytes(shipped) == fileBytes(e.path().string()))
            << "data/" << name << " differs from what assets/ builds: run make assets";
    }
    if (compared == 0) GTEST_SKIP() << "assets/ holds no sources yet";
}

TEST(ShippedData, DataFolderPassesLint) {
    // One file of each kind of content; until every kind has landed the whole check waits.
    std::string missing;
    for (const char* name : {"nmedia.pal", "font.dat", "guy.mdt", "map01.map", "help.npc", "enemy.dat", "INTRO.MID"})
        if (!fs::exists(kSource + "/data/" + name)) missing += std::string(" ") + name;
    if (!missing.empty()) GTEST_SKIP() << "data/ is not complete yet (no" << missing << "); lint waits for it";
    ToolResult r = runTool({"lint", kSource + "/data"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

}  // namespace
