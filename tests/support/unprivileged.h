// tests/support/unprivileged.h - becoming an ordinary user inside a test's child process, so that file permissions hold even when the tests run as root.
#pragma once

#include <string>

namespace support {

// In a child process only (a death test's statement, a forked run): when running as root, hands
// folder and everything in it to the user "nobody" and becomes that user for good, so that
// permission cases mean the same in CI (root) as on a developer's machine. Does nothing for an
// ordinary user. Ends the process with code 4 when it cannot.
void becomeUnprivileged(const std::string& folder);

}  // namespace support
