// shell/items.cpp - the reader of every comma-separated text data file, and the writer of the save.
// Placeholder: replaced by the real routines of this file.
#include "shell/items.h"
bool ItemReader::open(const std::string&) { return false; }
void ItemReader::openText(const std::string&) {}
void ItemReader::close() {}
bool ItemReader::isOpen() const { return false; }
int32_t ItemReader::readNumberItem() { return 0; }
std::string ItemReader::readTextItem() { return ""; }
int ItemReader::getChar() { return -1; }
void ItemReader::ungetChar(int) {}
std::string ItemReader::readItem(size_t, bool) { return ""; }
std::string textItem(const std::string& v) { return "\"" + v + "\""; }
std::string numberItem(int32_t v) { return std::to_string(v); }
int32_t numberValue(const std::string&) { return 0; }
