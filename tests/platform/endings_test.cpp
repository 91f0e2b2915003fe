// tests/platform/endings_test.cpp - the game in a window on a private X server, ended every way a desktop
// ends it: SIGTERM with the server stopped at once, the server alone, SIGTERM, SIGHUP, SIGINT, two
// SIGTERMs, and SIGTERM while it loads, at the title, on the map and in a battle. The faults are
// races, so each ending is played ten times at once; every run must be gone within two seconds,
// end the documented way, leave the save as it was and finish its recording.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/random.h"
#include "game_run.h"
#include "platform/ending.h"
#include "scratch_files.h"
#include "screen_text.h"
#include "window_game.h"

namespace {

using platform::detail::kExitDisplayLost;

constexpr int kRuns = 10;
constexpr double kGoneWithin = 2.0;  // seconds from the stop to the process reaped
// With this seed the headless walk to the battle's picture (down out of the fixture's house
// until the trees stop it, then right) meets a battle at once.
constexpr const char* kSeed = "50";
constexpr int kLooks = 10;  // screenshots, at most, for the title or the map to show
constexpr int kBattleLegs =
    60;  // walks of under a second to and fro on the grass, at most, to meet a battle

// The windows' seeds. A pass with an arrow held rolls twice for a battle, which comes when the two
// rolls agree on a step into the grass; how many passes the walk makes depends on the keys'
// timing. Seeds whose rolls agree often soon after the walk out of the house meet a battle within
// seconds, whatever the timing.
std::vector<uint32_t> livelySeeds(int count) {
    constexpr int kFirstPair = 50, kLastPair = 200, kAgreements = 6;
    std::vector<uint32_t> seeds;
    for (uint32_t seed = 1; int(seeds.size()) < count; ++seed) {
        seedRandom(seed);
        int agreements = 0;
        for (int pair = 0; pair < kLastPair; ++pair) {
            const int a = int(randomUnit() * 100), b = int(randomUnit() * 100);
            if (pair >= kFirstPair && a == b) ++agreements;
        }
        if (agreements >= kAgreements) seeds.push_back(seed);
    }
    return seeds;
}

// Where the game is when it is stopped.
enum class Phase { starting, loadingScreen, title, map, battle };
// How it is stopped.
enum class Stop { term, termThenServer, server, hup, interrupt, termTwice };

struct Ending {
    const char* name;
    Phase phase;
    Stop stop;
};

const Ending kEndings[] = {
    {"SigtermThenServerStopped", Phase::loadingScreen, Stop::termThenServer},
    {"ServerStoppedAlone", Phase::loadingScreen, Stop::server},
    {"Sigterm", Phase::loadingScreen, Stop::term},
    {"Sighup", Phase::loadingScreen, Stop::hup},
    {"Sigint", Phase::loadingScreen, Stop::interrupt},
    {"TwoSigterms", Phase::loadingScreen, Stop::termTwice},
    {"SigtermWhileLoading", Phase::starting, Stop::term},
    {"SigtermAtTheTitle", Phase::title, Stop::term},
    {"SigtermOnTheMap", Phase::map, Stop::term},
    {"SigtermInABattle", Phase::battle, Stop::term},
};

// The headless runs whose last screens are the phases' pictures, and the keys that bring a
// window there.
struct PhaseWay {
    Phase phase;
    const char* script;
    std::vector<std::string> keys;  // xdotool commands, after the window has the focus
};
const PhaseWay kPhaseWays[] = {
    {Phase::title, "key Space\n", {"key", "space"}},
    {Phase::map,
     "key Space\nkey Down\nkey Enter\nwait 5\n",
     {"key", "--delay", "150", "space", "Down", "Return"}},
    {Phase::battle,
     "key Space\nkey Down\nkey Enter\nwait 5\nhold Down 100\nhold Right 300\n",
     {"key", "--delay", "150", "space", "Down", "Return", "sleep", "0.5", "keydown", "Down",
      "sleep", "1.0", "keyup", "Down"}},
};

const PhaseWay* wayTo(Phase phase) {
    for (const PhaseWay& w : kPhaseWays)
        if (w.phase == phase) return &w;
    return nullptr;
}

// The runs of an ending are stopped together, once each is where it should be (or has given
// up), so that no run's end is measured while the others are still starting.
class StartingLine {
public:
    explicit StartingLine(int runs) : left_(runs) {}
    void arrive() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (--left_ == 0) all_.notify_all();
        all_.wait(lock, [this] { return left_ <= 0; });
    }

private:
    std::mutex mutex_;
    std::condition_variable all_;
    int left_;
};

