// platform/files.h - opening data files by their bare name, forgiving of upper and lower case.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// Opens name in the current folder: the exact name first, and when that fails the first entry
// whose name matches ignoring case (a data folder copied from a DOS disk is in upper case).
// Returns nullptr when neither exists. Never creates a file when mode is for reading.
// A file opened for reading is opened without waiting and only when it is a regular file: a
// FIFO, a device or a folder in its place, a link that leads nowhere, or a file that cannot be
// read is treated as missing and named in one line on stderr (once a run, however often it is
// opened). A plainly missing file is not
// named: the caller decides; errno is then ENOENT, and EINVAL after a line on stderr.
std::FILE* openGameFile(const std::string& name, const char* mode);

// --watch: a copy of a file that openGameFile reads in place of the file (a file saved broken
// keeps its last good contents in the game), until released. Names are taken as openGameFile
// takes them, forgiving of case.
void holdGameFile(const std::string& name, const std::string& bytes);
void releaseGameFile(const std::string& name);
bool gameFileHeld(const std::string& name);

// The regular files of the current folder, by name.
std::vector<std::string> listGameFiles();

// The name under which the file exists in the current folder ("" when absent), same rule.
std::string resolveGameFile(const std::string& name);

// A piece of a file's text (a recording's line, a settings line, a name) as the game prints it on
// the terminal: control characters (C0, DEL, and C1 both as raw bytes and UTF-8-encoded) and bytes
// that are not UTF-8 are written as \xNN, so no file can send the terminal an escape sequence; a
// piece of more than limit characters (as shown) is cut there, with "..." at the cut.
constexpr size_t kQuotedTextLimit = 120;
std::string quotedText(const std::string& text, size_t limit = kQuotedTextLimit);

// The most of a text file the game reads (a data file, the settings): far above any real one
// (they are a few kilobytes), so a runaway file costs a megabyte, not the memory.
constexpr size_t kTextFileLimit = 1 << 20;

// Reads the whole file (by openGameFile's rule) into bytes, at most limit bytes of it: a file
// larger than that is read as if it ended there, and says so in one line on stderr (and in *cut,
// when given). False, with bytes empty, when the file cannot be opened.
bool readGameFile(const std::string& name, size_t limit, std::string& bytes, bool* cut = nullptr);

// The steps of a safe write: which one failed, and the one a test may make fail.
enum class WriteStep { none, create, write, flush, rename };

// Writes bytes to path safely: a fresh file of a name no one else has beside it (so the rename
// stays within one file system), created exclusively, given the permissions of the file it
// replaces, flushed to disk, renamed over path, and the folder flushed. Returns the step that
// failed, with errno set, leaving any earlier file untouched and no new file behind; none when
// the file is written. Unless replace is true, a file already at path stays: the rename step then
// fails with EEXIST.
WriteStep writeFileSafely(const std::string& path, const std::string& bytes, bool replace = true);

// The file layer's one seam for tests: failAt makes that step of every safe write fail as an I/O
// error would; beforeFlush runs in a safe write between writing the bytes and flushing them.
struct FileFaults {
    WriteStep failAt = WriteStep::none;
    void (*beforeFlush)() = nullptr;
};
extern FileFaults fileFaults;
