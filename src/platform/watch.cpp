// platform/watch.cpp - --watch on the desktop: the data folder watched with inotify, and gloomfen-tool's lint run on it.
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/platform.h"

// A watcher thread blocks on inotify events and collects the names of saved files in a list under
// a lock, then calls the wake function it was given. The game's side asks whether names are
// waiting and takes the whole list in one go. The lint check works on a scratch folder laid out
// like the watched one, with the changed files' new bytes in place of the old, and runs the tool
// there as a child process with a deadline. startDataWatch must have succeeded first, since it
// fills in the folder that the watcher's messages and the lint layout use.
extern char** environ;

namespace platform {

namespace {

std::mutex gSavedLock;
std::vector<std::string> gSaved;  // names saved and not yet taken, each once
bool gWatching = false;
// Set before the watcher's thread starts, which is why that thread reads it without the lock.
std::string gFolder;  // the watched folder, absolute

// Lint of a data folder takes a few hundredths of a second; a tool that hangs is given up on.
constexpr int kLintSeconds = 10;
// The most of lint's report that is read: the first error is near its start.
constexpr size_t kLintOutputLimit = 1 << 20;

void noteSaved(const std::string& name) {
    std::lock_guard<std::mutex> hold(gSavedLock);
    // A file saved twice before the list is taken is handed over once; after savedDataFiles
    // empties the list, the next save is noted again.
    for (const std::string& n : gSaved)
        if (n == name) return;
    gSaved.push_back(name);
}

// The watcher's thread: reads the folder's events for the life of the program.
void watchLoop(int fd, void (*wake)()) {
    // Room for 16 events with the longest names. The kernel packs events of varying length back to
    // back, and the alignment lets the buffer be read as inotify_event in place.
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return;
        bool saved = false;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Stepping on before the event is looked at lets the continue below go to the next
            // one; len counts the name with its padding.
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
                std::fprintf(stderr,
                             "gloomfen: the data folder %s is gone; saved files are no longer "
                             "taken up\n",
                             gFolder.c_str());
                return;
            }
            if (event->mask & IN_Q_OVERFLOW) {
                std::fprintf(stderr,
                             "gloomfen: too many files saved at once; save again the ones "
                             "the game should take up\n");
                continue;
            }
            // Events about the folder itself carry no name (len 0). A file counts as saved when a
            // writer closes it or when a finished file is renamed into place, so a half-written
            // one is not announced by its creation.
            if (event->len && (event->mask & (IN_CLOSE_WRITE | IN_MOVED_TO))) {
                noteSaved(event->name);
                saved = true;
            }
        }
        // One wake for the whole batch read, after its names are in the list. It runs on the
        // watcher's thread, and may be null.
        if (saved && wake) wake();
    }
}

// gloomfen-tool beside the program (as the build and the installed package put it), else on PATH.
std::string toolPath() {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        // readlink adds no terminating zero; the size passed to it left one byte for this.
        self[n] = 0;
        std::string beside = std::string(self);
        // Keeps the slash: "/usr/bin/gloomfen" becomes "/usr/bin/", then "/usr/bin/gloomfen-tool".
        beside.erase(beside.rfind('/') + 1);
        beside += "gloomfen-tool";
        if (access(beside.c_str(), X_OK) == 0) return beside;
    }
    // Without a slash in the name, posix_spawnp searches PATH for it.
    return "gloomfen-tool";
}

std::string lowerName(std::string name) {
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return name;
}

// Runs the tool's lint on folder; its output, false when it could not be run to its end.
bool runLint(const std::string& folder, std::string& output) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy made as descriptor 1 stays open across the exec, while the pipe's own two ends are
    // closed there by O_CLOEXEC.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string tool = toolPath();
    std::string lint = "lint";
    std::vector<char*> argv = {const_cast<char*>(tool.c_str()), lint.data(),
                               const_cast<char*>(folder.c_str()), nullptr};
    pid_t child = -1;
    const int spawned = posix_spawnp(&child, tool.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end has to go, or the read below would not see the end of the output when
    // the child exits.
    close(out[1]);
    // posix_spawnp returns the error number itself, so the message uses that and not errno.
    if (spawned != 0) {
        close(out[0]);
        output = "cannot run " + tool + ": " + std::strerror(spawned);
        return false;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(kLintSeconds);
    bool ended = false;
    char chunk[4096];
    for (;;) {
        // The time left is worked out afresh each round, so a tool that keeps printing does not
        // push the deadline back.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              until - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) break;
        pollfd p{out[0], POLLIN, 0};
        const int ready = poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        const ssize_t got = read(out[0], chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ended = true;
            break;
        }
        // Past the limit the output is still read but dropped; if reading stopped, the tool would
        // block on a full pipe and run into the deadline.
        if (output.size() < kLintOutputLimit) output.append(chunk, size_t(got));
    }
    close(out[0]);
    if (!ended) kill(child, SIGKILL);
    int status = 0;
    // Waits for a killed child too, so that no zombie process is left behind.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!ended) {
        output = tool + " lint did not finish within " + std::to_string(kLintSeconds) + " seconds";
        return false;
    }
    // 0: clean, 1: errors found; anything else is the tool failing.
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
        output = tool + " lint failed on the data folder";
        return false;
    }
    return true;
}

}  // namespace

