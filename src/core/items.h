// core/items.h - the reader of every comma-separated text data file, and the writer of the save.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One source of items: an open text file or a typed line, read character by character.
// The callers know how many items of which kind to read; past the end every item is empty.
struct ItemReader {
    // Opens a data file by bare name (case forgiving); false when it cannot be opened, and the
    // source then reads as empty.
    bool open(const std::string& fileName);
    void openText(const std::string& text);  // a typed line, or a test's fixture
    void close();
    bool isOpen() const;

    int32_t readNumberItem();    // at most 11 characters; 0 when not a number or past the end
    std::string readTextItem();  // at most 1024 characters; "" past the end

    // internals: the whole source is held in memory, at most kTextFileLimit bytes of it (files.h)
    std::string text;
    size_t textPos = 0;
    bool opened = false;
    int getChar();   // -1 at the end of the source
    int peekChar();  // the next character without taking it, -1 at the end
    std::string readItem(size_t limit, bool asNumber);
};

constexpr size_t kNumberItemLimit = 11;
constexpr size_t kTextItemLimit = 1024;

// The item writer of the save file.
std::string textItem(const std::string& value);  // between double quotes, nothing escaped
std::string numberItem(int32_t value);           // decimal, minus sign when negative
// One line of the save file: the items joined by commas, then a carriage return and line feed.
std::string itemLine(const std::vector<std::string>& items);
// The number rules applied to stored characters: optional sign, leading digits, else 0.
// A value beyond the 32-bit range is held at the nearest end of it.
int32_t numberValue(const std::string& item);
