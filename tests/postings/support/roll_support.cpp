// roll_support.cpp: the locking peer of the roll tests, and the peer mode of the test binary.
#include "roll_support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "voriobt.h"

extern char** environ;

namespace rolltest {
namespace {

// The environment that turns the test binary into the peer: directory, file code, key.
constexpr char kPeerDir[] = "VOR_ROLL_PEER_DIR";
constexpr char kPeerFile[] = "VOR_ROLL_PEER_FILE";
constexpr char kPeerKey[] = "VOR_ROLL_PEER_KEY";

// Generous: a peer that waits for a lock instead of failing at once never answers at all.
constexpr int kPeerTimeoutMs = 20000;

int16_t PrintToStderr(int16_t /*kind*/, const char* caption, const char* text) {
  std::fprintf(stderr, "peer box: %s | %s\n", caption ? caption : "", text ? text : "");
  return 1;
}

template <typename Record, size_t N>
int16_t HoldByName(int16_t (*open)(), int16_t (*read)(Record*, int16_t), char (Record::*name)[N],
                   const char* key) {
  if (int16_t opened = open(); opened != 0) {
    std::printf("open %d\n", opened);
    return opened;
  }
  Record record;
  std::memset(&record, 0, sizeof record);
  std::strncpy(record.*name, key, N - 1);
  const int16_t held = read(&record, 1);
  std::printf("held %d\n", held);
  return held;
}

// Runs in the child before main: holds the record and waits to be killed (or for the parent to
// die), never returning to the tests.
[[noreturn]] void RunPeer(const char* dir, const char* code, const char* key) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  IOSETMESSAGEHOOK(PrintToStderr);
  if (chdir(dir) != 0 || IOINIT() != 0) {
    std::printf("start -1\n");
    std::_Exit(1);
  }
  const std::string file = code;
  if (file == "CAT") {
    HoldByName(OPENCAT, READCAT, &CategoryRecord::name, key);
  } else if (file == "VEN") {
    HoldByName(OPENVEN, READVEN, &CompanyRecord::name, key);
  } else if (file == "BNK") {
    if (int16_t opened = OPENBNK(); opened != 0) {
      std::printf("open %d\n", opened);
    } else {
      BankRecord bank;
      std::memset(&bank, 0, sizeof bank);
      bank.bankId = static_cast<int16_t>(std::atoi(key));
      std::printf("held %d\n", READBNK(&bank, 1));
    }
  } else {
    std::printf("unknown %s\n", code);
  }
  for (;;) pause();
}

// The peer mode: a static object of the test binary, made before main runs the tests.
struct PeerMode {
  PeerMode() {
    const char* dir = std::getenv(kPeerDir);
    const char* code = std::getenv(kPeerFile);
    const char* key = std::getenv(kPeerKey);
    if (dir && code && key) RunPeer(dir, code, key);
  }
} const kPeerMode;

}  // namespace

LockingPeer::LockingPeer(const std::string& dir, const std::string& code, const std::string& key) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  std::vector<std::string> variables;
  for (char** variable = environ; *variable; ++variable) variables.emplace_back(*variable);
  variables.push_back(std::string(kPeerDir) + "=" + dir);
  variables.push_back(std::string(kPeerFile) + "=" + code);
  variables.push_back(std::string(kPeerKey) + "=" + key);
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  std::string self = "/proc/self/exe";
  char* argv[] = {self.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  if (posix_spawn(&pid_, "/proc/self/exe", &actions, nullptr, argv, envp.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  out_ = fds[0];
}

LockingPeer::~LockingPeer() {
  Kill();
  if (out_ >= 0) close(out_);
}

std::optional<std::string> LockingPeer::Ready() {
  if (pid_ <= 0 || out_ < 0) return std::nullopt;
  std::string line;
  for (;;) {
    pollfd ready = {out_, POLLIN, 0};
    if (poll(&ready, 1, kPeerTimeoutMs) <= 0) return std::nullopt;
    char c;
    if (read(out_, &c, 1) != 1) return std::nullopt;
    if (c == '\n') return line;
    line += c;
  }
}

void LockingPeer::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

}  // namespace rolltest
