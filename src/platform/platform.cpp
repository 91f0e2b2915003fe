// platform/platform.cpp - option parsing and the choice of backend.
// Placeholder: replaced by the real routines of this file.
#include "platform/platform.h"
#include <chrono>
#include <ctime>
namespace platform {
bool parseOptions(int, char**, Options&) { return true; }
bool start(const Options&) { return true; }
void shutdown() {}
void setWindowTitle(const std::string&) {}
void openScreen(ScreenMode) {}
void present(const uint8_t*, int, int, const Rgb6*) {}
void pumpEvents() {}
bool popTypedKey(std::string&) { return false; }
bool isHeld(int) { return false; }
void waitForNextRetrace() {}
void idle() {}
TimeOfDay now() { return {0, 0, 0, 1, 1, 2000}; }
uint32_t secondsTimer() { return 0; }
void beep() {}
void setAudioMixer(AudioMixer, void*) {}
void lockAudio() {}
void unlockAudio() {}
}  // namespace platform
