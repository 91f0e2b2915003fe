// tests/support/game_run.cpp - the game program run headless on a data folder.
#include "game_run.h"

#include "scratch_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

namespace support {

// Starts the game as a child process, watches it until it ends or its time runs out, and turns the
// outcome into a GameRun. runGame and runGameHeadless write the script to input.txt, build the
// argument list and hand it to runGameWith, which does the forking, the waiting and the reading
// back. What the game prints travels through fixed file names in the given folder, so two runs at
// once need separate folders.
bool GameRun::clean() const {
    // The exit code plays no part: a run that exits with 3 and prints no sanitizer report still
    // counts, so a test that cares must look at exitCode too.
    if (!started || timedOut || signal != 0) return false;
    for (const char* report :
         {"AddressSanitizer", "LeakSanitizer", "runtime error:", "UndefinedBehaviorSanitizer"})
        if (err.find(report) != std::string::npos) return false;
    return true;
}

std::string GameRun::describe() const {
    std::ostringstream s;
    s << (timedOut ? "hung; " : "") << "signal " << signal << ", exit " << exitCode
      << "\n--- stdout:\n"
      << out.substr(0, 2000) << "\n--- stderr:\n"
      << err.substr(0, 4000);
    return s.str();
}

void copyGameData(const fs::path& where) {
    fs::copy(fs::path(GLOOMFEN_SOURCE_DIR) / "data", where, fs::copy_options::recursive);
    // Removing a file that does not exist is no error, so this works with or without a save in the
    // source folder.
    fs::remove(where / "save.dat");
    fs::remove(where / "save.dat.new");
}

GameRun runGame(const fs::path& data, const std::string& inputScript, uint32_t seed,
                int timeoutSeconds, const fs::path& finalShot) {
    // For data /tmp/x/data this is /tmp/x, so the script and the captured output land beside the
    // data folder, not in it. A trailing slash would make it the data folder itself.
    const fs::path folder = data.parent_path();
    const fs::path input = folder / "input.txt";
    writeFile(input, inputScript);
    RunOptions opts;
    // The data folder is the save folder too, so the save is found where the tests look for it.
    opts.args = {"--headless", "--data",       data.string(), "--save-dir",        data.string(),
                 "--input",    input.string(), "--seed",      std::to_string(seed)};
    if (!finalShot.empty()) {
        opts.args.push_back("--final-shot");
        opts.args.push_back(finalShot.string());
    }
    opts.timeoutSeconds = timeoutSeconds;
    return runGameWith(folder, opts);
}

int runGameHeadless(const std::string& workFolder, const std::string& dataFolder,
                    const std::string& script, const std::vector<std::string>& options) {
    const std::string input = workFolder + "/input.txt";
    if (!writeFile(input, script)) return -1;
    // A run on the repository's own data folder saves into the work folder: no test writes into data/.
    std::error_code error;
    // Compares the folders themselves, not their spelling, so a relative path or a symlink to
    // data/ is recognised. On an error the answer is false, and saves go to dataFolder.
    const bool sourceData = fs::equivalent(dataFolder, GLOOMFEN_SOURCE_DIR "/data", error);
    RunOptions opts;
    opts.args = {"--headless",
                 "--input",
                 input,
                 "--data",
                 dataFolder,
                 "--save-dir",
                 sourceData ? workFolder : dataFolder};
    opts.args.insert(opts.args.end(), options.begin(), options.end());
    const GameRun run = runGameWith(workFolder, opts);
    writeFile(workFolder + "/out.txt", run.out + run.err);
    return run.started && !run.timedOut && run.signal == 0 ? run.exitCode : -1;
}

GameRun runGameWith(const fs::path& folder, const RunOptions& opts) {
    GameRun run;
    const fs::path outFile = folder / "stdout.txt";
    const fs::path errFile = folder / "stderr.txt";
    std::vector<std::string> args = {GLOOMFEN_GAME_EXE};
    args.insert(args.end(), opts.args.begin(), opts.args.end());
    const pid_t pid = fork();
    if (pid < 0) return run;
    if (pid == 0) {
        if (opts.closeStandardStreams) {
            for (int fd = 0; fd <= 2; ++fd) close(fd);
        } else {
            const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // _exit leaves without flushing stdio buffers or running exit handlers inherited from
            // the test process.
            if (out < 0 || err < 0) _exit(126);
            dup2(out, 1);
            dup2(err, 2);
        }
        // putenv keeps the pointer itself; the strings in opts stay alive until execv replaces the
        // process.
        for (const std::string& setting : opts.environment)
            putenv(const_cast<char*>(setting.c_str()));
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // Says only that the fork worked: when execv fails, the run still counts as started, with exit
    // code 127.
    run.started = true;
    int status = 0;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(opts.timeoutSeconds);
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Collects the killed child so that no zombie stays behind. Its status is not decoded:
            // a hang keeps signal 0 and exitCode -1, and timedOut alone marks it.
            waitpid(pid, &status, 0);
            run.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // An exit with 3 gives signal 0 and exitCode 3; an end by signal 11 gives signal 11 and leaves
    // exitCode at -1.
    if (!run.timedOut) {
        if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
        if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    }
    if (!opts.closeStandardStreams) {
        run.out = readFile(outFile);
        run.err = readFile(errFile);
    }
    std::smatch m;
    static const std::regex exhausted("input exhausted at retrace ([0-9]+)");
    if (std::regex_search(run.out, m, exhausted) || std::regex_search(run.err, m, exhausted))
        run.exhaustedAt = std::stol(m[1]);
    return run;
}

}  // namespace support
