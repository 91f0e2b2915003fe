// script/pages.cpp - the page records of a ".npc" script, read without drawing anything.
#include "script/pages.h"

int ScriptPage::lastSelectable() const {
    if (answers[1].empty()) return 1;
    return answers[2].empty() ? 2 : 3;
}

ScriptPage readPageRecord(ItemReader& reader) {
    ScriptPage page;
    page.pageNumber = reader.readNumberItem();
    for (std::string& line : page.lines) line = reader.readTextItem();
    // Each answer is followed directly by its target, so both are read in one pass: 1 number + 5
    // lines + 3 pairs = 12 items.
    for (int i = 0; i < kPageAnswers; ++i) {
        page.answers[i] = reader.readTextItem();
        page.targets[i] = reader.readNumberItem();
    }
    return page;
}

bool sourceEnded(const ItemReader& reader) {
    return reader.text.find_first_not_of(" \t\r\n", reader.textPos) == std::string::npos;
}

ScriptPage readPage(ItemReader& reader, int32_t page) {
    ScriptPage current;
    for (int32_t n = 1; n <= page; ++n) {
        // Checked before each record: with 3 records, page 5 stops at n = 4. A page below 1 skips
        // the loop and is empty too.
        if (sourceEnded(reader)) return ScriptPage();
        current = readPageRecord(reader);
    }
    return current;
}

int32_t countPages(ItemReader& reader) {
    int32_t count = 0;
    while (!sourceEnded(reader)) {
        // The record is dropped; reading it moves the reader on, which is left at the end
        // afterwards.
        readPageRecord(reader);
        ++count;
    }
    return count;
}
