// A second workstation on the data set of a category window test; it prints what it sees.
//
// Usage: masters_category_peer <dir> <command> <name> [<command> <name> ...]
//   change NAME     READCAT with a lock, description "changed by peer", changeCount + 1,
//                   UPDATECAT with release
//   readlock NAME   READCAT with a lock, then UNLOCKCAT when it was granted
// Every command prints "<command> <name> <result>"; every store box is printed as
// "BOX|<caption>|<text>" with the text's line breaks written as "\n".
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "voriobt.h"

namespace {

int16_t PrintingHook(int16_t /*kind*/, const char* caption, const char* text) {
  std::string line = std::string("BOX|") + (caption ? caption : "") + "|";
  for (const char* c = text ? text : ""; *c; ++c)
    line += *c == '\n' ? std::string("\\n") : std::string(1, *c);
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  return 1;
}

CategoryRecord KeyOf(const char* name) {
  CategoryRecord record;
  std::memset(&record, 0, sizeof record);
  std::strncpy(record.name, name, sizeof record.name - 1);
  return record;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || chdir(argv[1]) != 0) {
    std::fprintf(stderr, "usage: masters_category_peer <dir> <command> <name> ...\n");
    return 2;
  }
  IOSETMESSAGEHOOK(&PrintingHook);
  if (IOINIT() != 0 || OPENCAT() != 0) {
    std::printf("start failed\n");
    IODEINIT();
    return 1;
  }
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string command = argv[i];
    const char* name = argv[i + 1];
    CategoryRecord record = KeyOf(name);
    int result = READCAT(&record, 1);
    if (command == "change" && result == 0) {
      std::strncpy(record.description, "changed by peer", sizeof record.description - 1);
      ++record.changeCount;
      result = UPDATECAT(&record, 1);
    } else if (command == "readlock" && result == 0) {
      UNLOCKCAT(&record);
    }
    std::printf("%s %s %d\n", command.c_str(), name, result);
    std::fflush(stdout);
  }
  CLOSECAT();
  IODEINIT();
  return 0;
}
