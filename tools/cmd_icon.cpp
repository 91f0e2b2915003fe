// tools/cmd_icon.cpp - icon: a picture of the game enlarged into the program's icon, colour 0 see-through.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands.h"
#include "pngio.h"
#include "toolio.h"

namespace {

// Enlarges a small square palette picture into an RGBA icon by repeating each source pixel as a
// block. The arguments are read first, then the picture is loaded and its shape and the requested
// size are checked, and only then is the output buffer filled and written. Those checks make the
// whole-number scaling below exact.
const char kHelp[] =
    "usage: gloomfen-tool icon IN.png OUT.png --size N\n"
    "\n"
    "IN is a square palette PNG of the game's art (the player's figure, drawn with colour 0 as "
    "the\n"
    "background). OUT is an RGBA PNG of N x N pixels: the picture enlarged by a whole factor, each "
    "pixel\n"
    "a block of the same colour (pixel art stays sharp), colour 0 fully transparent. N must be a "
    "whole\n"
    "multiple of the picture's size.\n";

}  // namespace

int cmdIcon(int argc, char** argv) {
    std::string in, out;
    int size = 0;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help") {
            std::fputs(kHelp, stdout);
            return exitOk;
        } else if (a == "--size" && i + 1 < argc) {
            // Text that is no number becomes 0 here and is refused by the size <= 0 test after the
            // loop, the same as a missing --size.
            size = std::atoi(argv[++i]);
        } else if (in.empty()) {
            in = a;
        } else if (out.empty()) {
            out = a;
        } else {
            return usageError("icon", "unexpected argument \"" + a + "\" (see icon --help)");
        }
    }
    if (in.empty() || out.empty() || size <= 0)
        return usageError("icon", "needs IN.png OUT.png --size N (see icon --help)");
    PngPicture pic;
    std::string reason;
    if (!readPng(in, pic, reason)) return usageError("icon", in + ": " + reason);
    // The zero width is refused here because the remainder and the division below both divide by
    // it.
    if (!pic.indexed || pic.width != pic.height || pic.width == 0) {
        std::fprintf(stderr, "%s: the icon's source must be a square palette PNG\n", in.c_str());
        return exitProblems;
    }
    // A 16-pixel picture fits 256 (factor 16) but not 40, which leaves 8 over. A size smaller than
    // the picture also leaves a remainder, so factor is at least 1 from here on.
    if (size % pic.width != 0) {
        std::fprintf(stderr, "%s: %d is no whole multiple of the picture's %d pixels\n", in.c_str(),
                     size, pic.width);
        return exitProblems;
    }
    const int factor = size / pic.width;
    // Filled with zeros, the buffer starts fully transparent, so background pixels can simply be
    // skipped.
    std::vector<uint8_t> rgba(size_t(size) * size_t(size) * 4, 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Integer division finds the source pixel: with factor 16, output columns 32 to 47 all
            // read source column 2.
            const uint8_t index =
                pic.indices[size_t(y / factor) * size_t(pic.width) + size_t(x / factor)];
            if (index == 0) continue;  // the background: see-through
            uint8_t* p = &rgba[(size_t(y) * size_t(size) + size_t(x)) * 4];
            // The palette holds three bytes a colour and may have fewer than 256 entries. With 48
            // bytes, index 15 is the last with a colour (bytes 45 to 47); index 16 is drawn as
            // opaque black instead of reading past the end.
            for (int c = 0; c < 3; ++c)
                p[c] =
                    size_t(index) * 3 + 2 < pic.plte.size() ? pic.plte[size_t(index) * 3 + c] : 0;
            p[3] = 255;
        }
    }
    return writeRgbaPng(out, size, size, rgba.data()) ? exitOk : exitUsage;
}
