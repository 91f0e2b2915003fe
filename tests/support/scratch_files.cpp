// tests/support/scratch_files.cpp - scratch folders, entering a folder for a while, and small files written and read back.
#include "scratch_files.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace support {

// Makes and removes temporary folders, switches the process's current folder for an object's
// lifetime, and moves whole files between disk and memory. The byte-vector functions go through
// the string ones, so both share one open mode and one result. A folder that could not be made is
// "", which removeFolder accepts. InFolder changes state that the whole process shares, so nested
// ones must end in reverse order.
std::string makeScratchFolder(const std::string& name) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/gloomfen-" + name + "-XXXXXX";
    // mkdtemp fills in the six X in place, so pattern holds the real name afterwards.
    if (!mkdtemp(pattern.data())) return "";
    return pattern;
}

void removeFolder(const std::string& path) {
    if (path.empty()) return;
    std::error_code ignored;
    // The error_code form does not throw on a file error, which matters because ~ScratchFolder
    // calls this.
    std::filesystem::remove_all(path, ignored);
}

InFolder::InFolder(const std::string& folder) {
    char here[4096];
    if (!getcwd(here, sizeof here) || chdir(folder.c_str()) != 0) std::abort();
    previous_ = here;
}

InFolder::~InFolder() {
    if (chdir(previous_.c_str()) != 0) std::abort();
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    return writeFile(path, std::string(bytes.begin(), bytes.end()));
}

bool copyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
    return in.good() && out.good();
}

std::string copyFiles(const std::string& from, const std::string& to,
                      const std::vector<std::string>& names) {
    // Stops at the first failure; files copied before it stay in the target folder.
    for (const std::string& name : names)
        if (!copyFile(from + "/" + name, to + "/" + name)) return name;
    return "";
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> readBytes(const std::string& path) {
    const std::string bytes = readFile(path);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace support
