// platform/files.cpp - opening data files by their bare name, forgiving of upper and lower case.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace {

// What stands in a file's place, said the way a player would look for it.
const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe (FIFO)";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "of another kind";
}

// Says once per run why a file is treated as missing, however often the game comes back to it.
// The SoundFont is checked on its loader thread while the game opens its data files.
void refuse(const std::string& name, const std::string& why) {
    static std::mutex toldLock;
    static std::set<std::string> told;
    std::lock_guard<std::mutex> hold(toldLock);
    if (!told.insert(name).second) return;
    std::fprintf(stderr, "gloomfen: %s %s; it is treated as missing\n", quotedText(name).c_str(),
                 why.c_str());
}

// Opens a file for reading without ever blocking on it: O_NONBLOCK keeps a FIFO with no writer
// from holding the open, and only a regular file is kept (a device or FIFO would feed the reader
// without end, or never). The descriptor is made blocking again for the ordinary reads.
std::FILE* openRegularFile(const std::string& path, const char* mode) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        struct stat link {};
        if (error == ENOENT && lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            refuse(path, "is a link that leads nowhere");
        } else if (error != ENOENT && error != ENOTDIR) {
            refuse(path, std::string("cannot be read: ") + std::strerror(error));
        } else {
            errno = ENOENT;
            return nullptr;
        }
        errno = EINVAL;  // told already
        return nullptr;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        refuse(path, std::string("is ") + kindOf(info.st_mode) + ", not a file");
        close(fd);
        errno = EINVAL;
        return nullptr;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* file = fdopen(fd, mode);
    if (!file) close(fd);
    return file;
}

}  // namespace

std::string quotedText(const std::string& text, size_t limit) {
    std::string shown;
    size_t width = 0;  // the characters shown so far
    auto escape = [&](unsigned char byte) {
        char code[5];
        std::snprintf(code, sizeof code, "\\x%02x", byte);
        shown += code;
    };
    for (size_t at = 0; at < text.size();) {
        const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
        const unsigned char lead = byte(at);
        // The length of a well-formed UTF-8 character here (no overlong form, no surrogate, none
        // past U+10FFFF), 0 when the bytes are none.
        size_t length = 0;
        if (lead < 0x80) {
            length = 1;
        } else {
            const size_t need = lead >= 0xC2 && lead <= 0xDF   ? 2
                                : lead >= 0xE0 && lead <= 0xEF ? 3
                                : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                               : 0;
            const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
            const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
            bool whole =
                need > 0 && at + need <= text.size() && byte(at + 1) >= low && byte(at + 1) <= high;
            for (size_t i = 2; whole && i < need; ++i) whole = (byte(at + i) & 0xC0) == 0x80;
            if (whole) length = need;
        }
        // C0, DEL and C1 (U+0080..U+009F, encoded as C2 80..C2 9F) are controls.
        const bool control = length == 0 || (length == 1 && (lead < 0x20 || lead == 0x7F)) ||
                             (length == 2 && lead == 0xC2 && byte(at + 1) <= 0x9F);
        const size_t pieces = length == 0 ? 1 : length;
        const size_t adds = control ? 4 * pieces : 1;
        if (width + adds > limit) {
            shown += "...";
            break;
        }
        for (size_t i = 0; i < pieces; ++i) {
            if (control)
                escape(byte(at + i));
            else
                shown += text[at + i];
        }
        width += adds;
        at += pieces;
    }
    return shown;
}

std::string resolveGameFile(const std::string& name) {
    // Whatever stands under the exact name is the file meant, even when it is no file: opening
    // it then says what it is, rather than quietly taking another entry.
    struct stat info {};
    if (lstat(name.c_str(), &info) == 0) return name;
    // Only bare names are looked up case-insensitively: the game opens nothing else.
    if (name.empty() || name.find('/') != std::string::npos) return "";
    std::string found;
    if (DIR* dir = opendir(".")) {
        while (dirent* entry = readdir(dir)) {
            if (strcasecmp(entry->d_name, name.c_str()) == 0) {
                found = entry->d_name;
                break;
            }
        }
        closedir(dir);
    }
    return found;
}

namespace {

std::string lowerName(std::string name) {
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return name;
}

// The copies read in place of files, by lower-case name. A copy replaced or released is kept
// to the end, as a stream opened on it may still be reading.
std::mutex gHeldLock;
std::vector<std::pair<std::string, std::shared_ptr<const std::string>>> gHeld;
std::vector<std::shared_ptr<const std::string>> gRetired;

std::shared_ptr<const std::string> heldCopy(const std::string& name) {
    std::lock_guard<std::mutex> hold(gHeldLock);
    const std::string key = lowerName(name);
    for (const auto& [n, bytes] : gHeld)
        if (n == key) return bytes;
    return nullptr;
}

}  // namespace