namespace detail {

bool startDataWatch(const std::string& folder, void (*wake)()) {
    char real[PATH_MAX];
    // The path must be absolute: firstLintError makes links to the folder's entries from another
    // folder, where a relative target would point elsewhere.
    if (!realpath(resolvePath(folder).c_str(), real)) {
        std::fprintf(stderr, "gloomfen: --watch: cannot find the data folder %s: %s\n",
                     folder.c_str(), std::strerror(errno));
        return false;
    }
    gFolder = real;
    const int fd = inotify_init1(IN_CLOEXEC);
    // IN_ONLYDIR makes the call fail when the path is not a folder.
    if (fd < 0 || inotify_add_watch(fd, real,
                                    IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                                        IN_ONLYDIR) < 0) {
        std::fprintf(stderr, "gloomfen: --watch: cannot watch %s: %s\n", real,
                     std::strerror(errno));
        if (fd >= 0) close(fd);
        return false;
    }
    gWatching = true;
    std::thread(watchLoop, fd, wake).detach();
    std::fprintf(stderr, "gloomfen: watching %s for saved files\n", real);
    return true;
}

bool dataFilesPending() {
    std::lock_guard<std::mutex> hold(gSavedLock);
    return !gSaved.empty();
}

}  // namespace detail

std::vector<std::string> savedDataFiles() {
    if (!gWatching) return {};
    std::lock_guard<std::mutex> hold(gSavedLock);
    std::vector<std::string> saved;
    // The swap takes the names and empties the list under one lock, so a save noted meanwhile
    // lands in this batch or the next.
    saved.swap(gSaved);
    return saved;
}

// Returns the line of lint's first error, or an empty text when lint ran and reported none. When
// ran is false the text tells of a failure to run the check, not of an error in the data, so
// callers need to look at ran as well.
std::string firstLintError(const std::vector<std::pair<std::string, std::string>>& replaced,
                           bool& ran) {
    namespace fs = std::filesystem;
    ran = false;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/gloomfen-watch-XXXXXX";
    if (!mkdtemp(pattern.data()))
        return "cannot make a folder for lint: " + std::string(std::strerror(errno));
    const std::string scratch = pattern;
    // The folder's files as links, those replaced written out instead.
    std::error_code ec;
    bool laid = true;
    for (const fs::directory_entry& e : fs::directory_iterator(gFolder, ec)) {
        const std::string name = e.path().filename().string();
        bool isReplaced = false;
        // Compared without regard to ASCII case: a new "map.dat" takes the place of "MAP.DAT"
        // instead of lying beside it.
        for (const auto& r : replaced)
            isReplaced = isReplaced || lowerName(r.first) == lowerName(name);
        if (!isReplaced) fs::create_symlink(e.path(), scratch + "/" + name, ec);
        if (ec) laid = false;
    }
    for (const auto& [name, bytes] : replaced)
        laid = writeFileSafely(scratch + "/" + name, bytes) == WriteStep::none && laid;
    std::string output;
    if (!laid) {
        output = "cannot lay out the data folder for lint in " + scratch;
    } else if (runLint(scratch, output)) {
        ran = true;
        size_t at = output.find(": error: ");
        if (at == std::string::npos) {
            output.clear();
        } else {
            // Cuts out the whole line around the match. In "a.txt:1: ok\nb.txt:3: error: bad\n"
            // the match is at 19, the newlines at 11 and 31, so 19 characters from 12 are kept:
            // "b.txt:3: error: bad".
            const size_t start = output.rfind('\n', at);
            const size_t end = output.find('\n', at);
            output = output.substr(start == std::string::npos ? 0 : start + 1,
                                   end == std::string::npos
                                       ? std::string::npos
                                       : end - (start == std::string::npos ? 0 : start + 1));
        }
    }
    // Removes the links themselves, not the data files they point to.
    fs::remove_all(scratch, ec);
    return output;
}

}  // namespace platform
