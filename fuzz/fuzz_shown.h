// fuzz/fuzz_shown.h - what the fuzz targets hold every line the game prints on a terminal to.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <string>

namespace fuzzing {

// Aborts unless the text is safe to show on a terminal: no C0 control, no DEL, no C1 control
// (raw or UTF-8-encoded), only well-formed UTF-8. Returns its length in characters.
inline size_t checkShown(const std::string& text) {
    size_t characters = 0;
    for (size_t at = 0; at < text.size(); ++characters) {
        const auto b = static_cast<unsigned char>(text[at]);
        if (b < 0x20 || b == 0x7F) std::abort();
        const size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
        if (length == 0 || at + length > text.size()) std::abort();
        for (size_t i = 1; i < length; ++i)
            if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) std::abort();
        if (b == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0) std::abort();  // C1
        at += length;
    }
    return characters;
}

}  // namespace fuzzing
