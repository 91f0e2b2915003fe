// tools/cmd_mdt.cpp - mdt: indexed PNG pictures in the game palette to ".mdt" images, and back.
#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"
#include "pngio.h"
#include "screen/image.h"
#include "screen/tilebank.h"
#include "toolio.h"

namespace {

// Converts pictures between PNG and the game's .mdt images, either one image a file or the player
// sheet cut into frames. Going to .mdt, the pixels are first reduced to game palette indices, then
// laid out behind small width and height headers, and last wrapped with the file header. Going
// back, the stored length and the headers are checked against each other before pixels are copied,
// and the palette supplies the PNG's colours. Both directions find their palette the same way, but
// only the way to PNG cannot do without one in every case.
const char kHelp[] =
    "usage: gloomfen-tool mdt IN.png OUT.mdt [--palette nmedia.pal]\n"
    "       gloomfen-tool mdt --to-png IN.mdt OUT.png [--palette nmedia.pal]\n"
    "       gloomfen-tool mdt --sheet IN.png guy.mdt [--palette nmedia.pal]\n"
    "       gloomfen-tool mdt --sheet --to-png guy.mdt OUT.png [--palette nmedia.pal]\n"
    "\n"
    "An .mdt file is the 0xFD header (segment 0, offset 0, 16-bit length = 4 + width x height), "
    "then\n"
    "the image: 16-bit width x 8, 16-bit height, then one palette index per pixel, row by row.\n"
    "\n"
    "The PNG must be in the game palette. A palette PNG gives its indices unchanged; each colour "
    "used\n"
    "must be the game palette's colour at that index (compared at 6 bits). An RGB or grey PNG is\n"
    "matched colour by colour (the lowest index of that colour wins), a fully transparent pixel\n"
    "becoming colour 0; a pixel whose colour is not in the palette, or that is half transparent,\n"
    "is refused and named (the transparency of a palette PNG is ignored). Without --palette the "
    "tool uses\n"
    "nmedia.pal beside the .mdt file; a palette PNG converts without one, unchecked.\n"
    "\n"
    "--sheet: the player sheet, a 64x64 picture of four rows of four 16x16 frames (row 0 walking "
    "down,\n"
    "row 1 right, row 2 up, row 3 left) <-> 16 images of 260 bytes back to back (length 4160).\n"
    "--to-png writes an 8-bit palette PNG with the game palette (components x 4).\n";

struct Palette {
    // While this is false the colours have not been loaded and must not be compared or written.
    bool present = false;
    Rgb6 colours[256];
};

// The palette to use: --palette, else nmedia.pal in the given folder. A missing default is no error
// here; the caller decides whether it needs one.
int findPalette(const std::string& given, const std::string& folder, Palette& palette) {
    std::string path = given.empty() ? joinPath(folder, "nmedia.pal") : given;
    // Only the default may be missing. A path named by the user goes on to loadPaletteFile even if
    // there is no such file, so that the failure is reported instead of passing for "no palette".
    if (given.empty() && !fileExists(path)) return exitOk;
    std::string message;
    int result = loadPaletteFile(path, palette.colours, message);
    if (result != exitOk) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return result;
    }
    palette.present = true;
    return exitOk;
}

// The game palette index of every pixel of the picture, or the first pixel that has none.
int pictureIndices(const std::string& path, const PngPicture& pic, const Palette& palette,
                   std::vector<uint8_t>& out) {
    // Works through the pixels row by row and stops at the first that cannot be converted, naming
    // its position from 0. Palette pictures keep their own indices and are at most checked; others
    // are looked up by colour, which is why they cannot go on without a palette.
    size_t count = size_t(pic.width) * pic.height;
    out.assign(count, 0);
    if (!pic.indexed && !palette.present) {
        std::fprintf(
            stderr,
            "%s: an RGB picture needs the game palette to match its colours: give --palette\n",
            path.c_str());
        return exitUsage;
    }
    for (size_t i = 0; i < count; ++i) {
        int x = int(i % pic.width), y = int(i / pic.width);
        const uint8_t* c = &pic.rgba[i * 4];
        // This must come before the test for half transparency, which would refuse alpha 0 as
        // well. The colour hidden under a fully transparent pixel does not matter.
        if (!pic.indexed && c[3] == 0) {
            out[i] = 0;  // see-through: the game's colour 0
            continue;
        }
        if (!pic.indexed && c[3] != 255) {
            std::fprintf(
                stderr,
                "%s:(%d,%d): pixel is half transparent (alpha %d); the game has only colour 0 "
                "for see-through\n",
                path.c_str(), x, y, c[3]);
            return exitProblems;
        }
        if (pic.indexed) {
            int index = pic.indices[i];
            // Game colours have 6 bits a component, so the PNG's 8 bits lose their lowest two
            // before comparing: 252 to 255 all count as 63. Without a palette the index is taken
            // over unchecked.
            if (palette.present) {
                const Rgb6& g = palette.colours[index];
                if ((c[0] >> 2) != g.r || (c[1] >> 2) != g.g || (c[2] >> 2) != g.b) {
                    const Rgb8 shown = toRgb8(g);
                    std::fprintf(
                        stderr,
                        "%s:(%d,%d): index %d is (%d,%d,%d) in the PNG but (%d,%d,%d) in the game "
                        "palette\n",
                        path.c_str(), x, y, index, c[0], c[1], c[2], shown.r, shown.g, shown.b);
                    return exitProblems;
                }
            }
            out[i] = uint8_t(index);
            continue;
        }
        int found = -1;
        // The search ends at the first match, so when a colour stands at both 7 and 90 the pixel
        // becomes 7. A palette PNG is the way to keep the higher index.
        for (int e = 0; e < 256 && found < 0; ++e) {
            const Rgb6& g = palette.colours[e];
            if ((c[0] >> 2) == g.r && (c[1] >> 2) == g.g && (c[2] >> 2) == g.b) found = e;
        }
        if (found < 0) {
            std::fprintf(stderr, "%s:(%d,%d): colour (%d,%d,%d) is not in the game palette\n",
                         path.c_str(), x, y, c[0], c[1], c[2]);
            return exitProblems;
        }
        out[i] = uint8_t(found);
    }
    return exitOk;
}

