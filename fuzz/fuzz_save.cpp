// fuzz/fuzz_save.cpp - the save loader on any "save.dat", and what it read written back.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "character/saveload.h"
#include "core/items.h"
#include "fuzz_files.h"

namespace {
// A text the save line carries unchanged: no double quote and no line end inside, and shorter than
// the item limit (a text of exactly 1024 characters leaves its closing quote to the next item).
bool plain(const std::string& text) {
    return text.size() < kTextItemLimit && text.find_first_of("\"\r\n") == std::string::npos;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::enterScratchFolder();
    fuzzing::writeFile("save.dat", data, size);
    GameStateRecord state{};
    if (!readSaveFile("save.dat", state)) std::abort();

    // Whatever was read is saved and read back to the same record.
    if (!writeSaveFile("again.dat", state)) std::abort();
    GameStateRecord again{};
    if (!readSaveFile("again.dat", again)) std::abort();
    if (plain(state.playerName) && plain(state.weaponName) && plain(state.armourName) &&
        saveLine(again) != saveLine(state))
        std::abort();
    return 0;
}
