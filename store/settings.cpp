// Reading the store's settings.
#include "settings.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <vector>

#include "profile.h"
#include "store_texts.h"

namespace vor::store {
namespace {

// Each limit goes to Profile::GetText with the read it bounds. The separator is added to a
// directory only after that read, so it is not counted in the 80.
constexpr size_t kDirectoryLimit = 80;
constexpr size_t kOptionsLimit = 100;
constexpr size_t kDatabaseLimit = 1024;

std::string CurrentDirectory() {
  std::vector<char> buffer(4096);
  // getcwd also returns null when the path does not fit, so each failure doubles the buffer and
  // tries again. The size check ends this for errors that more room cannot cure: from 4096 the
  // last try has 2 MiB, then "." stands in for the directory.
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (buffer.size() > (1u << 20)) return ".";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

// The value in capitals when it is one of the allowed words, else the default: the words go into
// the engine's pragmas, so nothing else may pass.
std::string OneOf(const std::string& value, std::initializer_list<const char*> allowed,
                  const char* fallback) {
  std::string upper = value;
  // Taking unsigned char matters: std::toupper is undefined for a negative char, which a byte
  // above 127 can be.
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  for (const char* word : allowed) {
    if (upper == word) return upper;
  }
  return fallback;
}

}  // namespace

// An empty directory stays empty, since a lone "/" would turn an unset one into the root. "data"
// becomes "data/", and "data/" is left as it is.
std::string WithTrailingSeparator(std::string directory) {
  if (!directory.empty() && directory.back() != '/') directory.push_back('/');
  return directory;
}

// A load problem does not stop the reading: it is only noted in unreadReasonText, and every
// setting is still taken from the profile that Load returned.
StoreSettings ReadStoreSettings() {
  StoreSettings settings;
  settings.iniPath = CurrentDirectory() + "/" + kSettingsFileName;
  Profile::LoadProblem problem = Profile::LoadProblem::kNone;
  const Profile profile = Profile::Load(settings.iniPath, &problem);
  switch (problem) {
    case Profile::LoadProblem::kNone:
      break;
    case Profile::LoadProblem::kNotRegularFile:
      settings.unreadReasonText = texts::kSettingsNotRegularFile;
      break;
    case Profile::LoadProblem::kTooLarge:
      settings.unreadReasonText = texts::kSettingsTooLarge;
      break;
    case Profile::LoadProblem::kUnreadable:
      settings.unreadReasonText = texts::kSettingsUnreadable;
      break;
  }
  settings.multiUser = static_cast<int16_t>(profile.GetInt(kSettingsSection, "MultiUser", 0));
  settings.backupDir =
      WithTrailingSeparator(profile.GetText(kSettingsSection, "BackupDir", "", kDirectoryLimit));
  settings.fileDir =
      WithTrailingSeparator(profile.GetText(kSettingsSection, "FileDir", "", kDirectoryLimit));
  settings.options = profile.GetText(kSettingsSection, "BtrOptions", kDefaultOptions, kOptionsLimit);
  // "wal" is accepted as "WAL", while a word off the list, such as "MEMORY", gives "TRUNCATE".
  settings.journalMode = OneOf(profile.GetText(kSettingsSection, "JournalMode", "TRUNCATE", 16),
                               {"DELETE", "TRUNCATE", "PERSIST", "WAL"}, "TRUNCATE");
  settings.synchronous = OneOf(profile.GetText(kSettingsSection, "Synchronous", "FULL", 16),
                               {"OFF", "NORMAL", "FULL", "EXTRA"}, "FULL");
  // OneOf answers in capitals, so the result is mapped back to the lower-case engine name:
  // "PostgreSQL" gives "postgresql", and an unknown word falls back to "sqlite".
  settings.engine = OneOf(profile.GetText(kSettingsSection, "Engine", "sqlite", 16),
                          {"SQLITE", "POSTGRESQL"}, "SQLITE") == "POSTGRESQL"
                        ? "postgresql"
                        : "sqlite";
  settings.database = profile.GetText(kSettingsSection, "Database", "", kDatabaseLimit);
  settings.securityOwner =
      profile.GetText(kSettingsSection, "SecurityOwner", kDefaultSecurityOwner, 128);
  // An owner that is read as empty is replaced by the default too.
  if (settings.securityOwner.empty()) settings.securityOwner = kDefaultSecurityOwner;
  return settings;
}

}  // namespace vor::store
