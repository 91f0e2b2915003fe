// platform/settings.h - the player's settings file (gloomfen.ini): reading it into the run's options, and the commented file of defaults.
#pragma once

#include <string>
#include <vector>

#include "platform/game_keys.h"
#include "platform/platform.h"

namespace platform {

// Reads an INI settings file into opts. Every bad line (an unknown section or key, a value out of
// range, a line without "=") is named as "file:line: ..." on stderr and skipped; the rest is used.
// False (after one line) only when the file cannot be read.
bool loadSettings(const std::string& path, Options& opts);

// The settings file with every setting at its default, commented out, as the first start writes it.
std::string defaultSettingsText();
// Writes defaultSettingsText() to path, making its folder; never replaces a file that exists.
bool writeDefaultSettings(const std::string& path);

// The host keys (SDL key codes) that give a game key: the settings file's, else the built-in ones.
std::vector<int32_t> keysFor(const Options& opts, GameKey key);

}  // namespace platform
