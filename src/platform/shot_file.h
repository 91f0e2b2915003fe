// platform/shot_file.h - the file a shot line makes: always a new file, never made through a link,
// and under the player's shots folder by a plain name only.
#pragma once

#include <string>

namespace platform::detail {

// The most shot lines one run acts on (each makes at most one file and one complaint). A shot line
// is a screen for a person to look at: a walk-through of the whole game takes some hundreds, and
// the recorder writes none, so a player's own recording holds none at all. A thousand 320x200
// PNGs are a few megabytes; a shared recording of a million shot lines stops there.
constexpr int kMostShotLines = 1000;

// The new file of one shot line, open for writing, or why there is none.
struct ShotFile {
    int fd = -1;            // open for writing; -1 when no file was made
    int folder = -1;        // the folder descriptor the name is in (AT_FDCWD: the name is a path)
    std::string name;       // the file's name there
    std::string path;       // the file as the player is told of it
    std::string complaint;  // when fd < 0, why: one line (file text quoted), without "gloomfen: "
};

// Makes the file of a shot line naming NAME. With a shots folder (FOLDER its open descriptor,
// FOLDERNAME the name the player gave it), NAME must be a plain file name in it: no folder in it,
// neither "." nor "..", no NUL; so no name leads out of it. Without one (FOLDER < 0), NAME is a
// path from the folder the game started in, as an input script the player wrote gives it. Either
// way the file is new: created exclusively and never through a link, so no file already there
// (the player's, or one a link points at) is written over.
ShotFile makeShotFile(int folder, const std::string& folderName, const std::string& name);

// Closes and removes a file makeShotFile made, as when there is no screen to write into it.
void discardShotFile(ShotFile& file);

}  // namespace platform::detail
