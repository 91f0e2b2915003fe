// tests/tool/autoplay_test.cpp - the whole story played by gloomfen-tool autoplay, headless, for fixed seeds;
// its recording replayed by the game, its last save loaded back, and the faults it must name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game_run.h"
#include "program_run.h"
#include "scratch_files.h"

namespace fs = std::filesystem;

namespace {

using support::readFile;
using support::writeFile;
using CommandResult = support::ProgramRun;

// A command's output with its errors.
CommandResult runCommand(const std::string& command) {
    return support::runCommand(command + " 2>&1");
}
std::string quoted(const std::string& s) { return support::shellQuote(s); }

// A copy of the shipped data folder without a save, removed at the end of the test.
class DataCopy {
public:
    explicit DataCopy(const std::string& name) : folder_("autoplay-" + name) {
        support::copyGameData(data());
    }
    fs::path data() const { return file("data"); }
    fs::path file(const std::string& name) const { return folder_.file(name); }

private:
    support::ScratchFolder folder_;
};

CommandResult autoplay(const DataCopy& copy, const std::string& args) {
    return runCommand(quoted(GLOOMFEN_TOOL_EXE) + " autoplay " + quoted(copy.data().string()) +
                      " " + args);
}

// The comma-separated items of a save line, quotes kept.
std::vector<std::string> saveItems(const std::string& line) {
    std::vector<std::string> items;
    std::string item;
    bool inQuotes = false;
    for (char ch : line) {
        if (ch == '"') inQuotes = !inQuotes;
        if (ch == ',' && !inQuotes) {
            items.push_back(item);
            item.clear();
        } else if (ch != '\r' && ch != '\n') {
            item += ch;
        }
    }
    items.push_back(item);
    return items;
}

// The title screen as the game first shows it, after the loading screen's key.
std::string titleShot(const DataCopy& copy) {
    writeFile(copy.file("title.txt"), "key Enter\n");
    const CommandResult run = runCommand(
        quoted(GLOOMFEN_GAME_EXE) + " --headless --input " + quoted(copy.file("title.txt")) +
        " --data " + quoted(copy.data()) + " --save-dir " + quoted(copy.data()) + " --final-shot " +
        quoted(copy.file("title.png")));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return readFile(copy.file("title.png"));
}

}  // namespace

// Each seed: the bot ends the story and sees the title, every step landing where the exit rules say;
// the game replays its recording to the same end on the title screen; the last save, made before
// the dragon with every quest item, loads back and saves again to the same line.
TEST(AutoplayStory, SeedsPlayToTheEndAndTheirRecordingAndSaveHold) {
    for (int seed : {1, 2, 3}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        DataCopy copy("seed" + std::to_string(seed));
        // The bot's saves stay out of the data folder it plays, and its temporary files go at the end.
        const fs::path temporary = copy.file("tmp");
        fs::create_directory(temporary);
        const CommandResult run =
            runCommand("TMPDIR=" + quoted(temporary.string()) + " " + quoted(GLOOMFEN_TOOL_EXE) +
                       " autoplay " + quoted(copy.data().string()) + " --seed " +
                       std::to_string(seed) + " --record " + quoted(copy.file("run.txt")));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_FALSE(fs::exists(copy.data() / "save.dat"))
            << "the bot saved into the data folder it plays";
        EXPECT_TRUE(fs::is_empty(temporary)) << "the bot left its temporary files behind";
        EXPECT_NE(run.output.find("story ended (questState 3, title shown)"), std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find("save_reload=same"), std::string::npos) << run.output;
        // Every step of the bot's routes ended where the maps as read from the files and the game's
        // exitFor said: the game walks its loaded maps and changes them as its exit rules promise.
        EXPECT_NE(run.output.find("model_misses=0 "), std::string::npos) << run.output;
        std::printf("%s", run.output.c_str());

        const CommandResult replay =
            runCommand(quoted(GLOOMFEN_GAME_EXE) + " --replay " + quoted(copy.file("run.txt")) +
                       " --data " + quoted(copy.data()) + " --save-dir " + quoted(copy.data()) +
                       " --final-shot " + quoted(copy.file("end.png")));
        EXPECT_EQ(replay.exitCode, 0) << replay.output;
        EXPECT_NE(replay.output.find("replay matches the recording"), std::string::npos)
            << replay.output;
        const std::string end = readFile(copy.file("end.png"));
        EXPECT_FALSE(end.empty());
        EXPECT_TRUE(end == titleShot(copy)) << "the replay does not end on the title screen";

        // The same keys played as a plain input script under the game's own recorder make a
        // recording that replays too: a key read by a battle that began in the middle of a pass
        // (the step after the main loop's empty poll) goes to that battle again on playback.
        std::string keys;
        std::istringstream lines(readFile(copy.file("run.txt")));
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("#@", 0) != 0) keys += line + "\n";
        writeFile(copy.file("keys.txt"), keys);
        const CommandResult again = runCommand(
            quoted(GLOOMFEN_GAME_EXE) + " --headless --input " + quoted(copy.file("keys.txt")) +
            " --data " + quoted(copy.data()) + " --save-dir " + quoted(copy.data()) + " --record " +
            quoted(copy.file("again.txt")));
        EXPECT_EQ(again.exitCode, 0) << again.output;
        const CommandResult againReplay =
            runCommand(quoted(GLOOMFEN_GAME_EXE) + " --replay " + quoted(copy.file("again.txt")) +
                       " --data " + quoted(copy.data()) + " --save-dir " + quoted(copy.data()));
        EXPECT_NE(againReplay.output.find("replay matches the recording"), std::string::npos)
            << againReplay.output;

        const std::string saved = readFile(copy.data() / "save.dat");
        const std::vector<std::string> items = saveItems(saved);
        ASSERT_EQ(items.size(), 30u) << saved;
        EXPECT_EQ(items[23], "1") << "questState of the last save: the Dragon Spear owned";
        for (int i : {19, 20, 21, 22, 24, 25, 26, 27, 28})
            EXPECT_EQ(items[size_t(i)], "1") << "item " << i + 1;

        writeFile(
            copy.file("load.txt"),
            "key Enter\nkey Down\nkey Enter\nkey Escape\nkey Down\nkey Down\nkey Enter\nkey Enter\n"
            "key Escape\nwait 2\n");
        const CommandResult load = runCommand(
            quoted(GLOOMFEN_GAME_EXE) + " --headless --input " + quoted(copy.file("load.txt")) +
            " --data " + quoted(copy.data()) + " --save-dir " + quoted(copy.data()));
        EXPECT_EQ(load.exitCode, 0) << load.output;
        EXPECT_EQ(readFile(copy.data() / "save.dat"), saved)
            << "the save loaded and saved again differs";
    }
}

