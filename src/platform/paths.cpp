// platform/paths.cpp - where the game's files live on the player's machine: the XDG folders, the data search, the save and screenshot folders.
#include "platform/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/backend.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

const char kGameFolder[] = "gloomfen";
const char kSaveName[] = "save.dat";
const char kFontName[] = "font.dat";  // every data folder of the game has it

std::string gSaveFolder;  // "" until settleFolders chose it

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

bool holdsGame(const std::string& folder) {
    std::error_code error;
    return fs::is_regular_file(fs::path(folder) / kFontName, error);
}

// Makes the folder and those above it; false (after one line) when it cannot.
bool makeFolder(const std::string& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (fs::is_directory(folder)) return true;
    std::fprintf(stderr, "gloomfen: cannot make the folder %s: %s\n", folder.c_str(),
                 error.message().c_str());
    return false;
}

std::string chooseDataFolder() {
    for (const std::string& folder : dataSearchList(hereFolder(), programFolder()))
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

// An old save kept in the data folder moves with the player: copied once into a save folder that
// has none, the original left as it is.
void copyOldSave(const std::string& dataFolder, const std::string& saveFolder) {
    std::error_code error;
    const fs::path old = fs::path(dataFolder) / kSaveName;
    const fs::path fresh = fs::path(saveFolder) / kSaveName;
    if (!fs::is_regular_file(old, error) || fs::exists(fresh, error)) return;
    if (fs::equivalent(dataFolder, saveFolder, error)) return;
    if (!makeFolder(saveFolder)) return;
    if (fs::copy_file(old, fresh, error))
        std::fprintf(stderr, "gloomfen: copied the old save %s to %s (the original stays)\n",
                     old.c_str(), fresh.c_str());
    else
        std::fprintf(stderr, "gloomfen: cannot copy the old save %s to %s: %s\n", old.c_str(),
                     fresh.c_str(), error.message().c_str());
}

}  // namespace

std::string xdgFolder(const char* variable, const char* underHome) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return value;
    const std::string home = homeFolder();
    return home.empty() ? "" : home + "/" + underHome;
}

std::string defaultSettingsPath() {
    const std::string config = xdgFolder("XDG_CONFIG_HOME", ".config");
    return config.empty() ? "" : config + "/" + kGameFolder + "/gloomfen.ini";
}

std::string defaultSaveFolder() {
    const std::string data = xdgFolder("XDG_DATA_HOME", ".local/share");
    return data.empty() ? "" : data + "/" + kGameFolder;
}

std::vector<std::string> dataSearchList(const std::string& currentFolder,
                                        const std::string& programFolder) {
    const std::string installed = std::string("games/") + kGameFolder + "/data";
    std::vector<std::string> list = {currentFolder + "/data"};
    if (!programFolder.empty())
        list.push_back(
            fs::path(programFolder + "/../share/" + installed).lexically_normal().string());
    const std::string dataHome = defaultSaveFolder();
    if (!dataHome.empty()) list.push_back(dataHome + "/data");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::stringstream entries(dirs && *dirs ? dirs : "/usr/local/share:/usr/share");
    std::string entry;
    while (std::getline(entries, entry, ':')) {
        if (entry.empty() || entry[0] != '/') continue;
        while (entry.size() > 1 && entry.back() == '/') entry.pop_back();
        list.push_back(entry + "/" + installed);
    }
    return list;
}

std::string programFolder() {
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "";
    return fs::path(std::string(buf, size_t(n))).parent_path().string();
}

bool settleFolders(Options& opts) {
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
    copyOldSave(detail::resolvePath(opts.dataDir), gSaveFolder);
    return true;
}

std::string savePath(const std::string& name) {
    if (gSaveFolder.empty()) return name;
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
