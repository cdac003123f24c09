// install_rules.h: the installer's rules without a window: directories, copies, settings, menu
// entries.
#ifndef ORVANA_INSTALLER_INSTALL_RULES_H
#define ORVANA_INSTALLER_INSTALL_RULES_H

#include <QByteArray>
#include <QString>
#include <optional>

namespace vorinst {

// The longest install directory: the store reads at most 79 characters of FileDir and BackupDir,
// and the backup directory's path adds "/BACKUP" to it. A longer one would be cut when read back.
inline constexpr int kMaxInstallDirectory = 72;
// The longest text the directory fields take.
inline constexpr int kMaxDirectoryField = 1024;

// The directory rule: an absolute path without control characters and at most maxLength
// characters; trailing slashes are removed ("/" stays "/"). nullopt when the text breaks the rule.
[[nodiscard]] std::optional<QString> NormalizeDirectory(const QString& text, int maxLength);

// The path of name inside directory ("/" + name for the root).
[[nodiscard]] QString PathIn(const QString& directory, const QString& name);

// The settings text made from a settings file's text: in section "Orvana" (added when missing),
// LastRoll = lastRoll, FileDir = <to>/DATA, BackupDir = <to>/BACKUP and ReportDir = <to>; every
// other line stays as it was. lastRoll is this month counted from 0, so that no roll is due at the
// first start.
[[nodiscard]] QByteArray UpdatedSettings(const QByteArray& settings, const QString& toDirectory,
                                         int lastRoll);

enum class CopyResult { kCopied, kSourceMissing, kDestinationFailed };

// Copies source to destination through a temporary file renamed over it, so that a failed copy
// (a full disk, a read-only folder) leaves whatever was at destination untouched. The copy gets the
// source's permissions.
[[nodiscard]] CopyResult CopyFileAtomically(const QString& source, const QString& destination);

// Writes bytes to path atomically, as CopyFileAtomically does. False when it could not.
[[nodiscard]] bool WriteFileAtomically(const QString& path, const QByteArray& bytes);

// Whether the data file at path holds a record. A file that is not a data file the installer can
// read counts as holding records, so that nothing the user may need is replaced unasked.
[[nodiscard]] bool DataFileHoldsRecords(const QString& path);

// One argument of a desktop entry's Exec line, quoted when it needs to be and escaped for the
// entry's string syntax.
[[nodiscard]] QString ExecArgument(const QString& argument);

// Where the program group goes: $XDG_DATA_HOME and $XDG_CONFIG_HOME, or their defaults under
// $HOME when unset or not absolute.
struct MenuLocations {
  QString applications;  // <data home>/applications: the desktop entries
  QString directories;   // <data home>/desktop-directories: the menu folder's .directory file
  QString menus;         // <config home>/menus/applications-merged: the menu file
};
[[nodiscard]] MenuLocations MenuLocationsFromEnvironment();

// The texts of the program group's files for the install directory to.
[[nodiscard]] QByteArray ProgramEntry(const QString& toDirectory);
[[nodiscard]] QByteArray HelpEntry(const QString& toDirectory);
[[nodiscard]] QByteArray GroupDirectoryEntry();
[[nodiscard]] QByteArray GroupMenu();

// Writes the program group for to into locations. False on the first file that could not be
// written (the files written before it stay, each whole).
[[nodiscard]] bool WriteProgramGroup(const MenuLocations& locations, const QString& toDirectory);

// The lock a running installer holds ("vorinst.lock" in the user's runtime folder, else the
// temporary folder); a second copy that cannot take it ends at once.
[[nodiscard]] QString InstanceLockPath();

}  // namespace vorinst

#endif  // ORVANA_INSTALLER_INSTALL_RULES_H
