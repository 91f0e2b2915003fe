// platform/replay_viewer.h - a window that shows a replay as it plays, at the 70 Hz of the game (inside the platform only).
#pragma once

#include "platform/backend.h"

namespace platform::detail {

// Opens the window (scale x 320x240, 0 for 3); false, after one line on stderr, when it cannot.
bool openReplayViewer(int scale);
// Shows the screen source and waits for the next tick of the 70 Hz clock. Closing the window ends
// the program, as closing the game's window does.
void showReplayFrame(const ScreenSource& source);

}  // namespace platform::detail
