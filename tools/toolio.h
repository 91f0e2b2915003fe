// tools/toolio.h - what every subcommand of the tool shares: arguments, whole files, image headers, the palette.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

enum ExitCode { exitOk = 0, exitProblems = 1, exitUsage = 2 };

// The arguments of one subcommand: options are taken out by name, the rest stay positional.
struct ToolArgs {
    std::vector<std::string> words;
    std::string badOption;  // set when an option wanted a value and had none

    ToolArgs(int argc, char** argv);
    bool flag(const char* name);           // removes it; true when it was there
    std::string option(const char* name);  // removes "--name VALUE"; "" when absent
    bool wantsHelp() const;
    // The first word starting with "--" that no one took, or "".
    std::string unknownOption() const;
};

bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes);
bool readWholeText(const std::string& path, std::string& text);
// Writes the file and says so on stderr when it cannot.
bool writeWholeFile(const std::string& path, const void* data, size_t size);
bool fileExists(const std::string& path);
std::string folderOf(const std::string& path);  // "." for a bare name
std::string joinPath(const std::string& folder, const std::string& name);

// The image file form of data: the 7-byte 0xFD header (segment 0, offset 0, 16-bit length) when the
// data fits in 65535 bytes, otherwise the 5-byte 0xFE header with a 32-bit length.
std::vector<uint8_t> imageFileBytes(const std::vector<uint8_t>& data);

using platform::Rgb6;
using platform::Rgb8;
using platform::toRgb8;
// Reads a palette file with the game's image reader. Returns exitOk, exitProblems (it loads but holds
// less than 1024 bytes or a component above 63; message says which) or exitUsage (missing).
int loadPaletteFile(const std::string& path, Rgb6 (&palette)[256], std::string& message);

// The first argument problem of a subcommand, in one line on stderr; returns exitUsage.
int usageError(const char* subcommand, const std::string& message);
