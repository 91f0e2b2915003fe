// tests/support/program_run.cpp - running the game and its tool as programs, and reading what they printed.
#include "program_run.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "scratch_files.h"

namespace support {

// Sets up and runs programs through the shell: copies the files a run needs, quotes arguments,
// gathers output and finds a way to run without root's rights. ordinaryUser relies on shellQuote
// and runCommand for its own commands; its prefix is meant to stand in front of a caller's
// command.
const std::vector<std::string> kGameRunFiles = {"Battle.mid", "DUNGEON.MID",  "FATHEME.MID",
                                                "INTRO.MID",  "ORCESTRA.MID", "font.dat",
                                                "nmedia.pal"};

std::string copyBattleWorld(const std::string& dir) {
    const std::string data = copyFiles(GLOOMFEN_SOURCE_DIR "/data", dir, kGameRunFiles);
    if (!data.empty()) return data;
    return copyFiles(GLOOMFEN_SOURCE_DIR "/tests/battle/fixtures/world", dir,
                     {"map17.map", "map18.map", "map19.map", "save.dat", "enemy.dat"});
}

std::string shellQuote(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        // A quote cannot stand inside single quotes, so the string is closed, an escaped quote
        // added and the string reopened: it's becomes 'it'\''s'.
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

ProgramRun runCommand(const std::string& command) {
    ProgramRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) run.output.append(chunk, got);
    const int status = pclose(pipe);
    // This is the shell's status, so a command it cannot find gives 127, not -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

bool ordinaryUser(const std::string& scratchRoot, const std::vector<std::string>& writable,
                  std::string& prefix) {
    prefix.clear();
    if (geteuid() != 0) return true;
    const std::string drop = "setpriv --reuid=nobody --regid=nogroup --clear-groups";
    // Tries the drop on a harmless command first, before any mode or owner is changed.
    if (runCommand(drop + " true 2>&1").exitCode != 0) return false;
    if (chmod(scratchRoot.c_str(), 0755) != 0) return false;
    std::string chown = "chown -R nobody:nogroup";
    for (const std::string& folder : writable) chown += " " + shellQuote(folder);
    if (runCommand(chown + " 2>&1").exitCode != 0) return false;
    // Set last, so a failure on the way leaves prefix empty.
    prefix = drop;
    return true;
}

}  // namespace support
