// tests/character/headless_run.cpp - a character screen run on the headless host with typed keys.
#include "headless_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "character/saveload.h"
#include "platform/platform.h"
#include "screen/font.h"
#include "screen/tilebank.h"

namespace {

std::string gResultPath;
bool gReturned = false;

// The child's report: a flag, the save line of the state, insideBuilding, and the screen.
void writeResult() {
    if (std::FILE* f = std::fopen(gResultPath.c_str(), "wb")) {
        std::string line = saveLine(GameState);
        std::fprintf(f, "%d %d %zu\n", gReturned ? 1 : 0, GameState.insideBuilding, line.size());
        std::fwrite(line.data(), 1, line.size(), f);
        std::fwrite(screenPixels, 1, kScreenWidth * kScreenHeight, f);
        std::fclose(f);
    }
}

}  // namespace

bool runHeadless(const std::string& inputScript, void (*prepare)(), void (*routine)(), RunResult& out,
                 const std::string& workFolder) {
    char folder[] = "/tmp/gloomfen-character-XXXXXX";
    if (!mkdtemp(folder)) return false;
    const std::string script = std::string(folder) + "/input.txt";
    gResultPath = std::string(folder) + "/result.bin";
    std::ofstream(script) << inputScript;
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(GLOOMFEN_SOURCE_DIR "/data") != 0) _exit(3);
        platform::Options opts;
        opts.headless = true;
        opts.inputScript = script;
        if (!platform::start(opts)) _exit(4);
        std::atexit(writeResult);  // a run that waits for a key the script lacks ends through exit
        ::openScreen(platform::ScreenMode::Game);
        FontLoad();
        LoadTiles();
        newGameDefaults();
        GameState.playerName = "Brand";
        if (!workFolder.empty() && chdir(workFolder.c_str()) != 0) _exit(5);
        if (prepare) prepare();
        routine();
        gReturned = true;
        std::exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(gResultPath, std::ios::binary);
    int returned = 0, inside = 0;
    size_t length = 0;
    bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && (in >> returned >> inside >> length);
    if (ok) {
        in.get();
        std::string line(length, '\0');
        in.read(line.data(), std::streamsize(length));
        in.read(reinterpret_cast<char*>(out.screen), sizeof out.screen);
        ok = bool(in);
        out.returned = returned == 1;
        // The state comes back through the save file's own reader.
        const std::string saved = std::string(folder) + "/state.dat";
        std::ofstream(saved, std::ios::binary) << line;
        ok = ok && readSaveFile(saved, out.state);
        out.state.insideBuilding = inside;
        std::remove(saved.c_str());
    }
    std::remove(gResultPath.c_str());
    std::remove(script.c_str());
    rmdir(folder);
    return ok;
}

bool shows(const RunResult& run, const std::string& text, int colour, int x, int y) {
    // Draw the text alone on a scratch screen, then demand its every set pixel on the run's screen.
    static uint8_t saved[sizeof screenPixels];
    std::memcpy(saved, screenPixels, sizeof saved);
    std::memset(screenPixels, 0, sizeof screenPixels);
    drawText(text, 255, x, y, 1);
    bool any = false, all = true;
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
        if (screenPixels[i] != 255) continue;
        any = true;
        if (run.screen[i] != colour) all = false;
    }
    std::memcpy(screenPixels, saved, sizeof saved);
    return any && all;
}
