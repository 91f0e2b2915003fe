// world/hooks.cpp - the screens and keys the world hands over to, as the shell or a test installed them.
#include "world/hooks.h"

namespace {
WorldHooks activeHooks{};
}  // namespace

const WorldHooks& worldHooks() { return activeHooks; }

void setWorldHooks(const WorldHooks& hooks) { activeHooks = hooks; }
