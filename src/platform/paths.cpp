// platform/paths.cpp - where the game's files live on the player's machine: the XDG folders, the data search, the save and screenshot folders.
#include "platform/paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "platform/backend.h"
#include "platform/files.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// Part of the settings, save and installed data paths alike, so changing it leaves existing
// players' files unfound.
const char kGameFolder[] = "gloomfen";
const char kSaveName[] = "save.dat";
const char kFontName[] = "font.dat";  // every data folder of the game has it

// Written by settleFolders alone; savePath and screenshotFolder fall back to the current folder
// while it is empty.
std::string gSaveFolder;  // "" until settleFolders chose it

// A missing or relative HOME falls through to the user's passwd entry; "" when that gives no
// folder either, which callers must check.
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

// The folder the program started in (the folders are settled before the game enters its data).
std::string hereFolder() {
    std::error_code error;
    const fs::path here = fs::current_path(error);
    return error ? "." : here.string();
}

// The font file stands for the whole data set. An error, such as a folder that cannot be read,
// counts as not found, so the search moves on.
bool holdsGame(const std::string& folder) {
    std::error_code error;
    return fs::is_regular_file(fs::path(folder) / kFontName, error);
}

// Makes the folder and those above it; false (after one line) when it cannot.
bool makeFolder(const std::string& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    // Judged by what is on the disk, because create_directories also returns false for a folder
    // that already existed.
    if (fs::is_directory(folder)) return true;
    std::fprintf(stderr, "gloomfen: cannot make the folder %s: %s\n", folder.c_str(),
                 error.message().c_str());
    return false;
}

// An installed program plays the data installed beside it and searches no further: the folder it
// was started in may be anyone's (a shared folder's data/ would choose the files and the SoundFont
// the game parses). A program that has none beside it (a build, make run) searches the list.
std::string chooseDataFolder() {
    const std::vector<std::string> list = dataSearchList(hereFolder(), programFolder());
    if (list.size() > 1 && !programFolder().empty() && holdsGame(list[1])) return list[1];
    for (const std::string& folder : list)
        if (holdsGame(folder)) return folder;
    return "";
}

void tellNoData(const Options& opts) {
    std::ostringstream text;
    text << "The game's data (" << kFontName << ") is in none of these folders:\n";
    for (const std::string& folder : dataSearchList(hereFolder(), programFolder()))
        text << "  " << folder << "\n";
    text << "Install the game, or name its data folder with --data DIR.\n";
    std::fprintf(stderr, "gloomfen: %s", text.str().c_str());
    if (!opts.headless) detail::showStartProblem(text.str());
}

// Reads an old save without trusting what stands under its name: a link is not followed (it could
// lead to anyone's file), only a regular file is read, and never more than the save reader itself
// reads. False, after one line saying why, when it is not taken.
bool readOldSave(const std::string& path, std::string& bytes) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    auto refuse = [&](const std::string& why) {
        std::fprintf(stderr, "gloomfen: the old save %s %s; it is not copied\n", path.c_str(),
                     why.c_str());
        if (fd >= 0) close(fd);
        return false;
    };
    if (fd < 0)
        return refuse(errno == ELOOP ? "is a link"
                                     : std::string("cannot be read: ") + std::strerror(errno));
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return refuse("is not a file");
    if (uint64_t(info.st_size) > kTextFileLimit)
        return refuse("is larger than a save can be (" + std::to_string(kTextFileLimit) +
                      " bytes)");
    bytes.clear();
    char chunk[65536];
    ssize_t got;
    while ((got = read(fd, chunk, sizeof chunk)) != 0) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return refuse(std::string("cannot be read: ") + std::strerror(errno));
        bytes.append(chunk, size_t(got));
        if (bytes.size() > kTextFileLimit) return refuse("grew larger than a save can be");
    }
    close(fd);
    return true;
}

}  // namespace

void copyOldSave(const std::string& dataFolder, bool (*readsAsSave)(const std::string& bytes)) {
    if (gSaveFolder.empty()) return;
    const std::string old = detail::resolvePath(dataFolder) + "/" + kSaveName;
    const std::string fresh = gSaveFolder + "/" + kSaveName;
    struct stat info {};
    if (lstat(old.c_str(), &info) != 0 || lstat(fresh.c_str(), &info) == 0) return;
    std::error_code error;
    if (fs::equivalent(detail::resolvePath(dataFolder), gSaveFolder, error)) return;
    std::string bytes;
    if (!readOldSave(old, bytes)) return;
    if (!readsAsSave(bytes)) {
        std::fprintf(stderr,
                     "gloomfen: the old save %s is not a save the game can load; it is "
                     "not copied\n",
                     old.c_str());
        return;
    }
    if (!makeFolder(gSaveFolder)) return;
    // Whole or not at all, and never over a save that another game made meanwhile.
    const WriteStep failed = writeFileSafely(fresh, bytes, false);
    if (failed == WriteStep::none)
        std::fprintf(stderr, "gloomfen: copied the old save %s to %s (the original stays)\n",
                     old.c_str(), fresh.c_str());
    else if (errno != EEXIST)
        std::fprintf(stderr, "gloomfen: cannot copy the old save %s to %s: %s\n", old.c_str(),
                     fresh.c_str(), std::strerror(errno));
}

