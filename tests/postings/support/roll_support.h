// roll_support.h: a second copy of the program for the roll tests, holding one record locked.
#ifndef ORVANA_TESTS_POSTINGS_SUPPORT_ROLL_SUPPORT_H
#define ORVANA_TESTS_POSTINGS_SUPPORT_ROLL_SUPPORT_H

#include <sys/types.h>

#include <optional>
#include <string>

namespace rolltest {

// A second process on the test's data set (the test binary itself, started again in a peer mode
// that runs before any test) that reads one record with a lock and keeps it until it is killed,
// as another workstation with the record open would. The data set's settings must have
// "MultiUser" on for the lock to count.
class LockingPeer {
 public:
  // dir: the directory holding VOR0300.INI; code: "CAT", "VEN" or "BNK"; key: the category or
  // company name, or the bank id as decimal text.
  LockingPeer(const std::string& dir, const std::string& code, const std::string& key);
  ~LockingPeer();
  LockingPeer(const LockingPeer&) = delete;
  LockingPeer& operator=(const LockingPeer&) = delete;

  // The peer's first line: "held 0" once the record is locked, or what went wrong ("held -1",
  // "start -1", "open -1"); nullopt when it said nothing within a generous timeout.
  std::optional<std::string> Ready();
  // Ends the peer; its lock goes with it.
  void Kill();

 private:
  pid_t pid_ = -1;
  int out_ = -1;
};

}  // namespace rolltest

#endif  // ORVANA_TESTS_POSTINGS_SUPPORT_ROLL_SUPPORT_H
