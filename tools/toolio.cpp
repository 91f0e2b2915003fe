// tools/toolio.cpp - what every subcommand of the tool shares: arguments, whole files, image headers, the palette.
#include "toolio.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "screen/image.h"

// Gives the subcommands their argument handling, whole-file reading and writing, path helpers,
// image headers and a checked palette load. ToolArgs shrinks as it is used: flag and option erase
// what they match, so unknownOption is meaningful only after every known option has been asked
// for, and what then remains is positional. wantsHelp erases nothing and belongs before
// unknownOption, which would report "--help".
ToolArgs::ToolArgs(int argc, char** argv) {
    for (int i = 0; i < argc; ++i) words.emplace_back(argv[i]);
}

// Removes only the first match, so a flag given twice leaves one behind for unknownOption to find.
bool ToolArgs::flag(const char* name) {
    for (size_t i = 0; i < words.size(); ++i)
        if (words[i] == name) {
            words.erase(words.begin() + i);
            return true;
        }
    return false;
}

std::string ToolArgs::option(const char* name) {
    for (size_t i = 0; i < words.size(); ++i)
        if (words[i] == name) {
            // A name in last place has no value. badOption records it, because the empty result
            // alone would look like an absent option.
            if (i + 1 >= words.size()) {
                badOption = name;
                words.erase(words.begin() + i);
                return "";
            }
            // The next word is taken whatever it looks like, even one that starts with dashes.
            std::string value = words[i + 1];
            words.erase(words.begin() + i, words.begin() + i + 2);
            return value;
        }
    return "";
}

bool ToolArgs::wantsHelp() const {
    for (const std::string& w : words)
        if (w == "--help" || w == "-h") return true;
    return false;
}

// A bare "--" and words with a single dash, such as "-x", are not reported.
std::string ToolArgs::unknownOption() const {
    for (const std::string& w : words)
        if (w.size() > 2 && w.compare(0, 2, "--") == 0) return w;
    return "";
}

bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    // Cleared only after the file has opened, so a missing file leaves bytes as they were.
    bytes.clear();
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    // fread gives 0 both at the end and on an error; ferror tells them apart.
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// Reads into a vector of its own, so text is unchanged on failure.
bool readWholeText(const std::string& path, std::string& text) {
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes)) return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}

bool writeWholeFile(const std::string& path, const void* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "%s: cannot write: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = std::fwrite(data, 1, size, f) == size;
    // fclose stands first so that the file is closed even after a short write.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) std::fprintf(stderr, "%s: writing failed\n", path.c_str());
    return ok;
}

// True only for regular files, directly or through a symbolic link; a folder gives false.
bool fileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// "a/b.map" gives "a" and "/b.map" gives "/".
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string joinPath(const std::string& folder, const std::string& name) {
    // Undoes the "." of folderOf, so a bare name stays bare instead of becoming "./name".
    if (folder.empty() || folder == ".") return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

std::vector<uint8_t> imageFileBytes(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out;
    size_t n = data.size();
    if (n <= 0xFFFF) {
        // The length goes low byte first: 1024 is 0x0400 and is stored as 0x00, 0x04.
        out = {0xFD, 0, 0, 0, 0, uint8_t(n & 0xFF), uint8_t(n >> 8)};
    } else {
        out = {0xFE, uint8_t(n & 0xFF), uint8_t((n >> 8) & 0xFF), uint8_t((n >> 16) & 0xFF),
               uint8_t((n >> 24) & 0xFF)};
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

int loadPaletteFile(const std::string& path, Rgb6 (&palette)[256], std::string& message) {
    if (!fileExists(path)) {
        message = path + ": no such palette file";
        return exitUsage;
    }
    // One byte more than a palette needs, while only exactly 1024 stored bytes are accepted below.
    std::vector<uint8_t> data(1025, 0);
    long stored = loadImageFile(path, data.data(), data.size());
    if (stored < 0) {
        message = path + ": not an image file (first byte is neither 0xFD nor 0xFE)";
        return exitProblems;
    }
    if (stored != 1024) {
        message = path + ": palette data is " + std::to_string(stored) + " bytes, not 1024";
        return exitProblems;
    }
    // Each entry takes four bytes, of which the fourth is ignored: entry 2 starts at byte 8.
    // Entries before a bad one have already been written to palette when the load fails.
    for (int i = 0; i < 256; ++i) {
        const uint8_t* e = &data[size_t(i) * 4];
        for (int k = 0; k < 3; ++k)
            if (e[k] > 63) {
                message = path + ": entry " + std::to_string(i) + " has a component of " +
                          std::to_string(e[k]) + ", above 63";
                return exitProblems;
            }
        palette[i] = {e[0], e[1], e[2]};
    }
    return exitOk;
}

int usageError(const char* subcommand, const std::string& message) {
    std::fprintf(stderr, "gloomfen-tool %s: %s (try --help)\n", subcommand, message.c_str());
    return exitUsage;
}
