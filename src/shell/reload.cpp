// shell/reload.cpp - --watch: the files a modder saves in the data folder taken up by the running game.
#include "shell/reload.h"

#include <strings.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/platform.h"
#include "screen/font.h"
#include "screen/image.h"
#include "screen/tilebank.h"
#include "sound/music.h"
#include "world/exits.h"
#include "world/reload.h"

namespace {

enum class Kind { none, map, script, picture, palette, font, song, roster };

struct KindName {
    Kind kind;
    const char* words;  // as the title says it
};

bool sameName(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

bool endsWith(const std::string& name, const char* tail) {
    const std::string t = tail;
    return name.size() > t.size() && sameName(name.substr(name.size() - t.size()), t);
}

// What a file of the data folder holds, by the name the game opens it under.
Kind kindOf(const std::string& name, int& song) {
    for (int m = 1; m <= kOutdoorMaps; ++m)
        if (sameName(name, outdoorFile(m)) || sameName(name, interiorFile(m))) return Kind::map;
    if (endsWith(name, ".npc")) return Kind::script;
    for (const TileFile& file : kTileFiles)
        if (sameName(name, file.fileName)) return Kind::picture;
    if (sameName(name, "nmedia.pal")) return Kind::palette;
    if (sameName(name, "font.dat")) return Kind::font;
    if (sameName(name, "enemy.dat")) return Kind::roster;
    for (int i = 0; i < kSongCount; ++i)
        if (sameName(name, kSongFiles[i])) {
            song = i;
            return Kind::song;
        }
    return Kind::none;
}

// The contents the game has of each file, by the file's name in the folder.
std::map<std::string, std::string> lastGood;

std::string readBytes(const std::string& name, bool& read) {
    std::string bytes;
    read = readGameFile(name, kTextFileLimit, bytes);
    return bytes;
}

void say(const std::string& words) {
    std::fprintf(stderr, "gloomfen: %s\n", words.c_str());
    platform::setWindowTitle(std::string(platform::kGameTitle) + " - " + words);
}

// Puts the file to use; false when the game's own loader refuses it after all.
bool takeUp(Kind kind, int song, const std::string& name) {
    switch (kind) {
        case Kind::map:
            // Another map than the player's is read when the player next enters it.
            return !sameName(name, currentMapFile()) || reloadCurrentMap();
        case Kind::picture: LoadTiles(); return true;
        case Kind::palette: SetupPalette(); return true;
        case Kind::font: FontLoad(); return true;
        case Kind::song: return reloadSong(song);
        case Kind::script:  // read whenever a script runs, the roster whenever a battle starts
        case Kind::roster:
        case Kind::none: return true;
    }
    return true;
}

void takeUpFile(const std::string& name) {
    int song = -1;
    const Kind kind = kindOf(name, song);
    if (kind == Kind::none) return;
    const bool wasHeld = gameFileHeld(name);
    releaseGameFile(name);
    bool read = false;
    const std::string bytes = readBytes(name, read);
    auto good = lastGood.find(name);
    if (!read) {
        // Removed, or something other than a file put in its place: the game goes on with the
        // last good copy where it has one.
        if (good != lastGood.end()) holdGameFile(name, good->second);
        say(name + " cannot be read; the game keeps the one it has");
        return;
    }
    if (!wasHeld && good != lastGood.end() && good->second == bytes) return;  // saved unchanged

    // Lint sees the folder as the game would read it: every file refused before as it was.
    std::vector<std::pair<std::string, std::string>> replaced;
    for (const auto& [other, otherBytes] : lastGood)
        if (other != name && gameFileHeld(other)) replaced.emplace_back(other, otherBytes);
    bool ran = false;
    const std::string problem = platform::firstLintError(replaced, ran);
    if (!ran)
        std::fprintf(stderr, "gloomfen: %s; %s taken up unchecked\n", problem.c_str(),
                     name.c_str());
    if (ran && !problem.empty()) {
        if (good != lastGood.end()) holdGameFile(name, good->second);
        say("kept the old " + name + ": " + problem);
        return;
    }
    if (!takeUp(kind, song, name)) {
        if (good != lastGood.end()) {
            holdGameFile(name, good->second);
            takeUp(kind, song, name);
        }
        say("kept the old " + name + ": the game cannot load the new one");
        return;
    }
    lastGood[name] = bytes;
    say("reloaded " + name);
}

}  // namespace

void startTakingUpSavedFiles() {
    for (const std::string& name : listGameFiles()) {
        int song = -1;
        if (kindOf(name, song) == Kind::none) continue;
        bool read = false;
        const std::string bytes = readBytes(name, read);
        if (read) lastGood[name] = bytes;
    }
}

void takeUpSavedFiles() {
    if (!platform::options().watch) return;
    for (const std::string& name : platform::savedDataFiles()) takeUpFile(name);
}
