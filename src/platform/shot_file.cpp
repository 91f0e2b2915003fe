// platform/shot_file.cpp - the file a shot line makes: always a new file, never made through a link,
// and under the player's shots folder by a plain name only.
#include "platform/shot_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/backend.h"
#include "platform/files.h"

namespace platform::detail {

ShotFile makeShotFile(int folder, const std::string& folderName, const std::string& name) {
    ShotFile shot;
    if (folder >= 0) {
        if (name.empty() || name == "." || name == ".." ||
            name.find_first_of(std::string("/\0", 2)) != std::string::npos) {
            shot.complaint = "the shot " + quotedText(name) + " is no plain file name in " +
                             quotedText(folderName) + "; it is not written";
            return shot;
        }
        shot.folder = folder;
        shot.name = name;
        shot.path = folderName + "/" + name;
    } else {
        shot.folder = AT_FDCWD;
        shot.name = resolvePath(name);
        shot.path = shot.name;
    }
    constexpr int kNew = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    shot.fd = openat(shot.folder, shot.name.c_str(), kNew, 0644);
    if (shot.fd >= 0) return shot;
    const int error = errno;
    // O_EXCL finds a link there as it finds a file; it is named for what it is.
    struct stat there {};
    if ((error == EEXIST || error == ELOOP) &&
        fstatat(shot.folder, shot.name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(there.st_mode))
        shot.complaint = "the shot " + quotedText(shot.path) + " is a link; it is not written";
    else
        shot.complaint = "cannot write " + quotedText(shot.path) + ": " + std::strerror(error);
    return shot;
}

void discardShotFile(ShotFile& file) {
    if (file.fd < 0) return;
    close(file.fd);
    unlinkat(file.folder, file.name.c_str(), 0);
    file.fd = -1;
}

}  // namespace platform::detail