// Writes one image: width times 8, then height, both low byte first, then the pixels without gaps.
// A 16x16 image starts 80 00 10 00 in hex and takes 4 + 256 = 260 bytes. The stride is the
// distance between rows in the source, which lets a frame be cut out of a wider picture. The
// caller must see that width * 8 and height fit in 16 bits.
void appendImage(std::vector<uint8_t>& data, int width, int height, const uint8_t* pixels,
                 int stride) {
    int w8 = width * 8;
    data.push_back(uint8_t(w8 & 0xFF));
    data.push_back(uint8_t(w8 >> 8));
    data.push_back(uint8_t(height & 0xFF));
    data.push_back(uint8_t(height >> 8));
    for (int y = 0; y < height; ++y)
        data.insert(data.end(), pixels + size_t(y) * stride, pixels + size_t(y) * stride + width);
}

int pngToMdt(const std::string& in, const std::string& out, bool sheet,
             const std::string& paletteGiven) {
    Palette palette;
    // The default palette is sought beside the .mdt file, which in this direction is the output.
    int result = findPalette(paletteGiven, folderOf(out), palette);
    if (result != exitOk) return result;
    PngPicture pic;
    std::string reason;
    if (!readPng(in, pic, reason)) {
        std::fprintf(stderr, "%s: %s\n", in.c_str(), reason.c_str());
        return exitUsage;
    }
    std::vector<uint8_t> indices;
    result = pictureIndices(in, pic, palette, indices);
    if (result != exitOk) return result;
    std::vector<uint8_t> data;
    if (sheet) {
        // The frame offsets below assume rows of 64 pixels and 64 rows, so any other size would
        // read the wrong pixels or run past the end.
        if (pic.width != 64 || pic.height != 64) {
            std::fprintf(
                stderr,
                "%s: the player sheet is 64x64 (four rows of four 16x16 frames), not %dx%d\n",
                in.c_str(), pic.width, pic.height);
            return exitProblems;
        }
        // Frames are taken left to right, then down. Frame 6 has fx = 32 and fy = 16, so it starts
        // at index 16 * 64 + 32 = 1056 of the picture.
        for (int k = 0; k < kPlayerFrames; ++k) {
            int fx = (k % 4) * 16, fy = (k / 4) * 16;
            appendImage(data, 16, 16, indices.data() + size_t(fy) * 64 + fx, 64);
        }
    } else {
        // Two 16-bit limits apply. The image length includes its 4 header bytes, so 256x255 passes
        // with 65284 while 256x256 gives 65540 and is refused. The width is stored times 8, so
        // nothing wider than 8191 fits, even when the pixels are few: 10000x1 is refused for that
        // reason.
        if (4 + size_t(pic.width) * pic.height > 0xFFFF || pic.width * 8 > 0xFFFF) {
            std::fprintf(stderr, "%s: %dx%d is too large for one image (at most 65531 pixels)\n",
                         in.c_str(), pic.width, pic.height);
            return exitProblems;
        }
        appendImage(data, pic.width, pic.height, indices.data(), pic.width);
    }
    std::vector<uint8_t> file = imageFileBytes(data);
    return writeWholeFile(out, file.data(), file.size()) ? exitOk : exitUsage;
}

