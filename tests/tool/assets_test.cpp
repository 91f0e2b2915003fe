// tests/tool/assets_test.cpp - the shipped data folder: rebuilt from assets/ byte for byte, and lint-clean.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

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
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(out)) {
        if (e.is_directory()) continue;  // a language pack's folder: its files are compared
        std::string name = fs::relative(e.path(), out).string();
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

// The generators in assets/ (images.py, worldgen.py), run on a copy of their sources, write the
// pictures and maps that are committed, byte for byte. Debian's python3-pil is Debian's Python's.
TEST(ShippedData, GeneratorsReproduceTheCommittedSources) {
    const std::string python = "/usr/bin/python3";
    if (support::runCommand(python + " -c 'import PIL' 2>/dev/null").exitCode != 0)
        GTEST_SKIP() << "no imaging library for " << python
                     << ": bash scripts/install-deps.sh assets";
    const std::string root = scratchFolder("generators");
    for (const char* part : {"assets/generate", "assets/palette.gpl", "assets/maps/generate",
                             "assets/maps/legend.txt", "src/world/exits.h"}) {
        fs::create_directories(fs::path(root + "/" + part).parent_path());
        fs::copy(kSource + "/" + part, root + "/" + part, fs::copy_options::recursive);
    }
    for (const char* generator :
         {"assets/generate/images.py", "assets/maps/generate/worldgen.py"}) {
        const ToolResult run =
            support::runCommand(python + " '" + root + "/" + generator + "' 2>&1 >/dev/null");
        ASSERT_EQ(run.exitCode, 0) << generator << ":\n" << run.output;
    }
    int compared = 0;
    for (const char* folder : {"assets/images", "assets/maps"})
        for (const fs::directory_entry& e : fs::directory_iterator(kSource + "/" + folder)) {
            const std::string ext = e.path().extension().string();
            const std::string name = e.path().filename().string();
            if ((ext != ".png" && ext != ".txt") || name == "legend.txt") continue;
            ++compared;
            const std::string made = root + "/" + folder + "/" + name;
            EXPECT_TRUE(fs::exists(made) && fileBytes(made) == fileBytes(e.path().string()))
                << folder << "/" << name << " differs from what its generator writes";
        }
    EXPECT_EQ(compared, 72 + 27);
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

// One song's line of the mix's table.
struct SongFigures {
    std::string name;
    double rmsDb = 0, peakDb = 0, monoDropDb = 0, lowest = 0, seam = 0;
    long clipped = 0;
};

std::vector<SongFigures> songLines(const std::string& output) {
    std::vector<SongFigures> songs;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        SongFigures f;
        char name[64];
        int at = 0;
        if (std::sscanf(line.c_str(), "%63s %lf %lf %ld %lf dB %lf at %ds %lf", name, &f.rmsDb,
                        &f.peakDb, &f.clipped, &f.monoDropDb, &f.lowest, &at, &f.seam) == 8) {
            f.name = name;
            songs.push_back(f);
        }
    }
    return songs;
}

// The five songs, played through the game's sound layer, sit at a player's level and together,
// under each General MIDI SoundFont installed of the two we mix for: about -18 dB below full
// scale, peaks at or below -1 dB and nothing clipped, loudness within 1.5 dB, left and right
// never cancelling, and no click where a song starts again.
TEST(ShippedSongs, SitAtTheLevelAndTogetherUnderEachSoundFont) {
    int measured = 0;
    for (const char* font :
         {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2"}) {
        if (!fs::exists(font)) continue;
        SCOPED_TRACE(font);
        ++measured;
        const ToolResult mix = runTool({"mix", kSource + "/data", "--soundfont", font});
        EXPECT_EQ(mix.exitCode, 0) << mix.output;
        const std::vector<SongFigures> songs = songLines(mix.output);
        ASSERT_EQ(songs.size(), 5u) << mix.output;
        double quietest = 0, loudest = -200;
        for (const SongFigures& song : songs) {
            SCOPED_TRACE(song.name);
            EXPECT_NEAR(song.rmsDb, -18.0, 1.0);
            EXPECT_LE(song.peakDb, -1.0);
            EXPECT_EQ(song.clipped, 0);
            EXPECT_GE(song.lowest, 0.0);
            EXPECT_GT(song.seam, 0.0) << "the song never started again";
            EXPECT_LE(song.seam, 1.5);
            quietest = std::min(quietest, song.rmsDb);
            loudest = std::max(loudest, song.rmsDb);
        }
        EXPECT_LE(loudest - quietest, 1.5);
    }
    if (measured == 0) GTEST_SKIP() << "neither SoundFont is installed";
}

// A song out of the mix is named: far quieter than the rest, or so loud that it clips.
TEST(ShippedSongs, ASongOutOfTheMixIsNamed) {
    const std::string font = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    if (!fs::exists(font)) GTEST_SKIP() << "no SoundFont at " << font;
    struct {
        const char* intro;  // in place of the intro
        const char* said;
    } cases[] = {
        // The organ note of the sound tests: a second of one note, then rest.
        {"/tests/sound/fixtures/held.mid", "INTRO.MID the quietest"},
        {"/tests/tool/fixtures/loud.mid", "INTRO.MID: peaks at 0.0 dB (at most -1.0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intro);
        const std::string folder = scratchFolder("mix_out");
        for (const char* song :
             {"Battle.mid", "DUNGEON.MID", "FATHEME.MID", "INTRO.MID", "ORCESTRA.MID"})
            fs::copy_file(kSource + "/data/" + song, folder + "/" + song);
        fs::copy_file(kSource + c.intro, folder + "/INTRO.MID",
                      fs::copy_options::overwrite_existing);
        const ToolResult mix = runTool({"mix", folder, "--soundfont", font, "--seconds", "20"});
        EXPECT_EQ(mix.exitCode, 1) << mix.output;
        EXPECT_NE(mix.output.find(c.said), std::string::npos) << mix.output;
    }
}

}  // namespace
