// tests/support/headless_run.h - a character screen run on the headless host with typed keys.
#pragma once

#include <cstdint>
#include <string>

#include "core/gamestate.h"
#include "screen/screen.h"

// What a run leaves behind: whether the routine returned by itself (or was still waiting for a
// key when the keys ran out), the game state and the screen at that moment.
struct RunResult {
    bool returned = false;
    GameStateRecord state;
    uint8_t screen[kScreenWidth * kScreenHeight] = {};
};

// Runs prepare and then routine in a child process on the headless host, inside the game's data
// folder with its font and images loaded, and the keys of an input script ("key a", "key Enter").
// With a folder, the routine then runs in that folder instead (for files such as save.dat).
bool runHeadless(const std::string& inputScript, void (*prepare)(), void (*routine)(),
                 RunResult& out, const std::string& folder = "");

// Whether text, drawn at (x, y) in the game font, stands on the screen in that colour.
bool shows(const RunResult& run, const std::string& text, int colour, int x, int y);
