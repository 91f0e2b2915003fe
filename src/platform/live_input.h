// platform/live_input.h - input made while a headless run goes on, by a program that watches the game.
//
// The headless host plays its input script; when the script has run out and the game reaches its
// next input point (a key poll or a retrace wait), the host asks the live source, if one is set,
// for more lines of the input-script language before it declares the input exhausted. The source
// may look at the game to decide; what it hands back reaches the game only as typed keys, held
// arrows and retraces, exactly like a script, so a recording of the run replays it.
#pragma once

#include <string>

namespace platform {

// Appends input-script lines to script and returns true; false ends the run as an exhausted
// script does. atRetrace tells a retrace wait from a key poll: held keys are taken at each
// retrace, so a source that changes what is held there changes it for the pass already run, and
// a recording of the run would not replay; it should answer a retrace with a wait.
using LiveInputSource = bool (*)(std::string& script, bool atRetrace);

void setLiveInput(LiveInputSource source);  // nullptr: none, the default

// The host's side: asks the source once. False when there is none or it has nothing more.
bool takeLiveInput(std::string& script, bool atRetrace);

}  // namespace platform
