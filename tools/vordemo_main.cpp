// vordemo_main.cpp: the command line of the data-set maker, "vordemo [--force | --new]
// <directory>".
#include <cstdio>
#include <cstring>
#include <string>

#include "demo_data.h"

namespace {

// Turns the arguments into one call of WriteDemoData or WriteNewDataSet, prints the message that
// call fills in and returns its result as the exit code; arguments that do not fit get the usage
// text instead.
constexpr const char* kUsage =
    "usage: vordemo [--force | --new] <directory>\n"
    "Writes the demonstration data files of The Orvana into <directory>, with a VOR0300.INI when\n"
    "it has none. Data files that already hold records are left alone unless --force is given,\n"
    "which replaces every record.\n"
    "--new writes a new empty data set instead: the standard reports and one user, ADMIN, who\n"
    "chooses a password at the first sign-on. It never replaces records.\n";

}  // namespace

int main(int argc, char** argv) {
  bool force = false;
  bool newSet = false;
  std::string directory;
  for (int index = 1; index < argc; ++index) {
    const char* argument = argv[index];
    if (std::strcmp(argument, "--force") == 0) {
      force = true;
    } else if (std::strcmp(argument, "--new") == 0) {
      newSet = true;
    } else if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
      std::fputs(kUsage, stdout);
      // Ends the run at once with 0, even after conflicting options, as in "--force --new --help",
      // because the conflict is tested only after the loop.
      return vor::demo::kDemoWritten;
    } else if (argument[0] == '-' || !directory.empty()) {
      // In "vordemo a b", directory already holds "a" when "b" arrives. A directory whose name
      // begins with '-' must be written as "./-name".
      std::fputs(kUsage, stderr);
      return vor::demo::kDemoFailed;
    } else {
      directory = argument;
    }
  }
  // An empty argument ("") also ends here, since it leaves directory empty.
  if (directory.empty() || (force && newSet)) {
    std::fputs(kUsage, stderr);
    return vor::demo::kDemoFailed;
  }
  std::string message;
  const int result = newSet ? vor::demo::WriteNewDataSet(directory, &message)
                            : vor::demo::WriteDemoData(directory, force, &message);
  // A refusal (2) goes to stderr with the prefix, just as a failure (1) does; the exit code tells
  // them apart.
  std::fprintf(result == vor::demo::kDemoWritten ? stdout : stderr, "%s%s\n",
               result == vor::demo::kDemoWritten ? "" : "vordemo: ", message.c_str());
  return result;
}
