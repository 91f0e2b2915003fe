// fuzz/fuzz_settings.cpp - the settings file read into the options, and the quoting of file text
// the game prints on the terminal.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_files.h"
#include "fuzz_shown.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/settings.h"

namespace {

// What the terminal is shown of a piece of a file: no control character of any kind, only
// well-formed UTF-8, and no more than the limit (and the "..." of a cut) in characters.
void checkQuoted(const std::string& text) {
    const std::string shown = quotedText(text, 40);
    const size_t characters = fuzzing::checkShown(shown);
    if (characters > 40 + 3) std::abort();
    // Short printable ASCII comes through as it is.
    bool plain = text.size() <= 10;
    for (const char c : text) plain = plain && c >= 0x20 && c < 0x7F;
    if (plain && shown != text) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::enterScratchFolder();
    fuzzing::writeFile("gloomfen.ini", data, size);
    platform::Options opts;
    platform::loadSettings("gloomfen.ini", opts);
    // Whatever the file says, the options stay within what the game can do.
    if (opts.scale < 0 || opts.scale > platform::kMaxScale) std::abort();
    if (opts.volume < 0 || opts.volume > 100) std::abort();
    if (opts.speechRate < -100 || opts.speechRate > 100) std::abort();
    checkQuoted(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
