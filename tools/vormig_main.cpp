// vormig_main.cpp: "vormig [--force] <from-dir> <to-dir>", which copies the eight data files of one
// data directory into another (either engine into either) through the store's own backup files.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "profile.h"
#include "voriobt.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: vormig [--force] <from-dir> <to-dir>\n"
    "Copies every record of the eight data files of the data directory <from-dir> into those of\n"
    "<to-dir>, each on the engine its own VOR0300.INI names (Engine, Database, FileDir,\n"
    "SecurityOwner), through the store's backup files in a private temporary directory; neither\n"
    "directory's own backups are touched. Like a backup, the copy leaves out the pending copies\n"
    "and payment selections of an unfinished check run.\n"
    "When a data file of <to-dir> already holds records, nothing is written unless --force is\n"
    "given, which replaces them.\n";

constexpr int kMigrated = 0;
constexpr int kMigrationFailed = 1;  // also the refusal: <to-dir> holds records and no --force

constexpr const char* kSettingsFileName = "VOR0300.INI";
constexpr const char* kSettingsSection = "Orvana";
constexpr int16_t kErrorBox = 0;
constexpr int16_t kAnswerOk = 1;
constexpr int16_t kAnswerCancel = 2;

// Questions are answered Cancel while the target is looked at, so that looking creates no file
// there; the restore itself asks nothing once noPrompt is given.
bool g_refuseQuestions = false;
bool g_questionRefused = false;

int16_t PrintingMessageHook(int16_t kind, const char* caption, const char* text) {
  if (kind == kErrorBox) {
    std::fprintf(stderr, "vormig: %s: %s\n", caption ? caption : "", text ? text : "");
    return kAnswerOk;
  }
  if (g_refuseQuestions) {
    g_questionRefused = true;
    return kAnswerCancel;
  }
  return kAnswerOk;
}

