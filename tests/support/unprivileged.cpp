// tests/support/unprivileged.cpp - becoming an ordinary user inside a test's child process, so that file permissions hold even when the tests run as root.
#include "unprivileged.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace support {

void becomeUnprivileged(const std::string& folder) {
    if (geteuid() != 0) return;
    const passwd* nobody = getpwnam("nobody");
    if (!nobody) {
        std::fprintf(stderr, "no user 'nobody' to run as\n");
        _exit(4);
    }
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    std::error_code error;
    if (lchown(folder.c_str(), uid, gid) != 0) _exit(4);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
        if (lchown(entry.path().c_str(), uid, gid) != 0) _exit(4);
    if (error || setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0 ||
        geteuid() == 0) {
        std::fprintf(stderr, "cannot become the user 'nobody'\n");
        _exit(4);
    }
}

}  // namespace support
