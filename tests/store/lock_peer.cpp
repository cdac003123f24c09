// lock_peer.cpp: a second user of a data set for the record lock tests; it prints what it sees.
//
// Usage: store_lock_peer <dir> <command> <name> [<seconds>] [<command> <name> ...]
//   read NAME          READCAT without a lock
//   readlock NAME      READCAT with a lock (held until the next locking read or the end)
//   update NAME        READCAT with a lock, a new description, UPDATECAT with release
//   increment NAME     READCAT with a lock, retried while the record is locked (every 20 ms, up to
//                      5 s), then one more on the monthly budget and UPDATECAT with release; prints
//                      "locked NAME <result of the first try>", then "increment NAME <result>"
//   unlock NAME        UNLOCKCAT of NAME, the record last read
//   hold NAME SECONDS  READCAT with a lock, then sleep and exit without unlocking or stopping
//   write NAME         WRITECAT of a new category NAME
//   delete NAME        READCAT with a lock, then DELETECAT
//   begin TAG, end TAG LOCKCATTBL, UNLOCKCATTBL (TAG is only echoed)
//   sleep SECONDS      print, sleep and exit without ending anything, as a crashed program would
// Every command prints "<command> <name> <result>" on a line of its own; every store box is printed
// as it is shown, as "BOX|<caption>|<text>" with each line break of the text written as "\n".
// A failed start or open prints "start <result>" or "open <result>" and ends the run.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "voriobt.h"

namespace {

int16_t PrintingHook(int16_t /*kind*/, const char *caption, const char *text) {
  std::string line = std::string("BOX|") + (caption ? caption : "") + "|";
  for (const char *c = text ? text : ""; *c; ++c) {
    if (*c == '\n') {
      line += "\\n";
    } else {
      line += *c;
    }
  }
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  return 1;
}

CategoryRecord KeyOf(const char *name) {
  CategoryRecord record;
  std::memset(&record, 0, sizeof record);
  std::strncpy(record.name, name, sizeof record.name - 1);
  return record;
}

void Report(const char *command, const char *name, int result) {
  std::printf("%s %s %d\n", command, name, result);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2 || chdir(argv[1]) != 0) {
    std::fprintf(stderr, "usage: store_lock_peer <dir> <command> <name> ...\n");
    return 2;
  }
  IOSETMESSAGEHOOK(&PrintingHook);
  if (int16_t started = IOINIT(); started != 0) {
    std::printf("start %d\n", started);
    return 1;
  }
  if (int16_t opened = OPENCAT(); opened != 0) {
    std::printf("open %d\n", opened);
    IODEINIT();
    return 1;
  }
  CategoryRecord record = KeyOf("");
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string command = argv[i];
    const char *name = argv[i + 1];
    if (command == "read" || command == "readlock") {
      record = KeyOf(name);
      Report(command.c_str(), name, READCAT(&record, command == "readlock" ? 1 : 0));
    } else if (command == "update") {
      record = KeyOf(name);
      int16_t result = READCAT(&record, 1);
      if (result == 0) {
        std::memset(record.description, 0, sizeof record.description);
        std::strncpy(record.description, "changed by peer", sizeof record.description - 1);
        record.changeCount = static_cast<int16_t>(record.changeCount + 1);
        result = UPDATECAT(&record, 1);
      }
      Report("update", name, result);
    } else if (command == "increment") {
      constexpr int kTries = 250;
      int16_t result = -1;
      for (int attempt = 0; attempt < kTries; ++attempt) {
        record = KeyOf(name);
        result = READCAT(&record, 1);
        if (attempt == 0) Report("locked", name, result);
        if (result != -1) break;
        usleep(20000);
      }
      if (result == 0) {
        record.monthlyBudget += 1;
        record.changeCount = static_cast<int16_t>(record.changeCount + 1);
        result = UPDATECAT(&record, 1);
      }
      Report("increment", name, result);
    } else if (command == "unlock") {
      CategoryRecord key = KeyOf(name);
      Report("unlock", name, UNLOCKCAT(&key));
    } else if (command == "write") {
      CategoryRecord fresh = KeyOf(name);
      fresh.categoryType = 2;
      fresh.changeCount = 1;
      Report("write", name, WRITECAT(&fresh));
    } else if (command == "delete") {
      record = KeyOf(name);
      int16_t result = READCAT(&record, 1);
      if (result == 0) result = DELETECAT(&record);
      Report("delete", name, result);
    } else if (command == "begin") {
      Report("begin", name, LOCKCATTBL());
    } else if (command == "end") {
      Report("end", name, UNLOCKCATTBL());
    } else if (command == "sleep") {
      Report("sleep", name, 0);
      sleep(static_cast<unsigned>(std::atoi(name)));
      std::_Exit(0);
    } else if (command == "hold" && i + 2 < argc) {
      record = KeyOf(name);
      Report("hold", name, READCAT(&record, 1));
      sleep(static_cast<unsigned>(std::atoi(argv[i + 2])));
      std::_Exit(0);
    } else {
      std::printf("unknown %s\n", command.c_str());
    }
  }
  CLOSECAT();
  IODEINIT();
  return 0;
}
