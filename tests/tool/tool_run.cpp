// tests/tool/tool_run.cpp - running gloomfen-tool from the tests, and the small files they work with.
#include "tool_run.h"

#include <png.h>

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

// Builds one shell command line from the quoted program path and the quoted arguments, so spaces
// and shell characters in an argument reach the tool unchanged.
ToolResult runTool(const std::vector<std::string>& args) {
    std::string command = support::shellQuote(GLOOMFEN_TOOL_EXE);
    for (const std::string& a : args) command += " " + support::shellQuote(a);
    // The redirection comes last and unquoted, so the shell acts on it and stderr joins stdout in
    // the captured output.
    return support::runCommand(command + " 2>&1");
}

// The name is the folder's whole identity: a second call with the same name deletes what the first
// one left, so each test needs a name of its own.
std::string scratchFolder(const std::string& name) {
    fs::path dir = fs::path(GLOOMFEN_BINARY_DIR) / "test_tool_scratch" / name;
    // Removed before it is created again, so files of an earlier run can't influence this one.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

// Only joins the path; whether the file exists shows when it is opened.
std::string fixture(const std::string& name) {
    return std::string(GLOOMFEN_TEST_DIR) + "/fixtures/" + name;
}

// The size goes first as two 16-bit numbers, low byte first, with the width multiplied by 8. A
// 20x20 picture starts 160, 0, 20, 0 and has 404 bytes with its 400 pixels. The number of pixels
// is not compared with the size, so the caller must pass width * height of them.
std::vector<uint8_t> imageData(int width, int height, const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> d = {uint8_t((width * 8) & 0xFF), uint8_t((width * 8) >> 8),
                              uint8_t(height & 0xFF), uint8_t(height >> 8)};
    d.insert(d.end(), pixels.begin(), pixels.end());
    return d;
}

// The header is 7 bytes: 0xFD, four zeros and the data length, low byte first. 404 bytes give
// 0x94, 0x01. The length has 16 bits, so data must stay below 65536 bytes for it to be true.
std::vector<uint8_t> mdtFile(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> f = {
        0xFD, 0, 0, 0, 0, uint8_t(data.size() & 0xFF), uint8_t(data.size() >> 8)};
    f.insert(f.end(), data.begin(), data.end());
    return f;
}

namespace {
// The common part of the three PNG writers. rows holds the picture from the top with no padding
// between rows. It returns nothing on failure, so a caller notices one by the file it left or did
// not leave.
void writePng(const std::string& path, int width, int height, int colourType,
              const std::vector<uint8_t>& rows, int bytesPerPixel,
              const std::vector<uint8_t>& plteRgb) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, so it must be set before the calls
    // that can fail. The branch frees the structs and closes the file, as the normal end does.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, 8, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> plte;
    // Takes whole triples only; one or two bytes left over at the end are ignored.
    for (size_t i = 0; i + 2 < plteRgb.size(); i += 3)
        plte.push_back({plteRgb[i], plteRgb[i + 1], plteRgb[i + 2]});
    // The palette must be set before png_write_info, which writes the chunks that stand ahead of
    // the pixels.
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, plte.data(), int(plte.size()));
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rows.data() + size_t(y) * width * bytesPerPixel));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}
}  // namespace

void writePalettePng(const std::string& path, int width, int height,
                     const std::vector<uint8_t>& indices, const std::vector<uint8_t>& plteRgb) {
    writePng(path, width, height, PNG_COLOR_TYPE_PALETTE, indices, 1, plteRgb);
}

void writeRgbPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
    writePng(path, width, height, PNG_COLOR_TYPE_RGB, rgb, 3, {});
}

void writeRgbaPng(const std::string& path, int width, int height,
                  const std::vector<uint8_t>& rgba) {
    writePng(path, width, height, PNG_COLOR_TYPE_RGBA, rgba, 4, {});
}

// Returns false when the file can't be opened, libpng reports an error, or the picture is not an
// 8-bit palette one. In that last case width and height are still filled in, while indices and
// palette keep their old contents.
bool readPalettePng(const std::string& path, int& width, int& height, std::vector<uint8_t>& indices,
                    std::vector<uint8_t>& plteRgb) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    // The row loop below counts on one byte per pixel, which holds for 8-bit palette pictures
    // alone.
    bool ok = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE &&
              png_get_bit_depth(png, info) == 8;
    width = int(png_get_image_width(png, info));
    height = int(png_get_image_height(png, info));
    if (ok) {
        png_colorp plte;
        int n = 0;
        // plte points at memory that belongs to the png structs, so the colours are copied out
        // before those are destroyed.
        png_get_PLTE(png, info, &plte, &n);
        plteRgb.clear();
        for (int i = 0; i < n; ++i)
            plteRgb.insert(plteRgb.end(), {plte[i].red, plte[i].green, plte[i].blue});
        // Sized in full beforehand, because libpng writes each row straight into it.
        indices.assign(size_t(width) * height, 0);
        for (int y = 0; y < height; ++y)
            png_read_row(png, indices.data() + size_t(y) * width, nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return ok;
}