std::string xdgFolder(const char* variable, const char* underHome) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return value;
    const std::string home = homeFolder();
    return home.empty() ? "" : home + "/" + underHome;
}

// An empty base is passed on as "", since joining onto it would give a path at the root,
// /gloomfen/gloomfen.ini.
std::string defaultSettingsPath() {
    const std::string config = xdgFolder("XDG_CONFIG_HOME", ".config");
    return config.empty() ? "" : config + "/" + kGameFolder + "/gloomfen.ini";
}

std::string padMappingsPath() {
    const std::string config = xdgFolder("XDG_CONFIG_HOME", ".config");
    return config.empty() ? "" : config + "/" + kGameFolder + "/gamecontrollerdb.txt";
}

std::string defaultSaveFolder() {
    const std::string data = xdgFolder("XDG_DATA_HOME", ".local/share");
    return data.empty() ? "" : data + "/" + kGameFolder;
}

std::vector<std::string> dataSearchList(const std::string& currentFolder,
                                        const std::string& programFolder) {
    const std::string installed = std::string("games/") + kGameFolder + "/data";
    std::vector<std::string> list = {currentFolder + "/data"};
    // A program in /usr/bin gives /usr/bin/../share/games/gloomfen/data, shortened to
    // /usr/share/games/gloomfen/data by text alone, without asking the disk.
    if (!programFolder.empty())
        list.push_back(
            fs::path(programFolder + "/../share/" + installed).lexically_normal().string());
    const std::string dataHome = defaultSaveFolder();
    if (!dataHome.empty()) list.push_back(dataHome + "/data");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    // Set but empty counts as unset: both get the standard's two default folders.
    std::stringstream entries(dirs && *dirs ? dirs : "/usr/local/share:/usr/share");
    std::string entry;
    while (std::getline(entries, entry, ':')) {
        // Two colons in a row give an empty entry, skipped like a relative one. Trailing slashes
        // are then trimmed, so /opt/share/ and /opt/share add the same folder.
        if (entry.empty() || entry[0] != '/') continue;
        while (entry.size() > 1 && entry.back() == '/') entry.pop_back();
        list.push_back(entry + "/" + installed);
    }
    return list;
}

std::string programFolder() {
    char buf[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length. On
    // failure the result is "", and dataSearchList leaves that folder out.
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "";
    return fs::path(std::string(buf, size_t(n))).parent_path().string();
}

bool settleFolders(Options& opts) {
    std::error_code error;
    if (!opts.dataDir.empty() && !fs::is_directory(detail::resolvePath(opts.dataDir), error)) {
        // A named folder that is not there is told as plainly as no data at all.
        const bool there = fs::exists(detail::resolvePath(opts.dataDir), error);
        const std::string text = "The data folder " + opts.dataDir +
                                 (there ? " is not a folder.\n" : " does not exist.\n");
        std::fprintf(stderr, "gloomfen: %s", text.c_str());
        if (!opts.headless) detail::showStartProblem(text);
        return false;
    }
    if (opts.dataDir.empty()) {
        opts.dataDir = chooseDataFolder();
        if (opts.dataDir.empty()) {
            tellNoData(opts);
            return false;
        }
    }
    gSaveFolder = opts.saveDir.empty() ? defaultSaveFolder() : detail::resolvePath(opts.saveDir);
    if (gSaveFolder.empty()) gSaveFolder = hereFolder();
    opts.saveDir = gSaveFolder;
    return true;
}

std::string savePath(const std::string& name) {
    if (gSaveFolder.empty()) return name;
    // The result is ignored: the path is returned even if the folder could not be made, so the
    // caller's own opening of the file must handle failure.
    makeFolder(gSaveFolder);
    return gSaveFolder + "/" + name;
}

std::string screenshotFolder() {
    if (gSaveFolder.empty()) return ".";
    const std::string folder = gSaveFolder + "/screenshots";
    makeFolder(folder);
    return folder;
}

}  // namespace platform
