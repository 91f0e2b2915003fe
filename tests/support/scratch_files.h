// tests/support/scratch_files.h - scratch folders, entering a folder for a while, and small files written and read back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace support {

// A fresh empty folder gloomfen-<name>-XXXXXX under TMPDIR (or /tmp); "" when none can be made.
std::string makeScratchFolder(const std::string& name);
// Removes a folder and everything in it; nothing happens for "".
void removeFolder(const std::string& path);

// A scratch folder for the life of the object, removed with all its files afterwards.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name) : path_(makeScratchFolder(name)) {}
    ~ScratchFolder() { removeFolder(path_); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    bool made() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    // The path of a file inside the folder.
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Enters a folder for the life of the object and goes back to the one it came from; a folder
// that cannot be entered (or left again) aborts the test program rather than run elsewhere.
class InFolder {
public:
    explicit InFolder(const std::string& folder);
    ~InFolder();
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::string previous_;
};

// Whole files, byte for byte; the writers say whether every byte was written.
bool writeFile(const std::string& path, const std::string& bytes);
bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool copyFile(const std::string& from, const std::string& to);
// Copies the named files from one folder to another; the first name that could not be copied,
// or "" when all were.
std::string copyFiles(const std::string& from, const std::string& to,
                      const std::vector<std::string>& names);
// The file's bytes; "" (or none) when it cannot be read.
std::string readFile(const std::string& path);
std::vector<uint8_t> readBytes(const std::string& path);

}  // namespace support