// The temporary directory of the backup files (they hold the security file's records in the
// clear), made private and removed however the run ends.
class PrivateDirectory {
 public:
  PrivateDirectory() {
    std::string pattern = (fs::temp_directory_path(error_) / "vormig-XXXXXX").string();
    if (!error_ && ::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~PrivateDirectory() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  PrivateDirectory(const PrivateDirectory&) = delete;
  PrivateDirectory& operator=(const PrivateDirectory&) = delete;
  [[nodiscard]] const fs::path& path() const { return path_; }

 private:
  std::error_code error_;
  fs::path path_;
};

// The store, started on the settings of one side; stopped, and the current directory put back,
// when it goes.
class StoreRun {
 public:
  StoreRun() : previous_(fs::current_path(error_)) {}
  ~StoreRun() {
    if (started_) IODEINIT();
    std::error_code ignored;
    if (!previous_.empty()) fs::current_path(previous_, ignored);
  }
  StoreRun(const StoreRun&) = delete;
  StoreRun& operator=(const StoreRun&) = delete;

  [[nodiscard]] bool Start(const fs::path& settingsDirectory) {
    if (error_ || ::chdir(settingsDirectory.c_str()) != 0) return false;
    started_ = IOINIT() == 0;
    return started_;
  }

 private:
  std::error_code error_;
  fs::path previous_;
  bool started_ = false;
};

// Writes into runDirectory the settings of dataDirectory with FileDir made absolute (so that the
// store finds the same files, and the server the same tables, as a program started there) and
// BackupDir pointing at backupDirectory. Every other setting (engine, database, owner) stays.
bool WriteRunSettings(const fs::path& dataDirectory, const fs::path& runDirectory,
                      const fs::path& backupDirectory, std::string* failure) {
  const fs::path iniPath = dataDirectory / kSettingsFileName;
  std::error_code error;
  if (!fs::is_regular_file(iniPath, error)) {
    *failure = "no settings file " + iniPath.string();
    return false;
  }
  vor::store::Profile::LoadProblem problem = vor::store::Profile::LoadProblem::kNone;
  vor::store::Profile profile = vor::store::Profile::Load(iniPath.string(), &problem);
  if (problem != vor::store::Profile::LoadProblem::kNone) {
    *failure = "cannot read " + iniPath.string();
    return false;
  }
  const fs::path fileDir(profile.GetText(kSettingsSection, "FileDir", "", 4096));
  const fs::path files = fileDir.empty()         ? dataDirectory
                         : fileDir.is_absolute() ? fileDir
                                                 : dataDirectory / fileDir;
  profile.Set(kSettingsSection, "FileDir", files.lexically_normal().string());
  profile.Set(kSettingsSection, "BackupDir", backupDirectory.string());
  std::error_code made;
  fs::create_directory(runDirectory, made);
  if (made || !profile.Save((runDirectory / kSettingsFileName).string())) {
    *failure = "cannot write the settings of the copy in " + runDirectory.string();
    return false;
  }
  return true;
}

// One data file as the refusal check sees it: does it hold a record? A file that is not there
// holds none (its create question is answered Cancel, so nothing is made).
struct TargetFile {
  const char* name;
  int16_t (*holdsRecords)(bool* holds);
};

template <typename Record, int16_t (*Open)(), int16_t (*Start)(Record*, int16_t, int16_t),
          int16_t (*Close)()>
int16_t HoldsRecords(bool* holds) {
  *holds = false;
  g_questionRefused = false;
  if (Open() != 0) return g_questionRefused ? 0 : -1;
  Record record{};
  const int16_t first = Start(&record, 0, 1);
  *holds = first == 0;
  const int16_t closed = Close();
  return first < 0 ? first : closed;
}

constexpr TargetFile kTargetFiles[] = {
    {"categories", HoldsRecords<CategoryRecord, OPENCAT, STARTCAT, CLOSECAT>},
    {"companies", HoldsRecords<CompanyRecord, OPENVEN, STARTVEN, CLOSEVEN>},
    {"bank accounts", HoldsRecords<BankRecord, OPENBNK, STARTBNK, CLOSEBNK>},
    {"bills", HoldsRecords<InvoiceRecord, OPENINV, STARTINV, CLOSEINV>},
    {"history", HoldsRecords<HistoryRecord, OPENHST, STARTHST, CLOSEHST>},
    {"check forms", HoldsRecords<CheckFormRecord, OPENFRM, STARTFRM, CLOSEFRM>},
    {"users", HoldsRecords<SecurityRecord, OPENSEC, STARTSEC, CLOSESEC>},
    {"reports", HoldsRecords<ReportRecord, OPENRPT, STARTRPT, CLOSERPT>},
};

int Migrate(const fs::path& from, const fs::path& to, bool force, std::string* message) {
  PrivateDirectory work;
  if (work.path().empty()) {
    *message = "cannot make a temporary directory";
    return kMigrationFailed;
  }
  const fs::path backups = work.path() / "backup";
  const fs::path fromRun = work.path() / "from";
  const fs::path toRun = work.path() / "to";
  std::error_code error;
  fs::create_directory(backups, error);
  if (error || !WriteRunSettings(from, fromRun, backups, message) ||
      !WriteRunSettings(to, toRun, backups, message)) {
    if (error) *message = "cannot make " + backups.string();
    return kMigrationFailed;
  }

  // The target first: a refusal must come before anything is done.
  {
    StoreRun run;
    if (!run.Start(toRun)) {
      *message = "the record store did not start on " + to.string();
      return kMigrationFailed;
    }
    if (!force) {
      g_refuseQuestions = true;
      for (const TargetFile& file : kTargetFiles) {
        bool holds = false;
        const int16_t looked = file.holdsRecords(&holds);
        if (looked != 0) {
          g_refuseQuestions = false;
          *message = std::string("cannot read the ") + file.name + " file of " + to.string() +
                     "; nothing was written";
          return kMigrationFailed;
        }
        if (holds) {
          g_refuseQuestions = false;
          *message = std::string("the ") + file.name + " file of " + to.string() +
                     " already holds records; nothing was written (--force replaces them)";
          return kMigrationFailed;
        }
      }
      g_refuseQuestions = false;
    }
  }
  {
    StoreRun run;
    if (!run.Start(fromRun)) {
      *message = "the record store did not start on " + from.string();
      return kMigrationFailed;
    }
    // A missing source file is not silently copied as an empty one.
    g_refuseQuestions = true;
    const int16_t backedUp = BKUPALLFILES(1);
    g_refuseQuestions = false;
    if (backedUp != 0) {
      *message = "the data files of " + from.string() + " could not be read; nothing was written";
      return kMigrationFailed;
    }
  }
  {
    StoreRun run;
    if (!run.Start(toRun)) {
      *message = "the record store did not start on " + to.string();
      return kMigrationFailed;
    }
    if (RESTALLFILES(1) != 0) {
      *message = "the data files of " + to.string() +
                 " were not all restored (each one that failed is as it was)";
      return kMigrationFailed;
    }
  }
  *message = "copied the data files of " + from.string() + " into " + to.string();
  return kMigrated;
}

}  // namespace

int main(int argc, char** argv) {
  bool force = false;
  std::string directories[2];
  int given = 0;
  for (int index = 1; index < argc; ++index) {
    const char* argument = argv[index];
    if (std::strcmp(argument, "--force") == 0) {
      force = true;
    } else if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
      std::fputs(kUsage, stdout);
      return kMigrated;
    } else if (argument[0] == '-' || given == 2) {
      std::fputs(kUsage, stderr);
      return kMigrationFailed;
    } else {
      directories[given++] = argument;
    }
  }
  if (given != 2) {
    std::fputs(kUsage, stderr);
    return kMigrationFailed;
  }
  fs::path paths[2];
  for (int n = 0; n < 2; ++n) {
    std::error_code error;
    paths[n] = fs::canonical(directories[n], error);
    if (error || !fs::is_directory(paths[n], error)) {
      std::fprintf(stderr, "vormig: %s is not a directory\n", directories[n].c_str());
      return kMigrationFailed;
    }
  }
  if (paths[0] == paths[1]) {
    std::fputs("vormig: <from-dir> and <to-dir> are the same directory\n", stderr);
    return kMigrationFailed;
  }
  IOSETMESSAGEHOOK(PrintingMessageHook);
  std::string message;
  const int result = Migrate(paths[0], paths[1], force, &message);
  IOSETMESSAGEHOOK(nullptr);
  std::fprintf(result == kMigrated ? stdout : stderr, "%s%s\n",
               result == kMigrated ? "" : "vormig: ", message.c_str());
  return result;
}
