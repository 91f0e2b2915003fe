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
// The pads SDL does not know, described in SDL's mapping lines, beside the settings file of the
// settings folder: $XDG_CONFIG_HOME/gloomfen/gamecontrollerdb.txt ("" without a home folder).
std::string padMappingsPath();
std::string defaultSaveFolder();  // $XDG_DATA_HOME/gloomfen

// The folders searched for the game's data when none is named, in order: data/ in the current
// folder, the data installed beside the program (programFolder/../share/games/gloomfen/data),
// $XDG_DATA_HOME/gloomfen/data, then each $XDG_DATA_DIRS entry + /games/gloomfen/data.
std::vector<std::string> dataSearchList(const std::string& currentFolder,
                                        const std::string& programFolder);
std::string programFolder();  // the folder of the running program

// Settles the run's folders before anything is shown: the data folder (searched for when none is
// named; when none holds the game, the folders tried are listed on stderr and, with a display, in
// a message box, and the result is false), and the save folder.
bool settleFolders(Options& opts);

// Copies an old save of the data folder once into a save folder that has none: only a regular
// file (a link is not followed), no larger than a save can be, that readsAsSave takes for a save
// the game loads; written whole through the safe write, never over a save that is there. Each
// refusal is one line on stderr; the original is left as it is.
void copyOldSave(const std::string& dataFolder, bool (*readsAsSave)(const std::string& bytes));

// The folder F12 writes screenshots into: screenshots/ in the save folder, made when needed.
std::string screenshotFolder();

}  // namespace platform
