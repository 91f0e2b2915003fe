// fuzz/fuzz_items.cpp - the item reader on any text, read as numbers and texts in any order.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/items.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte chooses the order of number and text reads, bit by bit.
    const uint8_t pattern = data[0];
    ItemReader reader;
    reader.openText(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    // Every item consumes at least one character or the source has ended, so this many reads
    // always reach the end.
    const size_t reads = size + 2;
    for (size_t i = 0; i < reads; ++i) {
        const size_t before = reader.textPos;
        if (pattern & (1u << (i % 8))) {
            const std::string item = reader.readTextItem();
            if (item.size() > kTextItemLimit) std::abort();
        } else {
            reader.readNumberItem();
        }
        if (reader.textPos > reader.text.size()) std::abort();
        if (reader.textPos == before && before < reader.text.size()) std::abort();
    }
    // Past the end every item is empty.
    if (reader.readNumberItem() != 0 || !reader.readTextItem().empty()) std::abort();
    return 0;
}
