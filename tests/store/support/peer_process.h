// peer_process.h: a second user of the test's data set, store_lock_peer running in a process of
// its own, its output read line by line through a pipe.
#ifndef ORVANA_TESTS_STORE_SUPPORT_PEER_PROCESS_H
#define ORVANA_TESTS_STORE_SUPPORT_PEER_PROCESS_H

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

extern char **environ;

namespace vortest {

// Generous: a peer that waits for a lock instead of failing at once never answers at all.
inline constexpr int kPeerTimeoutMs = 20000;

inline constexpr char kLockedBox[] = "BOX|File Error|Category file get equal error\\nRecord locked";

// store_lock_peer running on the test's data set, its output read through a pipe.
class PeerProcess {
 public:
  PeerProcess(const std::string &dir, const std::vector<std::string> &commands) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::vector<std::string> args = {VOR_LOCK_PEER_PATH, dir};
    args.insert(args.end(), commands.begin(), commands.end());
    std::vector<char *> argv;
    for (std::string &arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, VOR_LOCK_PEER_PATH, &actions, nullptr, argv.data(), environ) != 0) {
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out_ = fds[0];
  }

  ~PeerProcess() {
    Kill();
    if (out_ >= 0) close(out_);
  }

  PeerProcess(const PeerProcess &) = delete;
  PeerProcess &operator=(const PeerProcess &) = delete;

  bool started() const { return pid_ > 0 && out_ >= 0; }

  // The next line of output; nullopt at the end of the output or when the peer stays silent.
  std::optional<std::string> ReadLine() {
    for (;;) {
      size_t end = pending_.find('\n');
      if (end != std::string::npos) {
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        return line;
      }
      pollfd ready = {out_, POLLIN, 0};
      if (poll(&ready, 1, kPeerTimeoutMs) <= 0) {
        timedOut_ = true;
        return std::nullopt;
      }
      char chunk[512];
      ssize_t got = read(out_, chunk, sizeof chunk);
      if (got <= 0) return std::nullopt;
      pending_.append(chunk, static_cast<size_t>(got));
    }
  }

  // Every remaining line, and the exit status of the peer.
  std::vector<std::string> ReadAll() {
    std::vector<std::string> lines;
    while (std::optional<std::string> line = ReadLine()) lines.push_back(*line);
    if (timedOut_) {
      lines.push_back("(peer timed out)");
      Kill();
    } else {
      Wait();
    }
    return lines;
  }

  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    Wait();
  }

  int exitStatus() const { return status_; }

 private:
  void Wait() {
    if (pid_ <= 0) return;
    waitpid(pid_, &status_, 0);
    pid_ = -1;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  int status_ = -1;
  bool timedOut_ = false;
  std::string pending_;
};

}  // namespace vortest

#endif  // ORVANA_TESTS_STORE_SUPPORT_PEER_PROCESS_H
