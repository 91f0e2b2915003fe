// tests/support/headless_child.cpp - game routines run in a child process on the headless host, keys from an input script.
#include "headless_child.h"

#include <sys/wait.h>

#include "scratch_files.h"
#include "screen/screen.h"

namespace support {

namespace {

// Runs a routine in a forked child and brings its report back through a file. The report settings
// are globals because an exit handler takes no arguments: the path is set before the fork, the
// callback and the flag in the child. Whether the routine returns or the game calls exit first,
// writeReport runs on the way out, and the parent reads the file after waiting.
std::string gReportPath;
void (*gReport)(bool, std::FILE*) = nullptr;
bool gReturned = false;

void writeReport() {
    if (std::FILE* f = std::fopen(gReportPath.c_str(), "wb")) {
        gReport(gReturned, f);
        std::fclose(f);
    }
}

}  // namespace

bool runInHeadlessChild(const std::string& folder, const std::string& keys,
                        const std::function<void()>& routine,
                        void (*report)(bool returned, std::FILE* file), std::string& reportBytes) {
    const std::string scratch = makeScratchFolder("child");
    if (scratch.empty()) return false;
    const std::string script = scratch + "/input.txt";
    gReportPath = scratch + "/report.bin";
    if (!writeFile(script, keys)) {
        removeFolder(scratch);
        return false;
    }
    // Empties the stdio buffers before the fork; otherwise the child would inherit pending text
    // and std::exit would print it a second time.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(3);
        platform::Options opts;
        opts.headless = true;
        opts.inputScript = script;
        if (!platform::start(opts)) _exit(4);
        gReport = report;
        gReturned = false;
        std::atexit(writeReport);  // runs first when a game waiting for keys ends the run
        ::openScreen(platform::ScreenMode::Game);
        routine();
        gReturned = true;
        std::exit(0);
    }
    int status = 0;
    // A failed fork gives pid -1, which skips the wait and makes the result false.
    const bool ended = pid > 0 && waitpid(pid, &status, 0) == pid;
    std::FILE* in = std::fopen(gReportPath.c_str(), "rb");
    const bool ok = ended && WIFEXITED(status) && WEXITSTATUS(status) == 0 && in;
    reportBytes.clear();
    if (in) {
        reportBytes = readFile(gReportPath);
        std::fclose(in);
    }
    removeFolder(scratch);
    return ok;
}

}  // namespace support
