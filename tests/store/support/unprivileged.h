// unprivileged.h: runs part of a test as an ordinary user, so file modes are enforced also where
// the tests run as root (as CI does).
#ifndef ORVANA_TESTS_STORE_SUPPORT_UNPRIVILEGED_H
#define ORVANA_TESTS_STORE_SUPPORT_UNPRIVILEGED_H

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vortest {

// Runs body in a child process. When this process runs as root the child first gives the tree at
// dir to the user "nobody" and drops to that user, so permissions hold for it as they do for any
// user (directories above dir that others cannot pass are opened to them until the child ends);
// otherwise it keeps the current user. The child's GoogleTest failures are reported on its output
// and make the result a failure. body runs on a copy of the process: what it changes in memory is
// lost, what it changes on disk stays.
::testing::AssertionResult RunUnprivileged(const std::string &dir,
                                           const std::function<void()> &body);

// True when the current process can ignore file modes (root).
bool IgnoresFileModes();

}  // namespace vortest

#endif  // ORVANA_TESTS_STORE_SUPPORT_UNPRIVILEGED_H
