// tools/pngio.cpp - reading and writing PNG pictures with libpng, for the image converters and the renderers.
#include "pngio.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace {

// Reads PNG pictures into a PngPicture and writes 8-bit palette or RGBA ones, through libpng. An
// error raised inside libpng goes to pngError, which keeps the message in the caller's
// PngErrorText and jumps back to the setjmp of readPng or writePng; there the libpng structs and
// the file are released and false is returned. The reader has one branch for palette pictures and
// one for the rest, and both end with rgba filled. The two public writers differ only in what they
// hand to writePng.
struct PngErrorText {
    std::string text;
};

// libpng requires that its error handler does not return, hence the jump. The message is copied
// first, since its buffer may not outlive the jump.
void pngError(png_structp png, png_const_charp message) {
    auto* err = static_cast<PngErrorText*>(png_get_error_ptr(png));
    if (err) err->text = message;
    png_longjmp(png, 1);
}

// Replaces libpng's default handler, which would print each warning to stderr.
void pngWarning(png_structp, png_const_charp) {}

}  // namespace

bool readPng(const std::string& path, PngPicture& picture, std::string& reason) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        reason = "cannot open";
        return false;
    }
    uint8_t signature[8];
    // A file shorter than 8 bytes is refused in the same way as one with a wrong signature.
    if (std::fread(signature, 1, 8, f) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
        std::fclose(f);
        reason = "not a PNG file";
        return false;
    }
    PngErrorText err;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &err, pngError, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // info is also null when png is, so this one test covers both creations.
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::fclose(f);
        reason = "out of memory";
        return false;
    }
    // Everything libpng allocates for rows lives in these vectors, so a longjmp leaks nothing.
    std::vector<uint8_t> indexRows, rgbaRows;
    std::vector<png_bytep> rowPointers;
    // Gives 0 when first called and 1 when pngError jumps here, so it must come before the calls
    // below that can fail. After a failure past the header, picture already holds its sizes but no
    // pixels.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        reason = err.text.empty() ? "damaged PNG" : err.text;
        return false;
    }
    png_init_io(png, f);
    // The signature has already been read from f, so libpng must start at the first chunk.
    png_set_sig_bytes(png, 8);
    png_set_user_limits(png, 4096,
                        4096);  // the game's pictures are tiny; this keeps memory bounded
    // Reads the chunks before the image data. The getters below depend on it, and a side above
    // 4096 fails here.
    png_read_info(png, info);
    int width = int(png_get_image_width(png, info));
    int height = int(png_get_image_height(png, info));
    int colourType = png_get_color_type(png, info);
    int bitDepth = png_get_bit_depth(png, info);
    picture = PngPicture{};
    picture.width = width;
    picture.height = height;
    picture.indexed = colourType == PNG_COLOR_TYPE_PALETTE;

    if (picture.indexed) {
        png_colorp plte = nullptr;
        int entries = 0;
        png_get_PLTE(png, info, &plte, &entries);
        for (int i = 0; i < entries; ++i) {
            picture.plte.push_back(plte[i].red);
            picture.plte.push_back(plte[i].green);
            picture.plte.push_back(plte[i].blue);
        }
        // First pass: the indices themselves (unpacked to one byte each).
        if (bitDepth < 8) png_set_packing(png);
        png_set_interlace_handling(png);
        // Settles the transforms requested above, so they must come first. Each row is now exactly
        // width bytes: 5 pixels of 4 bits fill 3 bytes in the file and 5 here.
        png_read_update_info(png, info);
        indexRows.assign(size_t(width) * height, 0);
        rowPointers.assign(height, nullptr);
        // The pointers lead into indexRows, which must not be resized until the image is read.
        for (int y = 0; y < height; ++y) rowPointers[y] = indexRows.data() + size_t(y) * width;
        png_read_image(png, rowPointers.data());
        png_read_end(png, nullptr);
        picture.indices = indexRows;
        // Filling with 255 makes every pixel opaque; the loop below overwrites only the three
        // colour bytes.
        picture.rgba.assign(size_t(width) * height * 4, 255);
        // An index past the palette gives black instead of reading beyond plte: 16 entries take 48
        // bytes, and index 16 would start at byte 48.
        for (size_t i = 0; i < picture.indices.size(); ++i) {
            size_t e = picture.indices[i];
            for (int k = 0; k < 3; ++k)
                picture.rgba[i * 4 + k] =
                    e * 3 + k < picture.plte.size() ? picture.plte[e * 3 + k] : 0;
        }
        // Transparency of palette entries, where the PNG gives it.
        png_bytep trans = nullptr;
        int transCount = 0;
        // The table may be shorter than the palette; pixels with a later index keep alpha 255. It
        // belongs to info, so it must be used before the structs are destroyed.
        if (png_get_tRNS(png, info, &trans, &transCount, nullptr) && trans)
            for (size_t i = 0; i < picture.indices.size(); ++i)
                if (picture.indices[i] < transCount)
                    picture.rgba[i * 4 + 3] = trans[picture.indices[i]];
    } else {
        // Together these requests turn grey, grey with alpha, RGB and RGBA at different depths
        // into four 8-bit channels, the size rgbaRows is given below.
        if (bitDepth == 16) png_set_strip_16(png);
        if (bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
        if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
        if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(png);
        // Adds an opaque alpha byte only where the pixel has no alpha by then.
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        rgbaRows.assign(size_t(width) * height * 4, 0);
        rowPointers.assign(height, nullptr);
        for (int y = 0; y < height; ++y) rowPointers[y] = rgbaRows.data() + size_t(y) * width * 4;
        png_read_image(png, rowPointers.data());
        png_read_end(png, nullptr);
        picture.rgba = rgbaRows;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return true;
}

namespace {

// Writes rows of bytesPerPixel bytes in the PNG colour type; a palette PNG takes its 256 entries.
bool writePng(const std::string& path, int width, int height, const uint8_t* pixels, int colourType,
              int bytesPerPixel, const uint8_t (*palette)[3]) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "%s: cannot write\n", path.c_str());
        return false;
    }
    PngErrorText err;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &err, pngError, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(f);
        return false;
    }
    // Declared before setjmp, so that a jump back does not skip its destructor.
    std::vector<png_bytep> rows(size_t(height), nullptr);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        std::fprintf(stderr, "%s: writing the PNG failed: %s\n", path.c_str(), err.text.c_str());
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The palette has to be set before png_write_info, which writes it out. libpng keeps its own
    // copy, so plte may end with this block.
    if (palette) {
        png_color plte[256];
        for (int i = 0; i < 256; ++i) plte[i] = {palette[i][0], palette[i][1], palette[i][2]};
        png_set_PLTE(png, info, plte, 256);
    }
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    // libpng wants non-const rows but only reads them when writing. With 10 pixels of 4 bytes, row
    // 2 starts at byte 80.
    for (int y = 0; y < height; ++y)
        rows[size_t(y)] =
            const_cast<png_bytep>(pixels + size_t(y) * size_t(width) * size_t(bytesPerPixel));
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only now, so a failed close counts as a failed write.
    bool ok = std::fclose(f) == 0;
    if (!ok) std::fprintf(stderr, "%s: writing failed\n", path.c_str());
    return ok;
}

}  // namespace

// pixels must hold width * height bytes, top row first and without padding.
bool writeIndexedPng(const std::string& path, int width, int height, const uint8_t* pixels,
                     const uint8_t (&palette)[256][3]) {
    return writePng(path, width, height, pixels, PNG_COLOR_TYPE_PALETTE, 1, palette);
}

// rgba must hold width * height * 4 bytes, laid out like the rgba of PngPicture.
bool writeRgbaPng(const std::string& path, int width, int height, const uint8_t* rgba) {
    return writePng(path, width, height, rgba, PNG_COLOR_TYPE_RGBA, 4, nullptr);
}
