// tests/reliability/hostile_files_test.cpp - the game program with each file it reads replaced by
// something that is no file (a FIFO, a link to an endless device, a folder, a link that leads
// nowhere), started with its standard streams closed, and told a data folder it cannot enter.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "game_run.h"
#include "scratch_files.h"

namespace support {
namespace {

// A walk that makes the game read every kind of file it has: the loading screen (font, palette,
// images, songs), Load Game (the save), a new game (the intro's script, the first room), help (its
// script) and out of the building (the first area).
std::string walkReadingEveryFile() {
    std::string s = "key Enter\nkey Down\nkey Enter\nkey x\nkey Enter\ntype Brand\nkey Enter\n";
    for (int i = 0; i < 10; ++i) s += "key Enter\n";
    return s +
           "wait 5\nkey h\nkey Down\nkey Down\nkey Enter\nwait 3\nhold Down 40\nhold Left 60\nhold "
           "Down 60\n";
}

// The data folder as links to the shipped files, which the game reads like the files themselves.
void linkGameData(const fs::path& where) {
    fs::create_directories(where);
    for (const auto& entry : fs::directory_iterator(fs::path(GLOOMFEN_SOURCE_DIR) / "data"))
        if (entry.path().filename() != "save.dat")
            fs::create_symlink(entry.path(), where / entry.path().filename());
}

enum class Hostile { Fifo, EndlessDevice, Folder, Dangling };
const struct {
    Hostile kind;
    const char* what;
    const char* says;  // the line's reason
} kHostiles[] = {
    {Hostile::Fifo, "a FIFO", "is a pipe (FIFO), not a file"},
    {Hostile::EndlessDevice, "a link to /dev/zero", "is a device, not a file"},
    {Hostile::Folder, "a folder", "is a folder, not a file"},
    {Hostile::Dangling, "a link that leads nowhere", "is a link that leads nowhere"},
};

void plant(Hostile kind, const fs::path& at) {
    std::error_code ignored;
    fs::remove(at, ignored);
    switch (kind) {
        case Hostile::Fifo: ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); break;
        case Hostile::EndlessDevice: fs::create_symlink("/dev/zero", at); break;
        case Hostile::Folder: fs::create_directory(at); break;
        case Hostile::Dangling: fs::create_symlink(at.string() + ".gone", at); break;
    }
}

// Where the file comes from, and how the game ends without it.
enum class Role {
    DataFile,
    SaveFile,
    SettingsFile,
    InputScript,
    Recording,
    SoundFontOption,
    SoundFontEnvironment
};
struct Target {
    const char* name;
    Role role;
    int exitCode;  // a data file or SoundFont is treated as missing and the game plays on (or
                   // ends at the loading screen, for a song); without its script there is no run
};
const Target kTargets[] = {
    {"font.dat", Role::DataFile, 0},          {"nmedia.pal", Role::DataFile, 0},
    {"guy.mdt", Role::DataFile, 0},           {"INTRO.MID", Role::DataFile, 0},
    {"save.dat", Role::SaveFile, 0},          {"intro.npc", Role::DataFile, 0},
    {"mapin01.map", Role::DataFile, 0},       {"help.npc", Role::DataFile, 0},
    {"map01.map", Role::DataFile, 0},         {"settings.ini", Role::SettingsFile, 0},
    {"walk.txt", Role::InputScript, 1},       {"session.rec", Role::Recording, 1},
    {"option.sf2", Role::SoundFontOption, 0}, {"environment.sf2", Role::SoundFontEnvironment, 0},
};

struct Outcome {
    std::string label;
    GameRun run;
    std::string path;  // the hostile file's name as the game says it
};

Outcome runAgainst(const Target& target, Hostile kind, const char* what) {
    Outcome o;
    o.label = std::string(target.name) + " as " + what;
    ScratchFolder folder("reliability");
    const fs::path data = folder.file("data");
    linkGameData(data);
    const fs::path script = folder.file("input.txt");
    writeFile(script, walkReadingEveryFile());
    RunOptions opts;
    opts.timeoutSeconds = 20;
    opts.args = {"--headless", "--data", data.string(), "--save-dir", data.string(), "--seed", "1"};
    fs::path hostile = folder.file(target.name);
    o.path = hostile.string();
    switch (target.role) {
        case Role::DataFile:
            hostile = data / target.name;
            o.path = target.name;
            opts.args.insert(opts.args.end(), {"--input", script.string()});
            break;
        case Role::SaveFile:  // the data folder is the save folder here; the save is named in full
            hostile = data / target.name;
            o.path = hostile.string();
            opts.args.insert(opts.args.end(), {"--input", script.string()});
            break;
        case Role::SettingsFile:
            opts.args.insert(opts.args.end(),
                             {"--input", script.string(), "--config", hostile.string()});
            break;
        case Role::InputScript:
            opts.args.insert(opts.args.end(), {"--input", hostile.string()});
            break;
        case Role::Recording:
            opts.args = {"--replay",    hostile.string(), "--data",
                         data.string(), "--save-dir",     data.string()};
            break;
        case Role::SoundFontOption:
            opts.args.insert(opts.args.end(),
                             {"--input", script.string(), "--soundfont", hostile.string()});
            break;
        case Role::SoundFontEnvironment:
            opts.args.insert(opts.args.end(), {"--input", script.string()});
            opts.environment = {"GLOOMFEN_SOUNDFONT=" + hostile.string()};
            break;
    }
    plant(kind, hostile);
    o.run = runGameWith(folder.path(), opts);
    return o;
}

std::vector<std::string> linesNaming(const std::string& text, const std::string& name) {
    std::vector<std::string> found;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.find(name) != std::string::npos) found.push_back(line);
    return found;
}

}  // namespace