void holdGameFile(const std::string& name, const std::string& bytes) {
    releaseGameFile(name);
    std::lock_guard<std::mutex> hold(gHeldLock);
    gHeld.emplace_back(lowerName(name), std::make_shared<const std::string>(bytes));
}

void releaseGameFile(const std::string& name) {
    std::lock_guard<std::mutex> hold(gHeldLock);
    const std::string key = lowerName(name);
    for (auto it = gHeld.begin(); it != gHeld.end(); ++it)
        if (it->first == key) {
            gRetired.push_back(it->second);
            gHeld.erase(it);
            return;
        }
}

bool gameFileHeld(const std::string& name) { return heldCopy(name) != nullptr; }

std::vector<std::string> listGameFiles() {
    std::vector<std::string> names;
    DIR* dir = opendir(".");
    if (!dir) return names;
    while (const dirent* e = readdir(dir)) {
        struct stat st;
        if (::stat(e->d_name, &st) == 0 && S_ISREG(st.st_mode)) names.push_back(e->d_name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

std::FILE* openGameFile(const std::string& name, const char* mode) {
    if (mode[0] != 'r') return std::fopen(name.c_str(), mode);
    if (const std::shared_ptr<const std::string> held = heldCopy(name)) {
        if (held->empty()) return std::fopen("/dev/null", mode);
        return fmemopen(const_cast<char*>(held->data()), held->size(), mode);
    }
    std::string path = resolveGameFile(name);
    if (path.empty()) {
        errno = ENOENT;
        return nullptr;
    }
    return openRegularFile(path, mode);
}

bool readGameFile(const std::string& name, size_t limit, std::string& bytes, bool* cut) {
    bytes.clear();
    if (cut) *cut = false;
    std::FILE* file = openGameFile(name, "rb");
    if (!file) return false;
    char chunk[65536];
    size_t got;
    while (bytes.size() < limit &&
           (got = std::fread(chunk, 1, std::min(sizeof chunk, limit - bytes.size()), file)) > 0)
        bytes.append(chunk, got);
    if (bytes.size() >= limit && std::fgetc(file) != EOF) {
        std::fprintf(stderr, "gloomfen: %s is larger than %zu bytes; the rest of it is ignored\n",
                     name.c_str(), limit);
        if (cut) *cut = true;
    }
    std::fclose(file);
    return true;
}

FileFaults fileFaults;

namespace {

bool failing(WriteStep step) {
    if (fileFaults.failAt != step) return false;
    errno = EIO;
    return true;
}

// The folder a file is in, for flushing its entries.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Writes every byte, through short writes and interruptions; false (errno set) on an error.
bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// Renames from over to, or, unless replace, only when nothing is at to (EEXIST otherwise): in one
// step of the file system where it can, so a file another program makes meanwhile stays.
bool renameInto(const std::string& from, const std::string& to, bool replace) {
    if (replace) return std::rename(from.c_str(), to.c_str()) == 0;
#ifdef RENAME_NOREPLACE
    return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
#else
    struct stat there {};
    if (lstat(to.c_str(), &there) == 0) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

}  // namespace

WriteStep writeFileSafely(const std::string& path, const std::string& bytes, bool replace) {
    // Created exclusively, the fresh file is never a file or link someone planted under the name,
    // nor another game's write in progress; a stale one from a killed game is just another name.
    std::string fresh = path + ".new-XXXXXX";
    const int fd = failing(WriteStep::create) ? -1 : mkostemp(fresh.data(), O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return WriteStep::create;
    // A file that replaces one keeps its permissions (a shared folder stays shared); a first one
    // is the player's own.
    struct stat earlier {};
    if (stat(path.c_str(), &earlier) == 0 && S_ISREG(earlier.st_mode))
        fchmod(fd, earlier.st_mode & 0666);
    WriteStep failed = WriteStep::none;
    if (failing(WriteStep::write) || !writeAll(fd, bytes)) failed = WriteStep::write;
    if (failed == WriteStep::none && fileFaults.beforeFlush) fileFaults.beforeFlush();
    if (failed == WriteStep::none && (failing(WriteStep::flush) || fsync(fd) != 0))
        failed = WriteStep::flush;
    int error = errno;
    if (close(fd) != 0 && failed == WriteStep::none) {
        failed = WriteStep::flush;
        error = errno;
    }
    if (failed == WriteStep::none &&
        (failing(WriteStep::rename) || !renameInto(fresh, path, replace))) {
        failed = WriteStep::rename;
        error = errno;
    }
    if (failed != WriteStep::none) {
        unlink(fresh.c_str());
        errno = error;
        return failed;
    }
    // The rename is an entry of the folder: flushing the folder keeps it through a power cut.
    // A file system that cannot flush a folder has the file all the same.
    const int folder = open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return WriteStep::none;
}
