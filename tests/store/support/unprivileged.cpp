// unprivileged.cpp: a test body run in a child process as the user "nobody".
#include "unprivileged.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

namespace vortest {
namespace {

namespace fs = std::filesystem;

constexpr int kChildFailed = 3;
constexpr int kChildCannotDrop = 4;

// Gives the tree to uid/gid.
bool HandOver(const std::string &dir, uid_t uid, gid_t gid) {
  std::error_code error;
  if (::chown(dir.c_str(), uid, gid) != 0) return false;
  for (const auto &entry : fs::recursive_directory_iterator(dir, error)) {
    if (::lchown(entry.path().c_str(), uid, gid) != 0) return false;
  }
  return !error;
}

// Lets others pass through every directory above dir that they could not (a temporary directory
// under a private one); the modes to put back afterwards.
std::vector<std::pair<std::string, mode_t>> MakePassable(const std::string &dir) {
  std::vector<std::pair<std::string, mode_t>> changed;
  for (fs::path up = fs::path(dir).parent_path(); !up.empty() && up != up.root_path();
       up = up.parent_path()) {
    struct stat info;
    if (::stat(up.c_str(), &info) == 0 && (info.st_mode & S_IXOTH) == 0 &&
        ::chmod(up.c_str(), (info.st_mode & 07777) | S_IXOTH) == 0) {
      changed.emplace_back(up.string(), info.st_mode & 07777);
    }
  }
  return changed;
}

}  // namespace

bool IgnoresFileModes() { return ::geteuid() == 0; }

::testing::AssertionResult RunUnprivileged(const std::string &dir,
                                           const std::function<void()> &body) {
  const auto passable =
      IgnoresFileModes() ? MakePassable(dir) : std::vector<std::pair<std::string, mode_t>>{};
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) {
    for (const auto &[path, mode] : passable) ::chmod(path.c_str(), mode);
    return ::testing::AssertionFailure() << "fork failed";
  }
  if (child == 0) {
    if (IgnoresFileModes()) {
      const passwd *nobody = ::getpwnam("nobody");
      const uid_t uid = nobody ? nobody->pw_uid : 65534;
      const gid_t gid = nobody ? nobody->pw_gid : 65534;
      if (!HandOver(dir, uid, gid) || ::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 ||
          ::setuid(uid) != 0 || ::geteuid() == 0) {
        std::fflush(nullptr);
        ::_exit(kChildCannotDrop);
      }
    }
    body();
    std::fflush(nullptr);
    ::_exit(::testing::Test::HasFailure() ? kChildFailed : 0);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
  }
  // The directory is the parent's again, so its teardown can remove it; the directories above get
  // their modes back.
  if (IgnoresFileModes()) HandOver(dir, ::geteuid(), ::getegid());
  for (const auto &[path, mode] : passable) ::chmod(path.c_str(), mode);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return ::testing::AssertionSuccess();
  if (WIFEXITED(status) && WEXITSTATUS(status) == kChildCannotDrop) {
    return ::testing::AssertionFailure() << "the child could not become the user nobody";
  }
  if (WIFEXITED(status)) {
    return ::testing::AssertionFailure() << "the unprivileged part failed (see its output above)";
  }
  return ::testing::AssertionFailure() << "the unprivileged part died with signal "
                                       << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace vortest
