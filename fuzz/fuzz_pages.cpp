// fuzz/fuzz_pages.cpp - the page records of a dialogue script: any page of any text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_files.h"
#include "script/pages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Cursor in{data, size};
    const int32_t page = in.word();
    const std::string text(reinterpret_cast<const char*>(in.data), in.size);

    ItemReader counter;
    counter.openText(text);
    const int32_t pages = countPages(counter);
    if (pages < 0 || size_t(pages) > text.size()) std::abort();

    ItemReader reader;
    reader.openText(text);
    const ScriptPage shown = readPage(reader, page);
    const int last = shown.lastSelectable();
    if (shown.hasAnswers() && (last < 1 || last > kPageAnswers)) std::abort();
    for (const std::string& line : shown.lines)
        if (line.size() > kTextItemLimit) std::abort();
    // A page past the last record is empty.
    if (page > pages && (shown.hasAnswers() || !shown.lines[0].empty())) std::abort();
    return 0;
}