int mdtToPng(const std::string& in, const std::string& out, bool sheet,
             const std::string& paletteGiven) {
    Palette palette;
    int result = findPalette(paletteGiven, folderOf(in), palette);
    if (result != exitOk) return result;
    // A missing default palette was no error in findPalette, but here the indices alone do not
    // give the PNG its colours, so the conversion ends.
    if (!palette.present) {
        std::fprintf(stderr, "%s: no nmedia.pal beside it: give --palette\n", in.c_str());
        return exitUsage;
    }
    if (!fileExists(in)) {
        std::fprintf(stderr, "%s: cannot read\n", in.c_str());
        return exitUsage;
    }
    // One mebibyte is far more than a 16-bit length can describe. The buffer's size is passed
    // along as the limit for loading.
    std::vector<uint8_t> data(size_t(1) << 20, 0);
    long stored = loadImageFile(in, data.data(), data.size());
    if (stored < 0) {
        std::fprintf(stderr, "%s: not an image file (first byte is neither 0xFD nor 0xFE)\n",
                     in.c_str());
        return exitProblems;
    }
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    if (sheet) {
        // The total is checked first, so each frame's start lies within the bytes that were
        // loaded. The headers are then checked one by one, because the right total does not prove
        // that each frame is 16x16.
        if (stored != long(kPlayerFrameBytes) * kPlayerFrames) {
            std::fprintf(stderr, "%s: a player sheet holds %d bytes, this file %ld\n", in.c_str(),
                         kPlayerFrameBytes * kPlayerFrames, stored);
            return exitProblems;
        }
        width = height = 64;
        pixels.assign(64 * 64, 0);
        for (int k = 0; k < kPlayerFrames; ++k) {
            const uint8_t* image = data.data() + size_t(k) * kPlayerFrameBytes;
            if (imageWidth(image) != 16 || imageHeight(image) != 16) {
                std::fprintf(stderr, "%s: frame %d is %dx%d, not 16x16\n", in.c_str(), k,
                             imageWidth(image), imageHeight(image));
                return exitProblems;
            }
            int fx = (k % 4) * 16, fy = (k / 4) * 16;
            // The reverse of the cutting in pngToMdt: the frame's pixels start 4 bytes in, after
            // its header, and go to the same fx and fy that the frame was taken from.
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    pixels[size_t(fy + y) * 64 + fx + x] = image[4 + y * 16 + x];
        }
    } else {
        // Width and height sit in the first four bytes, so a shorter file has no size to read.
        if (stored < 4) {
            std::fprintf(stderr, "%s: holds %ld bytes, too few for an image\n", in.c_str(), stored);
            return exitProblems;
        }
        width = imageWidth(data.data());
        height = imageHeight(data.data());
        // The match must be exact. A 20x20 image needs 4 + 400 = 404 bytes; fewer would leave
        // pixels unset and more would mean there is something else in the file. When the length is
        // that of a player sheet, the message points to --sheet.
        long expected = 4 + long(width) * height;
        if (stored != expected) {
            std::fprintf(stderr, "%s: holds %ld bytes, but one %dx%d image is %ld%s\n", in.c_str(),
                         stored, width, height, expected,
                         stored == long(kPlayerFrameBytes) * kPlayerFrames
                             ? " (a player sheet? use --sheet)"
                             : "");
            return exitProblems;
        }
        // A file of just 4 bytes with a zero width or height passes the length test, so it has to
        // be caught separately.
        if (width == 0 || height == 0) {
            std::fprintf(stderr, "%s: the image is %dx%d; a PNG cannot be empty\n", in.c_str(),
                         width, height);
            return exitProblems;
        }
        pixels.assign(data.begin() + 4, data.begin() + expected);
    }
    uint8_t plte[256][3];
    // All 256 colours are written, used or not, so that pixel values in the PNG stay equal to the
    // game's indices.
    for (int i = 0; i < 256; ++i) {
        const Rgb8 c = toRgb8(palette.colours[i]);
        plte[i][0] = c.r;
        plte[i][1] = c.g;
        plte[i][2] = c.b;
    }
    return writeIndexedPng(out, width, height, pixels.data(), plte) ? exitOk : exitUsage;
}

}  // namespace

int cmdMdt(int argc, char** argv) {
    ToolArgs args(argc, argv);
    if (args.wantsHelp()) {
        std::fputs(kHelp, stdout);
        return exitOk;
    }
    bool toPng = args.flag("--to-png");
    bool sheet = args.flag("--sheet");
    std::string palette = args.option("--palette");
    if (!args.badOption.empty()) return usageError("mdt", args.badOption + " needs a file name");
    if (!args.unknownOption().empty())
        return usageError("mdt", "unknown option " + args.unknownOption());
    // The words are input and output in either direction; --to-png alone decides which of them is
    // the .mdt file.
    if (args.words.size() != 2) return usageError("mdt", "needs an input and an output file");
    return toPng ? mdtToPng(args.words[0], args.words[1], sheet, palette)
                 : pngToMdt(args.words[0], args.words[1], sheet, palette);
}
