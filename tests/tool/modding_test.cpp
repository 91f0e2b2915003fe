// tests/tool/modding_test.cpp - the recipes of docs/modding.md, each performed on a scratch copy of the data: a changed picture, map, script, song and enemy each show in the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "game_run.h"
#include "screen_text.h"
#include "tool_run.h"

namespace fs = std::filesystem;

namespace {

const std::string kSource = GLOOMFEN_SOURCE_DIR;

// From the loading screen to the map of a new game: New Game, a name, the intro's pages. The
// player stands on (49,5) of the house, mapin01.map.
const std::string kToTheMap =
    "key Enter\nkey Enter\ntype Bo\nkey Enter\n"
    "key Enter\nkey Enter\nkey Enter\nkey Enter\n"
    "key Enter\nkey Enter\nkey Enter\nkey Enter\nwait 5\n";

// A scratch copy of the shipped data folder, as a modder starts.
std::string modFolder(const std::string& name) {
    const std::string root = scratchFolder(name);
    fs::copy(kSource + "/data", root + "/mymod");
    return root;
}

void expectLintClean(const std::string& data) {
    const ToolResult lint = runTool({"lint", data});
    EXPECT_EQ(lint.exitCode, 0) << lint.output;
}

// The game played headless on the data with the keys: its last screen as RGB, and what it said.
struct Played {
    std::vector<uint8_t> shot;
    std::string words;
};
Played play(const std::string& root, const std::string& data, const std::string& keys,
            const std::string& name, const std::vector<std::string>& more = {}) {
    const std::string input = root + "/" + name + ".txt";
    writeFile(input, keys);
    std::vector<std::string> args = {"--headless",
                                     "--data",
                                     data,
                                     "--input",
                                     input,
                                     "--seed",
                                     "1",
                                     "--save-dir",
                                     root + "/save",
                                     "--final-shot",
                                     root + "/" + name + ".png",
                                     "--text-log",
                                     root + "/" + name + ".log"};
    args.insert(args.end(), more.begin(), more.end());
    support::RunOptions opts;
    opts.args = args;
    const support::GameRun run = support::runGameWith(root, opts);
    EXPECT_TRUE(run.clean()) << run.describe();
    Played played;
    EXPECT_TRUE(support::readShot(root + "/" + name + ".png", played.shot)) << name;
    played.words = fileText(root + "/" + name + ".log");
    return played;
}

// The palette indices of the 20x20 cell (column, row) of a map as render-map draws it.
std::vector<uint8_t> renderedCell(const std::string& root, const std::string& data,
                                  const std::string& map, int column, int row) {
    const std::string png = root + "/render.png";
    const ToolResult r = runTool({"render-map", data, map, png});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    int w = 0, h = 0;
    std::vector<uint8_t> indices, plte, cell;
    if (!readPalettePng(png, w, h, indices, plte)) return cell;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            cell.push_back(indices[size_t((row - 1) * 20 + y) * w + (column - 1) * 20 + x]);
    return cell;
}

TEST(ModdingRecipes, APictureEditedAsAPngShowsOnTheMap) {
    const std::string root = modFolder("recipe_picture");
    const std::string mod = root + "/mymod";
    const std::string png = root + "/barrel1.png";
    ToolResult r = runTool({"mdt", "--to-png", mod + "/barrel1.mdt", png});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    int w = 0, h = 0;
    std::vector<uint8_t> indices, plte;
    ASSERT_TRUE(readPalettePng(png, w, h, indices, plte));
    ASSERT_EQ(w, 20);
    // The barrel painted over in the palette's colour 40, its see-through corners left alone.
    for (uint8_t& i : indices)
        if (i != 0) i = 40;
    writePalettePng(png, w, h, indices, plte);
    r = runTool({"mdt", png, mod + "/barrel1.mdt", "--palette", mod + "/nmedia.pal"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    expectLintClean(mod);

    EXPECT_EQ(renderedCell(root, mod, "mapin01.map", 39, 5), indices)
        << "the barrel of the house is not the new picture";
    const Played before = play(root, kSource + "/data", kToTheMap, "before");
    const Played after = play(root, mod, kToTheMap, "after");
    EXPECT_TRUE(before.shot != after.shot) << "the new barrel does not show in the game";
}

TEST(ModdingRecipes, AMapEditedAsTextShowsInTheGame) {
    const std::string root = modFolder("recipe_map");
    const std::string mod = root + "/mymod";
    const std::string legend = kSource + "/assets/maps/legend.txt";
    const std::string txt = root + "/room.txt";
    ToolResult r = runTool({"map", "--to-txt", mod + "/mapin01.map", txt, "--legend", legend});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::string room = fileText(txt);
    // A barrel (U) two cells left of the new game's cell: row 5, column 47.
    size_t at = 0;
    for (int i = 1; i < 5; ++i) at = room.find('\n', at) + 1;
    ASSERT_EQ(room[at + 46], ':') << "floor expected there";
    room[at + 46] = 'U';
    writeFile(txt, room);
    r = runTool({"map", txt, mod + "/mapin01.map", "--legend", legend});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    expectLintClean(mod);

    EXPECT_EQ(renderedCell(root, mod, "mapin01.map", 47, 5),
              renderedCell(root, mod, "mapin01.map", 39, 5))
        << "the new cell is not drawn as the house's other barrel";
    const Played before = play(root, kSource + "/data", kToTheMap, "before");
    const Played after = play(root, mod, kToTheMap, "after");
    EXPECT_TRUE(before.shot != after.shot) << "the new barrel does not show in the game";
}

TEST(ModdingRecipes, AScriptEditedIsWhatThePersonSays) {
    const std::string root = modFolder("recipe_script");
    const std::string mod = root + "/mymod";
    // The man in the new game's house (code 74 on area 1) speaks npc16.npc; its first line changed.
    std::string script = fileText(mod + "/npc16.npc");
    const std::regex firstLine("^1,\"[^\"]*\"");
    ASSERT_TRUE(std::regex_search(script, firstLine));
    script = std::regex_replace(script, firstLine, "1,\"Go now, and keep to the fen road.\"",
                                std::regex_constants::format_first_only);
    writeFile(mod + "/npc16.npc", script);
    expectLintClean(mod);

    // He stands on (45,4): a step up, three to the left and one more that turns to him, then the
    // talk key.
    std::string keys = kToTheMap + "hold Up 1\nwait 20\n";
    for (int i = 0; i < 4; ++i) keys += "hold Left 1\nwait 20\n";
    keys += "key Space\nwait 5\n";
    const Played after = play(root, mod, keys, "after");
    EXPECT_NE(after.words.find("Go now, and keep to the fen road."), std::string::npos)
        << after.words;
    const Played before = play(root, kSource + "/data", keys, "before");
    EXPECT_NE(before.words.find("So it is today, then."), std::string::npos) << before.words;
    EXPECT_TRUE(before.shot != after.shot);
}

TEST(ModdingRecipes, ASongMadeWithAbc2midiPlaysInItsPlace) {
    const std::string root = modFolder("recipe_song");
    const std::string mod = root + "/mymod";
    // A short tune that loops: instrument and tempo at its head, its last bar filled.
    writeFile(root + "/dungeon.abc",
              "X:1\nT:A new song of the Fenlands\nM:4/4\nL:1/4\nQ:1/4=120\nK:C\n%%MIDI program 73\n"
              "C E G c | B G E D | C E G B | c4 |]\n");
    const ToolResult abc = support::runCommand("abc2midi '" + root + "/dungeon.abc' -o '" + mod +
                                               "/DUNGEON.MID' 2>&1");
    ASSERT_EQ(abc.exitCode, 0) << abc.output;
    expectLintClean(mod);

    // The new game's house, whose area plays DUNGEON.MID: two seconds of it.
    const std::string font = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    ASSERT_TRUE(fs::exists(font)) << "install-deps installs timgm6mb-soundfont";
    const std::string keys = kToTheMap + "wait 140\n";
    for (const auto& [data, name] :
         {std::pair<std::string, std::string>{kSource + "/data", "before"},
          {kSource + "/data", "again"},
          {mod, "after"}})
        play(root, data, keys, name,
             {"--audio-out", root + "/" + name + ".wav", "--soundfont", font});
    const std::vector<uint8_t> before = fileBytes(root + "/before.wav");
    ASSERT_GT(before.size(), 48000u * 4);
    ASSERT_TRUE(before == fileBytes(root + "/again.wav"))
        << "the music of a run is not the same twice";
    EXPECT_TRUE(before != fileBytes(root + "/after.wav")) << "the new song does not play";
}

TEST(ModdingRecipes, AnEnemyEditedIsInTheRoster) {
    const std::string root = modFolder("recipe_enemy");
    const std::string mod = root + "/mymod";
    std::string roster = fileText(mod + "/enemy.dat");
    roster.replace(0, roster.find('\n'), "\"Fen Goblin\",30,9,3,0,40");
    writeFile(mod + "/enemy.dat", roster);
    expectLintClean(mod);
    const ToolResult sim = runTool({"simulate-battles", mod, "--trials", "200"});
    EXPECT_TRUE(std::regex_search(sim.output, std::regex("\\n +1 +Fen Goblin +30 +9 +3 +0 +40 ")))
        << sim.output;
}

}  // namespace
