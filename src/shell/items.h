// shell/items.h - the reader of every comma-separated text data file, and the writer of the save.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// One source of items: an open text file or a typed line, read character by character.
struct ItemReader {
    // Opens a data file by bare name (case forgiving); false when it cannot be opened, and the
    // source then reads as empty.
    bool open(const std::string& fileName);
    void openText(const std::string& text);  // a typed line, or a test's fixture
    void close();
    bool isOpen() const;

    int32_t readNumberItem();   // at most 11 characters; 0 when not a number or past the end
    std::string readTextItem(); // at most 1024 characters; "" past the end

    // internals
    std::FILE* file = nullptr;
    std::string text;
    size_t textPos = 0;
    bool fromText = false;
    int pushedBack = -2;  // -2: nothing pushed back
    int getChar();
    void ungetChar(int c);
    std::string readItem(size_t limit, bool asNumber);
};

// The item writer of the save file.
std::string textItem(const std::string& value);  // between double quotes, nothing escaped
std::string numberItem(int32_t value);            // decimal, minus sign when negative
int32_t numberValue(const std::string& item);     // the number rules applied to stored characters
