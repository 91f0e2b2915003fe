// platform/web/watch_web.cpp - --watch in the browser: the page has no data folder a modder saves into.
#include "platform/backend.h"
#include "platform/platform.h"

namespace platform {

namespace detail {

bool startDataWatch(const std::string&, void (*)()) { return false; }
bool dataFilesPending() { return false; }

}  // namespace detail

std::vector<std::string> savedDataFiles() { return {}; }

std::string firstLintError(const std::vector<std::pair<std::string, std::string>>&, bool& ran) {
    ran = false;
    return "the browser cannot run gloomfen-tool";
}

}  // namespace platform
