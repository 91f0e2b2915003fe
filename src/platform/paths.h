// platform/paths.h - where the game's files live on the player's machine: the XDG folders, the data search, the save and screenshot folders.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {

// The folder an XDG variable names when its value is an absolute path (a relative value is
// ignored, as the XDG Base Directory standard says), else $HOME/underHome; "" without either.
std::string xdgFolder(const char* variable, const char* underHome);
std::string defaultSettingsPath();  // $XDG_CONFIG_HOME/gloomfen/gloomfen.ini
std::string defaultSaveFolder();    // $XDG_DATA_HOME/gloomfen

// The folders searched for the game's data when none is named, in order: data/ in the current
// folder, the data installed beside the program (programFolder/../share/games/gloomfen/data),
// $XDG_DATA_HOME/gloomfen/data, then each $XDG_DATA_DIRS entry + /games/gloomfen/data.
std::vector<std::string> dataSearchList(const std::string& currentFolder,
                                        const std::string& programFolder);
std::string programFolder();  // the folder of the running program

// Settles the run's folders before anything is shown: the data folder (searched for when none is
// named; when none holds the game, the folders tried are listed on stderr and, with a display, in
// a message box, and the result is false), and the save folder, into which an old save of the data
// folder is copied once.
bool settleFolders(Options& opts);

// The folder F12 writes screenshots into: screenshots/ in the save folder, made when needed.
std::string screenshotFolder();

}  // namespace platform