// Arrives at the line once: when told, or on the way out of a run that gave up.
struct Arrival {
    StartingLine& line;
    bool arrived = false;
    void now() {
        if (!arrived) line.arrive();
        arrived = true;
    }
    ~Arrival() { now(); }
};

// What one run left.
struct RunResult {
    std::string problem;  // "" when all was as it should be
    double took = 0;      // seconds from the stop to the end
};

class Endings : public ::testing::TestWithParam<Ending> {
protected:
    static void SetUpTestSuite() {
        scratch_ = new support::ScratchFolder("endings");
        data_ = scratch_->file("data");
        std::filesystem::copy(GLOOMFEN_SOURCE_DIR "/data", data_,
                              std::filesystem::copy_options::recursive);
        // A saved game in a house of the wild grass, its maps and its enemies.
        support::copyFiles(GLOOMFEN_SOURCE_DIR "/tests/battle/fixtures/world", data_,
                           {"map17.map", "map18.map", "map19.map", "save.dat", "enemy.dat"});
        seeds_ = livelySeeds(kRuns);
    }
    static void TearDownTestSuite() {
        delete scratch_;
        scratch_ = nullptr;
    }

    // The file of the phase's picture, from a headless run on the same data, seed and save.
    static std::string phasePicture(const PhaseWay& way) {
        const std::string folder = scratch_->file("phase-" + std::to_string(int(way.phase)));
        std::filesystem::create_directories(folder);
        const int code = support::runGameHeadless(
            folder, data_, way.script, {"--seed", kSeed, "--final-shot", folder + "/shot.png"});
        return code == 0 && std::filesystem::exists(folder + "/shot.png") ? folder + "/shot.png"
                                                                          : "";
    }

    static RunResult playOnce(const Ending& ending, const std::string& picture, int index,
                              class StartingLine& line);

    static support::ScratchFolder* scratch_;
    static std::string data_;
    static std::vector<uint32_t> seeds_;
};

support::ScratchFolder* Endings::scratch_ = nullptr;
std::string Endings::data_;
std::vector<uint32_t> Endings::seeds_;

// Types F12 and waits (at most `seconds`) for the screenshot it writes: the game takes it at
// its next key poll or retrace wait, so its coming shows the game at one. Its path; "" when none came.
std::string takeScreenshot(const support::PrivateDisplay& display, const std::string& folder,
                           std::vector<std::string>& seen, double seconds = 5) {
    if (!support::xdotool(display, {"key", "F12"})) return "";
    for (int i = 0; i < int(seconds * 50); ++i) {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
            const std::string path = entry.path().string();
            if (std::find(seen.begin(), seen.end(), path) != seen.end()) continue;
            // A file still being written has no end chunk yet.
            if (support::readFile(path).find("IEND") == std::string::npos) continue;
            seen.push_back(path);
            return path;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "";
}

// A battle's heading, the same in every battle (the map around the battle's window is not).
constexpr int kHeadingTop = 8, kHeadingBottom = 18, kHeadingLeft = 5, kHeadingRight = 315;

bool showsBattleHeading(const std::string& shot, const std::string& picture) {
    std::vector<uint8_t> got, want;
    if (!support::readShot(shot, got) || !support::readShot(picture, want)) return false;
    for (int y = kHeadingTop; y < kHeadingBottom; ++y) {
        const size_t from = size_t(y * 320 + kHeadingLeft) * 3,
                     to = size_t(y * 320 + kHeadingRight) * 3;
        if (!std::equal(got.begin() + long(from), got.begin() + long(to),
                        want.begin() + long(from)))
            return false;
    }
    return true;
}

// Whether the game came to the phase (its picture in the file `picture`). The title and the map
// show exactly the headless run's last screen. A battle is met by walking the grass to and fro:
// every pass with an arrow held rolls for one, so where it comes depends on the keys' timing,
// and only its heading is the same each time.
// "" when it did, else what went wrong.
std::string reached(Phase phase, const support::PrivateDisplay& display, const std::string& shots,
                    std::vector<std::string>& seen, const std::string& picture) {
    if (phase != Phase::battle) {
        // A loaded machine may take a while over the keys: a few looks.
        for (int look = 0; look < kLooks; ++look) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            const std::string shot = takeScreenshot(display, shots, seen);
            if (shot.empty()) return "no screenshot came";
            if (support::readFile(shot) == support::readFile(picture)) return "";
        }
        return "it shows another screen";
    }
    for (int leg = 0; leg < kBattleLegs; ++leg) {
        const char* arrow = leg % 2 ? "Left" : "Right";
        if (!support::xdotool(display, {"keydown", arrow, "sleep", "0.8", "keyup", arrow}))
            return "no keys typed";
        const std::string shot = takeScreenshot(display, shots, seen);
        if (shot.empty()) return "no screenshot came";
        if (showsBattleHeading(shot, picture)) return "";
    }
    return "no battle came";
}

