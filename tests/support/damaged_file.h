// tests/support/damaged_file.h - a scratch working folder for the loaders, and image file bytes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/random.h"
#include "game_run.h"
#include "scratch_files.h"
#include "screen/tilebank.h"

namespace support {

// Works inside a scratch folder for the length of a test: the loaders open files by bare name.
class DamagedFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.made());
        here_ = fs::current_path();
        fs::current_path(scratch_.path());
    }
    void TearDown() override {
        fs::current_path(here_);
        overrideRandomSource(nullptr);
    }
    ScratchFolder scratch_{"reliability"};
    fs::path here_;
};

// Image file bytes: the two headers and an ImageBuffer of a given size.
inline std::string le16(unsigned v) { return {char(v & 0xff), char((v >> 8) & 0xff)}; }
inline std::string le32(uint32_t v) { return le16(v & 0xffff) + le16(v >> 16); }
inline std::string fdHeader(unsigned length) {
    return "\xfd" + le16(0xa000) + le16(0) + le16(length);
}
inline std::string feHeader(uint32_t length) { return "\xfe" + le32(length); }
inline std::string imageBody(unsigned width, unsigned height, size_t pixels, char colour = '\x07') {
    return le16(width * 8) + le16(height) + std::string(pixels, colour);
}

inline size_t capacityOf(TileImage id) { return kTileFiles[id].capacity; }

}  // namespace support