// Each run ends at once with its documented status and exactly one line naming the file; the
// runs go six at a time.
TEST(HostileFiles, EachFileTheGameReadsReplacedByNoFileIsNamedAndTreatedAsMissing) {
    struct Case {
        const Target* target;
        Hostile kind;
        const char* what;
        const char* says;
    };
    std::vector<Case> cases;
    for (const Target& t : kTargets)
        for (const auto& h : kHostiles) cases.push_back({&t, h.kind, h.what, h.says});
    constexpr size_t kAtOnce = 6;
    for (size_t first = 0; first < cases.size(); first += kAtOnce) {
        std::vector<std::future<Outcome>> runs;
        for (size_t i = first; i < std::min(cases.size(), first + kAtOnce); ++i)
            runs.push_back(std::async(std::launch::async, runAgainst, *cases[i].target,
                                      cases[i].kind, cases[i].what));
        for (size_t i = first; i < std::min(cases.size(), first + kAtOnce); ++i) {
            const Outcome o = runs[i - first].get();
            SCOPED_TRACE(o.label);
            ASSERT_TRUE(o.run.clean()) << o.run.describe();
            EXPECT_EQ(o.run.exitCode, cases[i].target->exitCode) << o.run.describe();
            const std::vector<std::string> named = linesNaming(o.run.err, o.path);
            ASSERT_EQ(named.size(), 1u) << o.run.describe();
            EXPECT_EQ(named[0],
                      "gloomfen: " + o.path + " " + cases[i].says + "; it is treated as missing");
        }
    }
}

// Started with no standard streams, the game's own messages and the "input exhausted" line go
// nowhere rather than into the first file it opens: here the recording, which then replays.
TEST(HostileFiles, ClosedStandardStreamsLeaveTheRecordingClean) {
    ScratchFolder folder("reliability");
    const fs::path data = folder.file("data");
    linkGameData(data);
    const fs::path script = folder.file("input.txt"), recording = folder.file("session.rec");
    writeFile(script,
              "key Enter\nkey Enter\ntype Brand\nkey Enter\nkey Enter\nkey Enter\nwait 10\n");
    RunOptions record;
    record.args = {"--headless", "--data",        data.string(), "--save-dir",      data.string(),
                   "--input",    script.string(), "--record",    recording.string()};
    record.closeStandardStreams = true;
    record.timeoutSeconds = 20;
    const GameRun recorded = runGameWith(folder.path(), record);
    ASSERT_TRUE(recorded.clean()) << recorded.describe();
    EXPECT_EQ(recorded.exitCode, 0);
    const std::string text = readFile(recording);
    EXPECT_EQ(text.find("input exhausted"), std::string::npos) << text;
    EXPECT_EQ(text.find("gloomfen:"), std::string::npos) << text;

    RunOptions replay;
    replay.args = {"--replay",    recording.string(), "--data",
                   data.string(), "--save-dir",       data.string()};
    replay.timeoutSeconds = 20;
    const GameRun replayed = runGameWith(folder.path(), replay);
    EXPECT_EQ(replayed.exitCode, 0) << replayed.describe();
    EXPECT_NE(replayed.err.find("replay matches the recording"), std::string::npos)
        << replayed.describe();
}

// A named data folder that is not there, or no folder, is named with the reason and ends the run
// as no data does; the folder the game was started in is not searched for a SoundFont instead.
TEST(HostileFiles, ADataFolderThatCannotBeEnteredSaysWhyAndIsNotReplaced) {
    ScratchFolder folder("reliability");
    writeFile(folder.file("input.txt"), "key Enter\nwait 3\n");
    writeFile(folder.file("stray.sf2"), "not a SoundFont");
    writeFile(folder.file("plain-file"), "");
    const struct {
        const char* data;
        const char* why;
    } cases[] = {{"absent", "does not exist"}, {"plain-file", "is not a folder"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        // Started inside the scratch folder, with the names relative to it.
        RunOptions opts;
        opts.args = {"--headless", "--data", c.data, "--save-dir", ".", "--input", "input.txt"};
        opts.timeoutSeconds = 20;
        const fs::path here = fs::current_path();
        fs::current_path(folder.path());
        const GameRun run = runGameWith(folder.path(), opts);
        fs::current_path(here);
        EXPECT_EQ(run.exitCode, 1) << run.describe();
        EXPECT_NE(
            run.err.find(std::string("gloomfen: The data folder ") + c.data + " " + c.why + ".\n"),
            std::string::npos)
            << run.describe();
        EXPECT_EQ(run.err.find("stray.sf2"), std::string::npos) << run.describe();
    }
}

}  // namespace support
