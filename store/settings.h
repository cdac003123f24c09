// The store's settings, read once at start-up from section "Orvana" of "VOR0300.INI".
#ifndef ORVANA_STORE_SETTINGS_H
#define ORVANA_STORE_SETTINGS_H

#include <cstdint>
#include <string>

namespace vor::store {

inline constexpr const char* kSettingsFileName = "VOR0300.INI";
inline constexpr const char* kSettingsSection = "Orvana";
inline constexpr const char* kDefaultOptions = "/M:48 /P:2048 /F:20";
inline constexpr const char* kDefaultSecurityOwner = "470263";

struct StoreSettings {
  std::string iniPath;       // current directory + "/" + "VOR0300.INI"
  int16_t multiUser = 0;     // "MultiUser": record locks, re-lock after update, shared transactions
  std::string backupDir;     // "BackupDir": empty (current directory) or ending in '/'
  std::string fileDir;       // "FileDir": empty (current directory) or ending in '/'
  std::string options = kDefaultOptions;  // "BtrOptions"
  // Our own settings of the record manager beneath the store.
  std::string journalMode = "TRUNCATE";   // "JournalMode": DELETE, TRUNCATE, PERSIST or WAL
  std::string synchronous = "FULL";       // "Synchronous": OFF, NORMAL, FULL or EXTRA
  std::string engine = "sqlite";          // "Engine": sqlite or postgresql
  std::string database;                   // "Database": the server engine's connection string
  std::string securityOwner = kDefaultSecurityOwner;  // "SecurityOwner": the security file's owner
  // Set when something is at iniPath that was not read (every setting then has its default): the
  // number of the store text that says why. 0 when the file was read or there is none.
  int unreadReasonText = 0;
};

// Reads the settings file of the current directory. A missing file or key takes its default; a
// journal mode or synchronous level that is not one of the listed words takes its default too. Only
// a regular file of at most 1 MB is read (Profile::Load); anything else gives every default and an
// unreadReasonText.
StoreSettings ReadStoreSettings();

// "dir" -> "dir/", "dir/" -> "dir/", "" -> "".
std::string WithTrailingSeparator(std::string directory);

}  // namespace vor::store

#endif  // ORVANA_STORE_SETTINGS_H