RunResult Endings::playOnce(const Ending& ending, const std::string& picture, int index,
                            StartingLine& line) {
    Arrival arrival{line};
    RunResult run;
    support::PrivateDisplay display;
    if (!display.ready()) return {"the X server did not start", 0};
    const std::string dir = scratch_->file(std::string(ending.name) + "-" + std::to_string(index));
    std::filesystem::create_directories(dir);
    const std::string savedBefore = support::readFile(data_ + "/save.dat");
    support::writeFile(dir + "/save.dat", savedBefore);
    support::writeFile(dir + "/gloomfen.ini", "");

    support::ChildProcess game;
    const std::vector<std::string> args = {GLOOMFEN_GAME_EXE, "--window",
                                           "--scale",         "1",
                                           "--data",          data_,
                                           "--save-dir",      dir,
                                           "--config",        dir + "/gloomfen.ini",
                                           "--seed",          std::to_string(seeds_[size_t(index)]),
                                           "--record",        dir + "/recording.txt"};
    // The server has no graphics card: SDL's own renderer draws, as the game would pick anyway,
    // and Mesa, which SDL loads for the window all the same, starts none of its threads (one per
    // core, and a shader-cache writer at the lowest priority whose end, on a loaded machine,
    // holds up the end of the process for seconds).
    const std::vector<std::string> env = {"DISPLAY=" + display.name(),
                                          "SDL_AUDIODRIVER=dummy",
                                          "SDL_RENDER_DRIVER=software",
                                          "LP_NUM_THREADS=0",
                                          "MESA_SHADER_CACHE_DISABLE=true",
                                          "HOME=" + dir,
                                          "XDG_CONFIG_HOME=" + dir,
                                          "XDG_DATA_HOME=" + dir,
                                          "WAYLAND_DISPLAY",
                                          "SDL_VIDEODRIVER"};
    if (!game.start(args, env, dir + "/err.txt")) return {"the game did not start", 0};

    if (ending.phase == Phase::starting) {
        // Anywhere from the first instant to the loading screen's wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(40 * index));
    } else {
        // The game's window, once its screenshot shows that the game reads its keys: the first
        // window may give way to a second when the game changes renderers.
        std::vector<std::string> seen;
        bool waiting = false;
        for (int attempt = 0; attempt < 30 && !waiting; ++attempt)
            waiting = support::xdotool(display,
                                       {"search", "--sync", "--onlyvisible", "--name", "^Gloomfen",
                                        "windowfocus", "--sync", "%1"},
                                       30) &&
                      !takeScreenshot(display, dir + "/screenshots", seen, 1).empty();
        if (!waiting) return {"the game did not come to the loading screen's wait", 0};
        if (const PhaseWay* way = wayTo(ending.phase)) {
            if (!support::xdotool(display, way->keys)) return {"the keys were not typed", 0};
            const std::string missed =
                reached(ending.phase, display, dir + "/screenshots", seen, picture);
            if (!missed.empty()) return {"the game did not reach its phase: " + missed, 0};
        }
    }

    if (ending.phase != Phase::starting) arrival.now();
    const auto stopped = std::chrono::steady_clock::now();
    switch (ending.stop) {
        case Stop::term: game.signal(SIGTERM); break;
        case Stop::termThenServer:
            game.signal(SIGTERM);
            display.stop();
            break;
        case Stop::server: display.stop(); break;
        case Stop::hup: game.signal(SIGHUP); break;
        case Stop::interrupt: game.signal(SIGINT); break;
        case Stop::termTwice:
            game.signal(SIGTERM);
            game.signal(SIGTERM);
            break;
    }
    const bool gone = game.waitEnd(kGoneWithin);
    run.took = std::chrono::duration<double>(std::chrono::steady_clock::now() - stopped).count();
    const std::string err = support::readFile(dir + "/err.txt");
    auto fail = [&](const std::string& what) {
        if (run.problem.empty()) run.problem = what + "\n--- its stderr:\n" + err;
    };
    if (!gone) fail("still running " + std::to_string(kGoneWithin) + " s after the stop (killed)");

    const int status = game.status();
    const int signal = ending.stop == Stop::hup         ? SIGHUP
                       : ending.stop == Stop::interrupt ? SIGINT
                                                        : SIGTERM;
    if (ending.stop == Stop::server) {
        if (!WIFEXITED(status) || WEXITSTATUS(status) != kExitDisplayLost)
            fail("did not exit with " + std::to_string(kExitDisplayLost) + " (status " +
                 std::to_string(status) + ")");
        if (err.find("gloomfen: the display connection was lost\n") == std::string::npos ||
            err.find("display connection was lost") != err.rfind("display connection was lost"))
            fail("did not say once that the display connection was lost");
    } else if (!WIFSIGNALED(status) || WTERMSIG(status) != signal) {
        fail("did not end by signal " + std::to_string(signal) + " (status " +
             std::to_string(status) + ")");
    }
    for (const char* noise : {"X connection", "XIO", "Sanitizer", "runtime error"})
        if (err.find(noise) != std::string::npos) fail(std::string("printed '") + noise + "'");
    if (support::readFile(dir + "/save.dat") != savedBefore) fail("the save changed");
    if (std::filesystem::exists(dir + "/save.dat.new")) fail("a save was begun");
    if (ending.phase != Phase::starting && ending.stop != Stop::termTwice) {
        // Only a second signal may cut the recording short.
        const std::string recording = support::readFile(dir + "/recording.txt");
        if (recording.rfind("\n#@final ") == std::string::npos || recording.back() != '\n')
            fail("the recording was not finished:\n" +
                 recording.substr(recording.size() > 300 ? recording.size() - 300 : 0));
    }
    return run;
}

TEST_P(Endings, EveryRunIsGoneWithinTwoSecondsTheDocumentedWayWithTheSaveUntouched) {
    const Ending& ending = GetParam();
    std::string picture;
    if (const PhaseWay* way = wayTo(ending.phase)) {
        picture = phasePicture(*way);
        ASSERT_FALSE(picture.empty()) << "the headless run to the phase failed";
    }
    std::vector<RunResult> runs(kRuns);
    StartingLine line(kRuns);
    std::vector<std::thread> players;
    for (int i = 0; i < kRuns; ++i)
        players.emplace_back([&, i] { runs[size_t(i)] = playOnce(ending, picture, i, line); });
    for (std::thread& t : players) t.join();

    double longest = 0;
    for (int i = 0; i < kRuns; ++i) {
        EXPECT_EQ(runs[size_t(i)].problem, "") << "run " << i;
        longest = std::max(longest, runs[size_t(i)].took);
    }
    std::printf("%s: %d runs, the longest %.3f s from the stop to the end\n", ending.name, kRuns,
                longest);
}

INSTANTIATE_TEST_SUITE_P(WindowOnPrivateServer, Endings, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
