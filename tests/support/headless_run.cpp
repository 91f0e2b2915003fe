// tests/support/headless_run.cpp - a character screen run on the headless host with typed keys.
#include "headless_run.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "character/saveload.h"
#include "headless_child.h"
#include "scratch_files.h"
#include "screen/font.h"
#include "screen/tilebank.h"
#include "screen_text.h"

namespace {

// The child's report: a flag, the save line of the state, insideBuilding, and the screen.
void writeResult(bool returned, std::FILE* f) {
    std::string line = saveLine(GameState);
    // The length tells the reader where the save line stops and the raw pixels start: "1 0 57"
    // means returned, insideBuilding 0 and 57 bytes of save line.
    std::fprintf(f, "%d %d %zu\n", returned ? 1 : 0, GameState.insideBuilding, line.size());
    std::fwrite(line.data(), 1, line.size(), f);
    std::fwrite(screenPixels, 1, kScreenWidth * kScreenHeight, f);
}

}  // namespace

bool runHeadless(const std::string& inputScript, void (*prepare)(), void (*routine)(),
                 RunResult& out, const std::string& workFolder) {
    std::string bytes;
    // The routine works on the child's copy of memory, so nothing it does to GameState or the
    // screen reaches this process except through writeResult.
    bool ok = support::runInHeadlessChild(
        GLOOMFEN_SOURCE_DIR "/data", inputScript,
        [&] {
            FontLoad();
            LoadTiles();
            newGameDefaults();
            GameState.playerName = "Brand";
            // Comes after the font and images are loaded, which happens in the data folder the
            // child starts in. Exit code 5 makes the whole run count as failed.
            if (!workFolder.empty() && chdir(workFolder.c_str()) != 0) _exit(5);
            // Runs after the defaults are set, so prepare can override them, the player's name
            // included.
            if (prepare) prepare();
            routine();
        },
        writeResult, bytes);
    std::istringstream in(bytes);
    int returned = 0, inside = 0;
    size_t length = 0;
    ok = ok && (in >> returned >> inside >> length);
    if (!ok) return false;
    // Skips the newline that >> leaves after the length; without this the save line and the pixels
    // would be read one byte off.
    in.get();
    std::string line(length, '\0');
    in.read(line.data(), std::streamsize(length));
    in.read(reinterpret_cast<char*>(out.screen), sizeof out.screen);
    // A report that is too short fails the read, and the run with it.
    ok = bool(in);
    out.returned = returned == 1;
    // The state comes back through the save file's own reader.
    support::ScratchFolder scratch("character-state");
    const std::string saved = scratch.file("state.dat");
    ok = ok && scratch.made() && support::writeFile(saved, line) && readSaveFile(saved, out.state);
    out.state.insideBuilding = inside;
    return ok;
}

bool shows(const RunResult& run, const std::string& text, int colour, int x, int y) {
    return support::showsText(run.screen, text, colour, x, y);
}
