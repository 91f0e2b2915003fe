// fuzz/fuzz_shots.cpp - a shot line's name against the player's shots folder: a file is made only
// inside the folder, by the name the line gives, never through a link and never over a file; a
// link, a file and a folder planted inside and beside it are left as they were.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "fuzz_shown.h"
#include "platform/shot_file.h"

using namespace platform::detail;

namespace {

// The scratch folder: "outside" (a file) beside "shots", the folder the player named, which holds
// a link to that file, a link to the scratch folder itself, a link to nowhere, a file of the
// player's, a subfolder and a FIFO.
struct Scene {
    std::string root;
    int shots = -1;
};

const std::set<std::string> kPlanted = {"to-outside", "up", "nowhere", "mine", "sub", "fifo"};

void plant(int folder, const char* name, const char* target) {
    if (symlinkat(target, folder, name) != 0) std::abort();
}

void writeAt(int folder, const char* name, const char* text) {
    const int fd = openat(folder, name, O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0 || write(fd, text, strlen(text)) != ssize_t(strlen(text)) || close(fd) != 0)
        std::abort();
}

const Scene& scene() {
    static const Scene made = [] {
        char folder[] = "/tmp/gloomfen-fuzz-shots-XXXXXX";
        if (!mkdtemp(folder)) std::abort();
        Scene s;
        s.root = folder;
        const int root = open(folder, O_RDONLY | O_DIRECTORY);
        if (root < 0 || mkdirat(root, "shots", 0755) != 0) std::abort();
        writeAt(root, "outside", "precious\n");
        s.shots = openat(root, "shots", O_RDONLY | O_DIRECTORY);
        if (s.shots < 0) std::abort();
        plant(s.shots, "to-outside", "../outside");
        plant(s.shots, "up", "..");
        plant(s.shots, "nowhere", "../gone");
        writeAt(s.shots, "mine", "mine\n");
        if (mkdirat(s.shots, "sub", 0755) != 0 || mkfifoat(s.shots, "fifo", 0644) != 0)
            std::abort();
        close(root);
        // The scratch folder goes with the process, when it ends by returning or by exit.
        static const std::string removed = s.root;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(removed, ignored);
        });
        return s;
    }();
    return made;
}

std::set<std::string> entries(const std::string& path) {
    std::set<std::string> names;
    DIR* dir = opendir(path.c_str());
    if (!dir) std::abort();
    while (const dirent* e = readdir(dir))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
            names.insert(e->d_name);
    closedir(dir);
    return names;
}

std::string contents(const std::string& path) {
    char buf[64];
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW);
    if (fd < 0) std::abort();
    const ssize_t n = read(fd, buf, sizeof buf);
    close(fd);
    return n < 0 ? std::string() : std::string(buf, size_t(n));
}

std::string linkTarget(int folder, const char* name) {
    char buf[PATH_MAX];
    const ssize_t n = readlinkat(folder, name, buf, sizeof buf);
    return n < 0 ? std::string() : std::string(buf, size_t(n));
}

// Everything planted is as it was, and nothing else is there.
void checkScene(const Scene& s) {
    if (entries(s.root) != std::set<std::string>{"outside", "shots"}) std::abort();
    if (entries(s.root + "/shots") != kPlanted) std::abort();
    if (!entries(s.root + "/shots/sub").empty()) std::abort();
    if (contents(s.root + "/outside") != "precious\n") std::abort();
    if (contents(s.root + "/shots/mine") != "mine\n") std::abort();
    if (linkTarget(s.shots, "to-outside") != "../outside" || linkTarget(s.shots, "up") != ".." ||
        linkTarget(s.shots, "nowhere") != "../gone")
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Scene& s = scene();
    const std::string name(reinterpret_cast<const char*>(data), size);
    const std::string folderName = s.root + "/shots";
    ShotFile shot = makeShotFile(s.shots, folderName, name);
    const bool plain = !name.empty() && name != "." && name != ".." &&
                       name.find_first_of(std::string("/\0", 2)) == std::string::npos;
    if (shot.fd >= 0) {
        // A new regular file of that very name, inside the folder.
        struct stat made {
        }, there{};
        if (!plain || kPlanted.count(name) || !shot.complaint.empty() || shot.folder != s.shots ||
            shot.name != name || shot.path != folderName + "/" + name ||
            fstat(shot.fd, &made) != 0 || !S_ISREG(made.st_mode) || made.st_size != 0 ||
            made.st_nlink != 1 ||
            fstatat(s.shots, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 ||
            there.st_ino != made.st_ino || there.st_dev != made.st_dev)
            std::abort();
        discardShotFile(shot);
        if (shot.fd != -1 || faccessat(s.shots, name.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) == 0)
            std::abort();
    } else {
        // Refused: a name that is no plain name, one already there, or one too long for a name.
        fuzzing::checkShown(shot.complaint);
        if (plain && !kPlanted.count(name) && name.size() <= NAME_MAX) std::abort();
        if (!plain && shot.complaint.find("is no plain file name") == std::string::npos)
            std::abort();
    }
    checkScene(s);
    return 0;
}
