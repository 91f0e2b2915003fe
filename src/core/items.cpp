// core/items.cpp - the reader of every comma-separated text data file, and the writer of the save.
#include "core/items.h"

#include <cstdio>
#include <limits>

#include "platform/files.h"

// Splits comma-separated text held in memory into text and number items, and formats such items
// for writing. Opening a source replaces the buffer and rewinds it; each read then moves textPos
// past one item through readItem, so callers must read in the order the items were written. Number
// items go on to numberValue, which turns unusable characters into 0 instead of reporting an
// error.
bool ItemReader::open(const std::string& fileName) {
    close();
    if (!readGameFile(fileName, kTextFileLimit, text)) return false;
    opened = true;
    return true;
}

void ItemReader::openText(const std::string& line) {
    close();
    text = line;
    opened = true;
}

void ItemReader::close() {
    text.clear();
    textPos = 0;
    opened = false;
}

bool ItemReader::isOpen() const { return opened; }

int ItemReader::getChar() {
    if (textPos >= text.size()) return -1;
    // Without the unsigned cast a byte of 0xFF could come out as -1 and pass for the end of the
    // source.
    return static_cast<unsigned char>(text[textPos++]);
}

int ItemReader::peekChar() {
    if (textPos >= text.size()) return -1;
    return static_cast<unsigned char>(text[textPos]);
}

// Takes one item and usually its delimiter. From "Ann",5 a text read returns Ann and consumes the
// comma, leaving the number read to start at 5.
std::string ItemReader::readItem(size_t limit, bool asNumber) {
    std::string stored;
    int c;
    // Blanks, tabs and line ends before an item are skipped.
    while ((c = peekChar()) == ' ' || c == '\t' || c == '\r' || c == '\n') getChar();
    bool quoted = false;
    // A quote opens a quoted item only as its first character; later on it is stored like any
    // other.
    bool first = true;
    while ((c = getChar()) != -1) {
        if (quoted) {
            if (c == '"') {
                quoted = false;
                // In a number item the closing quote is merely dropped and reading goes on to a
                // delimiter.
                if (!asNumber) {
                    // A closed quote ends a text item; a comma or CR LF after it belongs to it.
                    while (peekChar() == ' ' || peekChar() == '\t') getChar();
                    if (peekChar() == ',') {
                        getChar();
                    } else if (peekChar() == '\r' && textPos + 1 < text.size() &&
                               text[textPos + 1] == '\n') {
                        // A lone line feed is not taken here, because the next call skips it as
                        // leading space.
                        textPos += 2;
                    }
                    return stored;
                }
                continue;
            }
            // A line end closes an item whose quote was never closed, so the damage does not
            // spread to the following lines.
            if (c == '\n') break;
            if (c == '\r') {
                if (peekChar() == '\n') getChar();
                break;
            }
            stored += static_cast<char>(c);
        } else {
            if (c == ',' || c == '\n') break;
            if (c == '\r') {
                if (peekChar() == '\n') getChar();
                break;
            }
            if (c == '"' && first) {
                quoted = true;
                first = false;
                continue;
            }
            // Blanks before the digits are skipped and one after them ends the number: 12 34 reads
            // as two items.
            if ((c == ' ' || c == '\t') && asNumber) {
                if (stored.empty()) continue;
                break;
            }
            stored += static_cast<char>(c);
        }
        first = false;
        if (stored.size() >= limit) {
            // A run longer than the limit goes on as the next item; a delimiter right after a
            // full-length item still belongs to it, so exactly 11 digits read as one number.
            int next = peekChar();
            if (next == ',' || next == '\n') {
                getChar();
            } else if (next == '\r') {
                getChar();
                if (peekChar() == '\n') getChar();
            }
            break;
        }
    }
    return stored;
}

int32_t ItemReader::readNumberItem() { return numberValue(readItem(kNumberItemLimit, true)); }

std::string ItemReader::readTextItem() { return readItem(kTextItemLimit, false); }

// Reading stops at the first character that is not a digit, so 12abc gives 12 and abc gives 0.
int32_t numberValue(const std::string& item) {
    size_t pos = 0;
    bool negative = false;
    if (pos < item.size() && (item[pos] == '-' || item[pos] == '+')) {
        negative = item[pos] == '-';
        ++pos;
    }
    int64_t value = 0;
    // One above the maximum, so that -2147483648 can still be formed; a positive value is brought
    // down to 2147483647 at the end.
    const int64_t ceiling = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    for (; pos < item.size() && item[pos] >= '0' && item[pos] <= '9'; ++pos) {
        value = value * 10 + (item[pos] - '0');
        // Holding the value at every step also keeps the next multiplication by ten within 64
        // bits, however long the item.
        if (value > ceiling) value = ceiling;  // 11 characters can overflow 32 bits
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) value = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

// The quotes keep a comma inside the value from ending the item when it is read back.
std::string textItem(const std::string& value) { return "\"" + value + "\""; }

std::string numberItem(int32_t value) { return std::to_string(value); }

std::string itemLine(const std::vector<std::string>& items) {
    std::string line;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) line += ',';
        line += items[i];
    }
    return line + "\r\n";
}
