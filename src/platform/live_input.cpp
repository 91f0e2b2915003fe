// platform/live_input.cpp - the one live input source of a headless run.
#include "platform/live_input.h"

namespace platform {

namespace {
LiveInputSource gSource = nullptr;
}

void setLiveInput(LiveInputSource source) { gSource = source; }

bool takeLiveInput(std::string& script, bool atRetrace) {
    if (!gSource) return false;
    return gSource(script, atRetrace);
}

}  // namespace platform
