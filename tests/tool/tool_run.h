// tests/tool/tool_run.h - running gloomfen-tool from the tests, and the small files they work with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "program_run.h"
#include "scratch_files.h"

// What a tool run left: its exit code and its stdout and stderr together.
using ToolResult = support::ProgramRun;

// Runs gloomfen-tool with the arguments (each quoted for the shell).
ToolResult runTool(const std::vector<std::string>& args);

// A fresh, empty folder under the build folder for one test.
std::string scratchFolder(const std::string& name);
std::string fixture(const std::string& name);  // path of tests/tool/fixtures/<name>

inline std::vector<uint8_t> fileBytes(const std::string& path) { return support::readBytes(path); }
inline std::string fileText(const std::string& path) { return support::readFile(path); }
using support::writeBytes;
using support::writeFile;

// An image file: the 0xFD header and one or more ImageBuffers given as (width, height, pixels).
std::vector<uint8_t> mdtFile(const std::vector<uint8_t>& data);
std::vector<uint8_t> imageData(int width, int height, const std::vector<uint8_t>& pixels);

// PNG pictures for the image converter: palette PNGs with a given palette, and RGB PNGs.
void writePalettePng(const std::string& path, int width, int height,
                     const std::vector<uint8_t>& indices, const std::vector<uint8_t>& plteRgb);
void writeRgbPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);
void writeRgbaPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
// Reads a palette PNG back: its indices and its palette.
bool readPalettePng(const std::string& path, int& width, int& height, std::vector<uint8_t>& indices,
                    std::vector<uint8_t>& plteRgb);
