// platform/ending.h - how the host ends the game: SIGTERM, SIGINT and SIGHUP, and a display connection that is lost (inside the platform only).
//
// A stop signal only sets a flag; the game ends at its next key poll or retrace wait the way a
// closed window ends it (nothing saved, the recording finished), but by that same signal. A game
// that has not ended a second after the signal, or that gets a second one, ends by it at once.
// A lost display ends the game with one line and kExitDisplayLost, never touching the display again.
#pragma once

namespace platform::detail {

constexpr int kExitDisplayLost = 3;  // the exit status after the display connection was lost

void catchStopSignals();  // before the host library starts, so it installs no handlers of its own
int stopSignal();         // the signal that asked the game to end; 0 while none did
// Readable once a stop signal came (-1 when there is none): for a host whose waits a signal
// does not end, to wake them.
int stopSignalFd();
// At an input point, once stopSignal() is set: the run's files finished and the program ended
// by the signal, without a word to the display or the sound device.
[[noreturn]] void endBySignal();
// Once SDL has connected to an X server: a broken connection comes to endAfterDisplayLost instead
// of the X library's own handler, which calls exit() and so sends the exit handlers back to the
// dead connection. SDL2 sets no handler of its own for this.
void watchX11Connection();
// From the display library's handler of a broken connection: the run's files finished without
// the host, one line on stderr, and the program ended at once (by a stop signal that came first).
[[noreturn]] void endAfterDisplayLost();

}  // namespace platform::detail
