// tests/support/program_run.h - running the game and its tool as programs, and reading what they printed.
#pragma once

#include <string>
#include <vector>

namespace support {

// What a program run left: its exit code (-1 when it did not exit by itself) and its output.
struct ProgramRun {
    int exitCode = -1;
    std::string output;
};

// The text in single quotes for the shell, inner quotes kept.
std::string shellQuote(const std::string& text);

// Runs a shell command and gathers what it writes on standard output (add 2>&1 for the errors).
ProgramRun runCommand(const std::string& command);

// The files of the game's data folder a headless run reads before its first map: the songs, the
// font and the palette.
extern const std::vector<std::string> kGameRunFiles;

// The battle tests' world copied into dir with kGameRunFiles: a warrior saved in the north beside
// area 17's encounter grass, and its roster. "" when every file was copied, else what was not.
std::string copyBattleWorld(const std::string& dir);

// How to run a program as an ordinary user, for cases where mode bits must count: prefix is ""
// when this process is not root; as root it drops to nobody with setpriv, after the scratch root
// is opened to others and the writable folders are given to nobody. False when root cannot drop.
bool ordinaryUser(const std::string& scratchRoot, const std::vector<std::string>& writable,
                  std::string& prefix);

}  // namespace support
