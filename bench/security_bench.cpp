// security_bench.cpp: what the sealed security file costs: its open (the Argon2id owner key, paid
// once per process and file), a second open (the key kept), and reads and walks of sealed records.
//
//   security_bench           50 users, 20 rounds
//   security_bench --small   10 users, 5 rounds (a smoke run)
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "voriobt.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Answers 1 to whatever the store asks, so a box about creating the new data file cannot hold up
// the run. The text goes to stderr, apart from the figures on stdout.
int16_t QuietHook(int16_t, const char* caption, const char* text) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
  return 1;
}

// The name depends on the index alone, so the timed reads can build a record with the same name
// that the load wrote.
SecurityRecord User(int index) {
  SecurityRecord user;
  std::memset(&user, 0, sizeof user);
  std::snprintf(user.name, sizeof user.name, "User %03d", index);
  user.canAccess[0] = 1;
  user.changeCount = 1;
  return user;  // no password: the bench times the file, not the password hash
}

// Takes a copy, so the caller's rounds keep their order. With an even count it gives the upper of
// the two middle values: index 10 of 20 rounds, index 2 of 5. The list must not be empty.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const bool small = argc > 1 && std::strcmp(argv[1], "--small") == 0;
  const int users = small ? 10 : 50;
  const int rounds = small ? 5 : 20;

  char pattern[] = "/tmp/vorsecbench-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const fs::path dir = pattern;
  fs::create_directories(dir / "data");
  // The unnamed stream closes at the end of this statement, so the settings are on disk before
  // IOINIT.
  std::ofstream(dir / "VOR0300.INI") << "[Orvana]\nFileDir=data\n";
  if (chdir(dir.c_str()) != 0) return 1;
  IOSETMESSAGEHOOK(&QuietHook);

  if (IOINIT() != 0 || OPENSEC() != 0) return 1;
  for (int i = 0; i < users; ++i) {
    SecurityRecord user = User(i);
    if (WRITESEC(&user) != 0) return 1;
  }
  CLOSESEC();
  IODEINIT();

  std::vector<double> firstOpen, againOpen, readAll, walkAll;
  for (int round = 0; round < rounds; ++round) {
    // IOINIT stays outside the timed span; firstOpen holds OPENSEC alone.
    if (IOINIT() != 0) return 1;
    auto start = Clock::now();
    if (OPENSEC() != 0) return 1;
    firstOpen.push_back(MillisecondsSince(start));
    CLOSESEC();
    // The file is closed but the store keeps running, which is what sets this open apart from the
    // first.
    start = Clock::now();
    if (OPENSEC() != 0) return 1;
    againOpen.push_back(MillisecondsSince(start));

    start = Clock::now();
    for (int i = 0; i < users; ++i) {
      SecurityRecord user = User(i);
      if (READSEC(&user, 0) != 0) return 1;
    }
    readAll.push_back(MillisecondsSince(start));

    start = Clock::now();
    SecurityRecord user;
    int count = 0;
    for (int16_t result = STARTSEC(&user, 0, 1); result == 0; result = NEXTSEC(&user, 0, 1)) {
      ++count;
    }
    // Any nonzero result ends the walk, an error as well as the end of the file, so the count
    // tells a full walk from a broken one.
    if (count != users) return 1;
    walkAll.push_back(MillisecondsSince(start));
    CLOSESEC();
    IODEINIT();
  }

  std::printf("security file of %d users, median of %d rounds\n", users, rounds);
  std::printf("  open after IOINIT (Argon2id owner key):        %8.1f ms\n", Median(firstOpen));
  std::printf("  open again (owner key kept):                   %8.3f ms\n", Median(againOpen));
  // A sample covers all users in milliseconds: 5 ms over 50 users prints as 100 us.
  std::printf("  keyed read of a sealed record:                 %8.1f us\n",
              1000.0 * Median(readAll) / users);
  std::printf("  walk, per sealed record:                       %8.1f us\n",
              1000.0 * Median(walkAll) / users);

  std::error_code error;
  // Leaves the directory before it is removed.
  if (chdir("/") != 0) return 1;
  fs::remove_all(dir, error);
  return 0;
}
