// fuzz/fuzz_files.h - a private working folder for fuzz targets whose readers open files by name.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzzing {

// Makes a fresh folder under /tmp once per process and works in it; the game's readers open
// their files by bare name in the working folder, exactly as in the data folder.
inline void enterScratchFolder() {
    static bool entered = false;
    if (entered) return;
    static char folder[] = "/tmp/gloomfen-fuzz-XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0) std::abort();
    entered = true;
    // Removed again when the fuzzer ends, so a day of runs leaves no folders behind.
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
}

inline void writeFile(const std::string& name, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

// Reads small numbers off the front of the input, then leaves the rest as the file body.
struct Cursor {
    const uint8_t* data;
    size_t size;
    uint8_t byte() {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
    int32_t word() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(byte()) << (8 * i);
        return int32_t(v);
    }
};

}  // namespace fuzzing