// The words of a whole story: the bot's screens and the lines the game said stand in one stream in
// the order they came; every screen the bot saw, from the title to the dragon, was preceded by
// words of its own, the log holds exactly those words, and the game played as it does without them.
TEST(AutoplayWords, EveryScreenOfTheStoryHasWordsInTheLog) {
    for (int seed : {1, 2, 3}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        DataCopy copy("words" + std::to_string(seed));
        const CommandResult plain = autoplay(copy, "--seed " + std::to_string(seed));
        ASSERT_EQ(plain.exitCode, 0) << plain.output;
        fs::remove(copy.data() / "save.dat");
        const CommandResult told =
            autoplay(copy, "--seed " + std::to_string(seed) + " --verbose --text-log " +
                               quoted(copy.file("words.txt")));
        ASSERT_EQ(told.exitCode, 0) << told.output;
        const std::string figures = "story ended";
        EXPECT_EQ(plain.output.substr(plain.output.find(figures)).substr(0, 200),
                  told.output.substr(told.output.find(figures)).substr(0, 200));

        std::istringstream stream(told.output);
        std::string said, silent;
        int screens = 0, linesSinceScreen = 0;
        for (std::string line; std::getline(stream, line);) {
            const size_t at = line.find("] ");
            if (line.empty() || line[0] != '[' || at == std::string::npos) continue;
            const std::string what = line.substr(at + 2);
            if (what.rfind("said: ", 0) == 0) {
                said +=
                    line.substr(1, at - 1).substr(line.substr(1, at - 1).find_first_not_of(' ')) +
                    " " + what.substr(6) + "\n";
                ++linesSinceScreen;
            } else if (what.rfind("screen: ", 0) == 0) {
                ++screens;
                if (linesSinceScreen == 0) silent += "  " + line + "\n";
                linesSinceScreen = 0;
            }
        }
        EXPECT_GT(screens, 100);
        EXPECT_EQ(silent, "") << "screens without words";
        EXPECT_EQ(readFile(copy.file("words.txt")), said);
    }
}

// A roster no warrior survives: the run fails, counts its defeats and names the enemies that won.
TEST(AutoplayFaults, AnUnwinnableBattleIsNamed) {
    DataCopy copy("deadly");
    std::string roster;
    for (int i = 0; i < 28; ++i) roster += "Stone Drake,900,400,90,0,5\n";
    writeFile(copy.data() / "enemy.dat", roster);
    const CommandResult run = autoplay(copy, "--seed 4 --max-deaths 2");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("FAILED"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("defeated 3 times"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Stone Drake"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("deaths=3"), std::string::npos) << run.output;
}

// A quest giver taken out of the world: the run fails at once, naming the goal it cannot reach.
TEST(AutoplayFaults, AQuestGiverNobodyCanReachIsNamed) {
    DataCopy copy("nodiadem");
    std::string map = readFile(copy.data() / "map13.map");
    // The herald (95) becomes a tree, which nobody talks to.
    size_t replaced = 0;
    for (size_t at = 0; (at = map.find("95", at)) != std::string::npos; at += 2) {
        const bool startsItem =
            at == 0 || map[at - 1] == ',' || map[at - 1] == '\n' || map[at - 1] == ' ';
        const bool endsItem = at + 2 >= map.size() || map[at + 2] == ',' || map[at + 2] == '\r' ||
                              map[at + 2] == '\n';
        if (startsItem && endsItem) {
            map.replace(at, 2, "-2");
            ++replaced;
        }
    }
    ASSERT_GT(replaced, 0u) << "map13.map holds no herald to take away";
    writeFile(copy.data() / "map13.map", map);
    const CommandResult run = autoplay(copy, "--seed 1");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("no way from"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("the Golden Diadem"), std::string::npos) << run.output;
}

// Bad command lines are refused with the usage and exit code 2, before any game starts.
TEST(AutoplayUsage, BadArgumentsAreRefused) {
    DataCopy copy("usage");
    const std::string data = quoted(copy.data().string());
    const std::vector<std::string> cases = {
        "",
        data + " --seed",
        data + " --seed x",
        data + " --max-retraces 0",
        data + " --bogus",
        quoted(copy.file("missing").string()),
    };
    for (const std::string& args : cases) {
        SCOPED_TRACE(args);
        const CommandResult run = runCommand(quoted(GLOOMFEN_TOOL_EXE) + " autoplay " + args);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_EQ(run.output.find("story ended"), std::string::npos);
    }
}
