// What the benchmarks share: a temporary directory that goes however the run ends, and the
// settings file that starts the store in it.
#ifndef ORVANA_BENCH_BENCH_SUPPORT_H
#define ORVANA_BENCH_BENCH_SUPPORT_H

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace benchsupport {

// A new directory under the system's temporary directory ("<prefix>.XXXXXX"), removed with all it
// holds when the object goes; path() is empty when it could not be made.
class TemporaryDirectory {
 public:
  explicit TemporaryDirectory(const std::string& prefix) {
    std::error_code error;
    std::string pattern =
        (std::filesystem::temp_directory_path(error) / (prefix + ".XXXXXX")).native();
    if (!error && mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TemporaryDirectory() {
    if (path_.empty()) return;
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Writes a VOR0300.INI that keeps the data and backup files in dir, and makes dir the current
// directory, where IOINIT looks for it. false when either fails.
inline bool WriteStoreSettings(const std::filesystem::path& dir) {
  std::ofstream ini(dir / "VOR0300.INI");
  ini << "[Orvana]\nFileDir=" << dir.native() << "\nBackupDir=" << dir.native() << "\n";
  ini.close();
  return ini && chdir(dir.c_str()) == 0;
}

}  // namespace benchsupport

#endif  // ORVANA_BENCH_BENCH_SUPPORT_H
