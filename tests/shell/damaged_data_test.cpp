// tests/shell/damaged_data_test.cpp - the game program itself on damaged copies of its data folder:
// a tour from the loading screen through a new game, the rooms, the menus, a save, the title and a
// load. Every run ends by itself, without a crash, a hang or a sanitizer's report.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "character/saveload.h"
#include "damaged_file.h"
#include "game_run.h"
#include "scratch_files.h"

namespace support {
namespace {

// The keys of the tour. Answer pages take Enter, so Enter comes often.
std::string tourScript() {
    // The script is text with one command to a line. Its keys depend on the order of the menus:
    // Escape opens the menu, Enter takes its first entry, one Down the status screen, two Downs
    // Save Game. Moving a menu entry means changing the keys here.
    std::string s =
        "key Enter\n"                                // the loading screen
        "key Enter\n"                                // New Game
        "type Brand\nkey Enter\n";                   // the name
    for (int i = 0; i < 9; ++i) s += "key Enter\n";  // the intro's pages
    // A wait ends at once while the game waits for a key, so it parts the screens below.
    s +=
        "wait 5\n"
        "key Escape\nkey Enter\nkey Escape\nwait 3\nkey Escape\nwait 3\n"       // the inventory
        "key Escape\nkey Down\nkey Enter\nkey x\nwait 3\nkey Escape\nwait 3\n"  // the status screen
        "key Escape\nkey Down\nkey Down\nkey Enter\nkey x\nwait 3\nkey Escape\nwait 3\n"  // Save Game
        "hold Up 12\nkey Space\nkey Enter\nkey Enter\nkey Enter\nwait 3\n"  // talk to whoever is there
        "key h\nkey Enter\nkey Enter\nkey Enter\nwait 3\n"                  // help
        "key Escape\nkey Up\nkey Enter\nkey y\nwait 3\n"                    // Quit, to the title
        "key Down\nkey Enter\nkey x\nwait 3\n"                              // Load Game
        "hold Down 40\nhold Left 60\nhold Down 60\n";                       // out of the building
    // Six rounds of a square walk, right, down, left and up, each side held for 80. The letter,
    // digit and Enter keys between the sides are for whatever screen the walk has opened by then.
    for (int i = 0; i < 6; ++i)
        s += "hold Right 80\nkey a\nkey 1\nkey Enter\nhold Down 80\nkey a\nkey 1\nkey Enter\n"
             "hold Left 80\nkey b\nkey Enter\nhold Up 80\nkey Space\nkey Enter\nwait 3\n";
    s += "key Escape\nkey Escape\nwait 10\n";
    return s;
}

using Damage = std::function<void(const fs::path& data)>;

// One way to damage the data folder. The damage runs on a fresh copy before the game starts, so it
// may delete or rewrite files freely.
struct Case {
    const char* what;
    Damage damage;
    bool plays;  // true: the tour reaches the end of its keys; false: the game ends by itself first
};

void cut(const fs::path& file, size_t keep) {
    // The whole file is read before it is written again. A keep larger than the file leaves it as
    // it was.
    const std::string bytes = readFile(file);
    writeFile(file, bytes.substr(0, std::min(keep, bytes.size())));
}
Damage truncated(const char* name, size_t keep) {
    // The lambda runs after this function has returned, so it copies what it needs. It copies name
    // only as a pointer, which therefore has to point at lasting text such as a literal.
    return [=](const fs::path& d) { cut(d / name, keep); };
}
Damage cutInHalf(const char* name) {
    // The size is taken when the damage runs, from the copy itself, so the cut follows the data
    // when it changes. An odd size rounds down: 101 bytes keep 50.
    return [=](const fs::path& d) { cut(d / name, readFile(d / name).size() / 2); };
}
Damage missing(const char* name) {
    // Removing a name that is not there is no error, so the name has to be spelled exactly as in
    // the data folder, capitals included.
    return [=](const fs::path& d) { fs::remove(d / name); };
}
Damage replaced(const char* name, const std::string& bytes) {
    return [=](const fs::path& d) { writeFile(d / name, bytes); };
}
Damage everyFile(const char* extension, std::function<void(const fs::path&)> damage) {
    // The extension is compared with its dot and its case, so ".mdt" does not match a file ending
    // in ".MDT". Folders inside the data folder are not searched.
    return [=](const fs::path& d) {
        for (const auto& entry : fs::directory_iterator(d))
            if (entry.path().extension() == extension) damage(entry.path());
    };
}

// The length is given because the text holds a zero byte, where a plain literal would end. The mix
// has quotes left open, empty items, odd line ends and a number too large for 32 bits, so one
// string can stand in for damage to any kind of file.
const std::string kGarbage =
    std::string("\xff\xfe\x00\x01\"\"\",,,\r\r\n\t-+99999999999", 28) + std::string(300, '\x80');

void runTour(const Case& c) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder("reliability");
    const fs::path data = folder.file("data");
    copyGameData(data);
    c.damage(data);
    const GameRun run = runGame(data, tourScript(), 5, 300);
    ASSERT_TRUE(run.clean()) << run.describe();
    // Ending early because of bad data still counts as an orderly end, so the exit code is 0 in
    // both kinds of case.
    EXPECT_EQ(run.exitCode, 0) << run.describe();
    if (c.plays) {
        EXPECT_TRUE(run.exhausted()) << "the tour stopped early: " << run.describe();
    } else {
        EXPECT_FALSE(run.exhausted()) << "the game went on: " << run.describe();
        EXPECT_FALSE(fs::exists(data / "save.dat")) << "it ended before any game began";
    }
    // A save is only checked when there is one. Reading it and formatting it again must give the
    // same bytes, so a cut line or anything left over after it fails.
    if (fs::exists(data / "save.dat")) {
        GameStateRecord saved;
        EXPECT_TRUE(readSaveFile((data / "save.dat").string(), saved));
        EXPECT_EQ(saveLine(saved), readFile(data / "save.dat")) << "the save is one whole line";
    }
    EXPECT_FALSE(fs::exists(data / "save.dat.new")) << "no half-written save is left";
}

TEST(DamagedGame, IntactDataPlaysTheWholeTourAndSaves) {
    ScratchFolder folder("reliability");
    const fs::path data = folder.file("data");
    copyGameData(data);
    // The same script and settings as in runTour, on undamaged data. While this passes, a tour
    // that stops early in the other tests is due to the damage and not to the keys.
    const GameRun run = runGame(data, tourScript(), 5, 300);
    ASSERT_TRUE(run.clean()) << run.describe();
    EXPECT_TRUE(run.exhausted()) << run.describe();
    EXPECT_GT(run.exhaustedAt, 500) << "the tour walked";
    GameStateRecord saved;
    // The fields below mean nothing if the save could not be read, hence ASSERT.
    ASSERT_TRUE(readSaveFile((data / "save.dat").string(), saved)) << "the tour saves the game";
    EXPECT_EQ(saved.playerName, "Brand");
    EXPECT_EQ(saved.mapNumber, 1);
}

TEST(DamagedGame, SongsThatDoNotLoadEndTheGameAtTheLoadingScreen) {
    // All of these expect the game to end by itself. A MIDI header is 14 bytes (4 of name, 4 of
    // length, 6 of data), so the dungeon song keeps its header and no track. The last case's track
    // claims 0x7fffffff bytes and has 2.
    const Case cases[] = {
        {"battle song missing", missing("Battle.mid"), false},
        {"dungeon song cut to its header", truncated("DUNGEON.MID", 14), false},
        {"theme song cut in half", cutInHalf("FATHEME.MID"), false},
        {"intro song of text", replaced("INTRO.MID", "MThd but not a song\r\n"), false},
        {"last song of garbage", replaced("ORCESTRA.MID", kGarbage), false},
        {"song with a huge chunk length",
         replaced(
             "Battle.mid",
             std::string("MThd\x00\x00\x00\x06\x00\x01\x00\x01\x00\x60MTrk\x7f\xff\xff\xff\x00\x90",
                         24)),
         false},
    };
    for (const Case& c : cases) {
        runTour(c);
        // An ASSERT inside runTour only leaves runTour. Without this check the loop would carry on
        // with the next case after a crash or hang.
        if (HasFatalFailure()) return;
    }
}

TEST(DamagedGame, DamagedFontAndPalettePlayOn) {
    const Case cases[] = {
        {"font missing", missing("font.dat"), true},
        {"font cut in half", cutInHalf("font.dat"), true},
        {"font cut inside an item", truncated("font.dat", 1001), true},
        {"font of garbage", replaced("font.dat", kGarbage), true},
        {"font with a 2 in every glyph",
         [](const fs::path& d) {
             std::string font = readFile(d / "font.dat");
             // n counts only the digits 0 and 1, because && skips n++ for other characters. Each
             // run of 48 digits gets one 2, at digits 7, 55, 103 and so on, while separators and
             // the file's length stay the same.
             for (size_t i = 0, n = 0; i < font.size(); ++i)
                 if ((font[i] == '0' || font[i] == '1') && n++ % 48 == 7) font[i] = '2';
             writeFile(d / "font.dat", font);
         },
         true},
        {"palette missing", missing("nmedia.pal"), true},
        {"palette cut inside its header", truncated("nmedia.pal", 3), true},
        {"palette cut in half", cutInHalf("nmedia.pal"), true},
        {"palette with a wrong first byte",
         [](const fs::path& d) {
             std::string pal = readFile(d / "nmedia.pal");
             // Only the first byte changes. It must exist, so this relies on the palette in the
             // data folder not being empty.
             pal[0] = 'P';
             writeFile(d / "nmedia.pal", pal);
         },
         true},
        {"palette claiming four gigabytes",
         replaced("nmedia.pal", std::string("\xfe\xff\xff\xff\xff", 5) + std::string(10, '\x3f')),
         true},
    };
    for (const Case& c : cases) {
        runTour(c);
        if (HasFatalFailure()) return;
    }
}

TEST(DamagedGame, DamagedImagesPlayOnWithEmptyPictures) {
    // A picture of 320 by 200 needs 64000 pixels. The grass and player cases pass 400 and 4156
    // with that size, so they claim far more than they bring; the last case passes the full 64000
    // for every picture, including those that are normally small.
    const Case cases[] = {
        {"every image missing", everyFile(".mdt", [](const fs::path& f) { fs::remove(f); }), true},
        {"every image cut inside its header",
         everyFile(".mdt", [](const fs::path& f) { cut(f, 4); }), true},
        {"every image cut in half",
         everyFile(".mdt", [](const fs::path& f) { cut(f, readFile(f).size() / 2); }), true},
        {"every image with a wrong first byte",
         everyFile(".mdt",
                   [](const fs::path& f) {
                       std::string b = readFile(f);
                       // This runs on every image in the folder, so an empty one must not be
                       // indexed.
                       if (!b.empty()) b[0] = 0;
                       writeFile(f, b);
                   }),
         true},
        {"ground of garbage", replaced("grass1.mdt", kGarbage), true},
        {"ground claiming the whole screen",
         replaced("grass1.mdt", fdHeader(404) + imageBody(320, 200, 400)), true},
        {"player sheet claiming the whole screen",
         replaced("guy.mdt", fdHeader(4160) + imageBody(320, 200, 4156, 0)), true},
        {"dragon of the widest and tallest size",
         replaced("dragon.mdt", feHeader(0xffffffffu) + imageBody(8191, 65535, 900)), true},
        {"every picture claiming a screen",
         everyFile(
             ".mdt",
             [](const fs::path& f) { writeFile(f, fdHeader(65535) + imageBody(320, 200, 64000)); }),
         true},
    };
    for (const Case& c : cases) {
        runTour(c);
        if (HasFatalFailure()) return;
    }
}

TEST(DamagedGame, DamagedMapsPlayOnOrKeepThePreviousMap) {
    // A map starts with a line holding its two sizes. 99999 * 99999 is 9999800001, beyond 32 bits,
    // and -2147483648 has no positive counterpart in 32 bits, so neither size can be trusted
    // before it is checked against a limit.
    const Case cases[] = {
        {"first room missing", missing("mapin01.map"), true},
        {"first room cut in half", cutInHalf("mapin01.map"), true},
        {"first room cut inside its size", truncated("mapin01.map", 3), true},
        {"first room of no size", replaced("mapin01.map", "0,0\n"), true},
        {"first room too large", replaced("mapin01.map", "99999,99999\n1,1,1\n"), true},
        {"first room of negative size", replaced("mapin01.map", "-3,-2147483648\n"), true},
        {"first area of garbage", replaced("map01.map", kGarbage), true},
        {"every map just its size",
         everyFile(".map", [](const fs::path& f) { writeFile(f, "66,66\n"); }), true},
        {"every map cut in half",
         everyFile(".map", [](const fs::path& f) { cut(f, readFile(f).size() / 2); }), true},
        {"every map of unknown tile codes",
         everyFile(".map",
                   [](const fs::path& f) {
                       std::string m = readFile(f);
                       // Skips the size line, so that the map keeps its true size and only its
                       // tiles are unknown. If there were no line end, find would give npos,
                       // adding 1 would wrap to 0 and the whole text would be changed.
                       const size_t body = m.find('\n') + 1;
                       // Digits are replaced one for one, so "12,3" becomes "99,9": the commas and
                       // the number of items stay, and only the codes are wrong.
                       for (size_t i = body; i < m.size(); ++i)
                           if (m[i] >= '0' && m[i] <= '9') m[i] = '9';
                       writeFile(f, m);
                   }),
         true},
    };
    for (const Case& c : cases) {
        runTour(c);
        if (HasFatalFailure()) return;
    }
}

TEST(DamagedGame, DamagedScriptsAndRosterPlayOn) {
    // Missing and empty are separate cases: an empty script opens but has no record to give.
    const Case cases[] = {
        {"intro missing", missing("intro.npc"), true},
        {"intro cut inside an item", truncated("intro.npc", 40), true},
        {"help of garbage", replaced("help.npc", kGarbage), true},
        {"help pointing far away",
         replaced("help.npc",
                  "1,\"Where?\",,,,,\"Far\",\"Back\",\"Deep\",2147483647,-2147483648,99\r\n"),
         true},
        {"every script cut in half",
         everyFile(".npc", [](const fs::path& f) { cut(f, readFile(f).size() / 2); }), true},
        {"every script empty", everyFile(".npc", [](const fs::path& f) { writeFile(f, ""); }),
         true},
        {"roster missing", missing("enemy.dat"), true},
        {"roster cut inside a record", truncated("enemy.dat", 40), true},
        {"roster of garbage", replaced("enemy.dat", kGarbage), true},
    };
    for (const Case& c : cases) {
        runTour(c);
        if (HasFatalFailure()) return;
    }
}

// The tour's Load Game on a damaged save: the game loads what the file holds or stays on the title
// saying so, and the file is never changed by loading.
TEST(DamagedGame, DamagedSavesLoadOrAreRefused) {
    const std::string good =
        "\"Brand\",1,41,0,90,100,450,1,1,1,1,0,0,\"Dagger\",1,\"Cloth\",1,0,0,0,0,0,0,0,0,0,0,0,0,"
        "0\r\n";
    std::vector<std::string> saves;
    // Cuts the good line after 0, 3, 6 and more bytes, so the save ends inside the name, inside
    // numbers and between items. The first is an empty file, the second holds only a quote and
    // "Br".
    for (size_t keep = 0; keep <= good.size(); keep += 3) saves.push_back(good.substr(0, keep));
    saves.push_back(kGarbage);
    saves.push_back("\"Brand\",5,41,0,90,100,450\r\n");  // an area without an interior
    saves.push_back(
        "\"Brand\",18,-2147483648,2147483647,0,0,-1\r\n");  // far off the map, no hit points
    saves.push_back("\"" + std::string(3000, 'N') +
                    "\",1,41,0,90,100\r\n");  // a name beyond the item limit
    // The same keys have to work both ways. After a load they walk and save; after a refusal they
    // go to the title, and the run must still reach their end.
    const std::string script =
        "key Enter\nkey Down\nkey Enter\nkey x\nkey Enter\nhold Down 40\nhold Right 40\n"
        "key Escape\nkey Down\nkey Down\nkey Enter\nkey x\nkey Escape\nwait 5\n";
    for (const std::string& save : saves) {
        // Shows only the first 80 characters, or the save with the 3000-letter name would fill the
        // report.
        SCOPED_TRACE("save.dat: " + save.substr(0, 80));
        ScratchFolder folder("reliability");
        const fs::path data = folder.file("data");
        copyGameData(data);
        writeFile(data / "save.dat", save);
        const GameRun run = runGame(data, script, 9, 120);
        ASSERT_TRUE(run.clean()) << run.describe();
        // Which saves load and which are refused is not told apart here; either way the run has to
        // use up its keys.
        EXPECT_TRUE(run.exhausted()) << run.describe();
        EXPECT_FALSE(fs::exists(data / "save.dat.new"));
    }
}

// An input script the reader refuses stops the run before the game starts, naming its line.
TEST(DamagedGame, BadInputScriptsAreNamedByLineAndStopTheRun) {
    const struct {
        const char* script;
        const char* named;
    } cases[] = {
        {"key Enter\nkey NoSuchKey\n", "line 2"},
        {"hold Up\n", "line 1"},
        {"key Enter\nkey Enter\nwait -5\n", "line 3"},
        {"wait 99999999999999999999\n", "line 1"},
        {"type\n", "line 1"},
        {"shot\n", "line 1"},
        {"# a comment\nhold Sideways 5\n", "line 2"},
        {"seed x\n", "line 1"},
        {"key Enter\n\xff\xfe\x01 garbage\n", "line 2"},
    };
    // One folder serves all the runs, because a refused script stops the program before the game
    // can write to it.
    ScratchFolder folder("reliability");
    const fs::path data = folder.file("data");
    copyGameData(data);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const GameRun run = runGame(data, c.script, 1, 60);
        ASSERT_TRUE(run.clean()) << run.describe();
        EXPECT_NE(run.exitCode, 0);
        EXPECT_FALSE(run.exhausted());
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        // Exactly one line end shows that reading stopped at the first bad line and printed
        // nothing else.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << "one line: " << run.err;
    }
    // A shot that cannot be written is said, and the run goes on to the end of its keys.
    const GameRun run = runGame(data, "key Enter\nshot /nonexistent/dir/x.png\nkey Enter\n", 1, 60);
    ASSERT_TRUE(run.clean()) << run.describe();
    EXPECT_TRUE(run.exhausted()) << run.describe();
    EXPECT_NE(run.err.find("/nonexistent/dir/x.png"), std::string::npos) << run.err;
}

TEST(DamagedGame, MissingDataFolderIsNamedOnOneLine) {
    ScratchFolder folder("reliability");
    // The folder is only named, not made, so the program is given a path that does not exist.
    const GameRun run = runGame(folder.file("no-such-data"), "key Enter\nkey Enter\n", 1, 60);
    ASSERT_TRUE(run.clean()) << run.describe();
    const size_t named = run.err.find("no-such-data");
    ASSERT_NE(named, std::string::npos) << run.describe();
    // Searches backwards from the name for a line end. Finding none means that the name stands on
    // the first line of stderr.
    EXPECT_EQ(run.err.rfind('\n', named), std::string::npos)
        << "the folder is named before anything else";
}

}  // namespace
}  // namespace support
