// script/pages.h - the page records of a ".npc" script, read without drawing anything.
//
// runScript draws them; gloomfen-tool lint and the fuzz target read them the same way.
#pragma once

#include <cstdint>
#include <string>

#include "core/items.h"

constexpr int kPageLines = 5;
constexpr int kPageAnswers = 3;
constexpr int kPageRecordItems = 12;

// One page: twelve items in the file, in this order.
struct ScriptPage {
    int32_t pageNumber = 0;         // for the author's orientation only; pages go by position
    std::string lines[kPageLines];  // line 1 is always drawn, an empty line 2..5 is not
    std::string answers[kPageAnswers];
    int32_t targets[kPageAnswers] = {0, 0, 0};  // the page each answer leads to; 0 ends the script

    bool hasAnswers() const { return !answers[0].empty(); }
    // How far Down can move the highlight: 1 when answer 2 is empty (the arrows then do nothing,
    // even with answer 3 filled), else 2 or 3.
    int lastSelectable() const;
};

// The next twelve items of the source as one page record.
ScriptPage readPageRecord(ItemReader& reader);

// True when nothing but blanks and line ends is left: every further record reads empty.
bool sourceEnded(const ItemReader& reader);

// Page number `page` (1-based, by position) of a source opened at its start. The records are read
// one after the other and the last one read is the page; past the end every page is empty, and
// the reading stops there, so a huge page number costs no more than the file.
ScriptPage readPage(ItemReader& reader, int32_t page);

// How many records the source holds before only blanks are left (a record cut short counts).
int32_t countPages(ItemReader& reader);
