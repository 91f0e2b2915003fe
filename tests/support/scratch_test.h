// tests/support/scratch_test.h - a test fixture that runs each test inside a fresh scratch folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scratch_files.h"

namespace support {

// Each test starts in a fresh empty folder (as the game runs in its data folder) and comes back
// out of it afterwards; the folder goes with everything written into it.
class ScratchFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.made());
        inside_ = std::make_unique<InFolder>(scratch_.path());
    }
    void TearDown() override { inside_.reset(); }

    // A file of the current folder, written whole.
    void write(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(writeFile(name, bytes)) << name;
    }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(writeBytes(name, bytes)) << name;
    }
    const std::string& folder() const { return scratch_.path(); }

private:
    ScratchFolder scratch_{"test"};
    std::unique_ptr<InFolder> inside_;
};

}  // namespace support
