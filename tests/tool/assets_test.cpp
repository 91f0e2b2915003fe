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
    std::string command = "bash '" + kSource + "/scripts/build-assets.sh' '" + GLOOMFEN_TOOL_EXE +
                          "' '" + out + "' '" + icons + "' 2>&1";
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
            ADD_FAILURE() << "data/" << name
                          << " is missing although assets/ has its source: run make assets";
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
    for (const char* name :
         {"nmedia.pal", "font.dat", "guy.mdt", "map01.map", "help.npc", "enemy.dat", "INTRO.MID"})
        if (!fs::exists(kSource + "/data/" + name)) missing += std::string(" ") + name;
    if (!missing.empty())
        GTEST_SKIP() << "data/ is not complete yet (no" << missing << "); lint waits for it";
    ToolResult r = runTool({"lint", kSource + "/data"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

// The five songs, played through the game's sound layer, sit together: loudness within 2 dB and
// left and right never cancelling, under every General MIDI SoundFont installed of the two we mix for.
TEST(ShippedSongs, SitTogetherUnderEachSoundFont) {
    int measured = 0;
    for (const char* font :
         {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2"}) {
        if (!fs::exists(font)) continue;
        SCOPED_TRACE(font);
        ++measured;
        const ToolResult mix = runTool({"mix", kSource + "/data", "--soundfont", font});
        EXPECT_EQ(mix.exitCode, 0) << mix.output;
    }
    if (measured == 0) GTEST_SKIP() << "neither SoundFont is installed";
}

// A song far quieter than the rest is named.
TEST(ShippedSongs, ASongOutOfTheMixIsNamed) {
    const std::string font = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    if (!fs::exists(font)) GTEST_SKIP() << "no SoundFont at " << font;
    const std::string folder = scratchFolder("mix_loud");
    for (const char* song :
         {"Battle.mid", "DUNGEON.MID", "FATHEME.MID", "INTRO.MID", "ORCESTRA.MID"})
        fs::copy_file(kSource + "/data/" + song, folder + "/" + song);
    // The organ note of the sound tests in place of the intro: a second of one note, then rest.
    fs::copy_file(std::string(GLOOMFEN_SOURCE_DIR) + "/tests/sound/fixtures/held.mid",
                  folder + "/INTRO.MID", fs::copy_options::overwrite_existing);
    const ToolResult mix = runTool({"mix", folder, "--soundfont", font, "--seconds", "20"});
    EXPECT_EQ(mix.exitCode, 1) << mix.output;
    EXPECT_NE(mix.output.find("INTRO.MID the quietest"), std::string::npos) << mix.output;
}

}  // namespace
