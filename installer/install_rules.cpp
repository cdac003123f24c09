// install_rules.cpp: the installer's directory rule, atomic copies, settings and menu entries.
#include "install_rules.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <QStandardPaths>
#include <string_view>

#include "install_texts.h"

namespace vorinst {

namespace {

// Holds the installer's rules for paths, file contents and menu entries, and shows no messages:
// failures come back as an empty optional, a CopyResult or false for the dialog to report. Files
// are written through QSaveFile, which fills a temporary file and puts it in place on commit, so a
// failed write leaves an earlier file as it was. The entry functions only build text;
// WriteProgramGroup puts it on disk.
constexpr qint64 kCopyChunk = 1 << 16;

// Characters that make an Exec argument need quotes (the list of the freedesktop desktop entry format).
constexpr char kReservedInExec[] = " \t\n\"'\\><~|&;$*?#()`";

// An unset, empty or relative value is ignored in favour of the folder under the home directory,
// as the XDG base directory rules ask.
QString HomeDefault(const char* variable, const char* underHome) {
  const QString value = qEnvironmentVariable(variable);
  if (QDir::isAbsolutePath(value)) return value;
  return QDir::homePath() + QLatin1Char('/') + QLatin1String(underHome);
}

// Writes the value as it is, so any escaping is up to the caller.
QByteArray Line(const char* key, const QString& value) {
  return QByteArray(key) + '=' + value.toUtf8() + '\n';
}

}  // namespace

// Accepts only absolute paths. Control characters are refused because a line break would split the
// settings and desktop entry lines that the path is written into. Trailing slashes go before the
// length is measured: "/opt/bills//" has 12 characters but passes a limit of 10 as "/opt/bills".
// The root "/" keeps its slash.
std::optional<QString> NormalizeDirectory(const QString& text, int maxLength) {
  if (!text.startsWith(QLatin1Char('/'))) return std::nullopt;
  for (const QChar c : text) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) return std::nullopt;
  }
  QString directory = text;
  while (directory.size() > 1 && directory.endsWith(QLatin1Char('/'))) directory.chop(1);
  if (directory.size() > maxLength) return std::nullopt;
  return directory;
}

// The root already ends in a slash; without its own case the result would start with two.
QString PathIn(const QString& directory, const QString& name) {
  return directory == QLatin1String("/") ? QLatin1Char('/') + name
                                         : directory + QLatin1Char('/') + name;
}

// Drops the old lines of four keys from the settings section and writes the new ones together at
// its end; everything else keeps its order. A section with FileDir=/old and Color=1, followed by
// [Other], becomes Color=1, the four new lines, then [Other].
QByteArray UpdatedSettings(const QByteArray& settings, const QString& toDirectory, int lastRoll) {
  const QByteArray values =
      Line("LastRoll", QString::number(lastRoll)) +
      Line("FileDir", PathIn(toDirectory, QLatin1String(kDataDirectory))) +
      Line("BackupDir", PathIn(toDirectory, QLatin1String(kBackupDirectory))) +
      Line("ReportDir", toDirectory);
  // In lower case because keys are lowered before the comparison; a new key in values needs its
  // entry here, or its old line would stay beside the new one.
  static const QList<QByteArray> kReplaced = {"lastroll", "filedir", "backupdir", "reportdir"};
  QByteArray out;
  bool inSection = false;
  bool written = false;
  QList<QByteArray> lines = settings.split('\n');
  // Text ending in a line break splits into one empty piece too many, which would add a blank line
  // at each update.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  for (const QByteArray& line : lines) {
    const QByteArray trimmed = line.trimmed();
    if (trimmed.startsWith('[')) {
      // A new header ends the section, so the values go in just before it. The flag keeps them
      // from being written again if the section occurs twice.
      if (inSection && !written) {
        out += values;
        written = true;
      }
      const qsizetype close = trimmed.indexOf(']');
      // For "[Name]" the bracket is at 5 and the four characters after the first are compared,
      // ignoring case. A header without "]" counts as another section.
      inSection = close > 0 && trimmed.mid(1, close - 1).trimmed().toLower() ==
                                   QByteArray(kSettingsSection).toLower();
      out += line + '\n';
      continue;
    }
    if (inSection) {
      const qsizetype equals = trimmed.indexOf('=');
      if (equals > 0 && kReplaced.contains(trimmed.left(equals).trimmed().toLower())) continue;
    }
    out += line + '\n';
  }
  if (!written) {
    if (!inSection) out += QByteArray("[") + kSettingsSection + "]\n";
    out += values;
  }
  return out;
}

// The destination changes only at commit.
CopyResult CopyFileAtomically(const QString& source, const QString& destination) {
  QFile in(source);
  if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly)) {
    return CopyResult::kSourceMissing;
  }
  QSaveFile out(destination);
  if (!out.open(QIODevice::WriteOnly)) return CopyResult::kDestinationFailed;
  QByteArray chunk;
  // An empty chunk means the end of the file or a read error, which is why in.error() is checked
  // after the loop.
  while (!(chunk = in.read(kCopyChunk)).isEmpty()) {
    // After a short write the cancelled file makes the commit below fail, which gives
    // kDestinationFailed.
    if (out.write(chunk) != chunk.size()) {
      out.cancelWriting();
      break;
    }
  }
  if (in.error() != QFileDevice::NoError) {
    out.cancelWriting();
    out.commit();
    return CopyResult::kSourceMissing;
  }
  if (!out.commit()) return CopyResult::kDestinationFailed;
  // Carries over the source's permissions, so programs stay executable.
  QFile::setPermissions(destination, in.permissions());
  return CopyResult::kCopied;
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes) {
  QSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly)) return false;
  if (out.write(bytes) != bytes.size()) {
    out.cancelWriting();
    out.commit();
    return false;
  }
  // Errors that show up only when the data is flushed or the file renamed are reported here.
  return out.commit();
}

// Gives false only when the query ran and found no row. A file that cannot be opened, has no
// records table or fails in the step counts as holding records, so that it is not replaced without
// a question.
bool DataFileHoldsRecords(const QString& path) {
  sqlite3* db = nullptr;
  const QByteArray name = QFile::encodeName(path);
  // Read-only and without creating anything beside the file.
  if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite usually hands out a connection even when opening fails, and it must be closed all the
    // same.
    sqlite3_close(db);
    return true;
  }
  bool holds = true;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT 1 FROM records LIMIT 1", -1, &statement, nullptr) ==
      SQLITE_OK) {
    const int step = sqlite3_step(statement);
    holds = step != SQLITE_DONE;
  }
  // The statement goes before the connection, which cannot close while one is open. Finalizing
  // null, after a failed prepare, does nothing.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return holds;
}

// Applies three layers that a reader undoes in reverse: quoting, doubled percent signs, then
// doubled backslashes. A plain path comes back unchanged, and an empty argument becomes a pair of
// quotes so that it is not lost.
QString ExecArgument(const QString& argument) {
  QString quoted = argument;
  bool needsQuotes = argument.isEmpty();
  for (const QChar c : argument) {
    if (std::string_view(kReservedInExec).find(c.toLatin1()) != std::string_view::npos &&
        c.unicode() < 0x80) {
      needsQuotes = true;
    }
  }
  if (needsQuotes) {
    QString inner;
    for (const QChar c : argument) {
      if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
          c == QLatin1Char('\\')) {
        inner += QLatin1Char('\\');
      }
      inner += c;
    }
    quoted = QLatin1Char('"') + inner + QLatin1Char('"');
  }
  // Field codes start with '%'; then the entry's own string escapes double every backslash.
  quoted.replace(QLatin1Char('%'), QLatin1String("%%"));
  // Must come after the quoting, whose own backslashes need doubling too: a dollar sign ends up
  // behind two backslashes, and one backslash in a path becomes four.
  quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
  return quoted;
}

MenuLocations MenuLocationsFromEnvironment() {
  const QString data = HomeDefault("XDG_DATA_HOME", ".local/share");
  const QString config = HomeDefault("XDG_CONFIG_HOME", ".config");
  return {data + QLatin1String("/applications"), data + QLatin1String("/desktop-directories"),
          config + QLatin1String("/menus/applications-merged")};
}

// Exec and Path need different treatment: Exec is split into arguments and takes ExecArgument,
// while Path is a plain string in which only backslashes are doubled.
QByteArray ProgramEntry(const QString& toDirectory) {
  const QString exec = ExecArgument(PathIn(toDirectory, QLatin1String(kMainProgram))) +
                       QLatin1String(" --data-dir ") + ExecArgument(toDirectory);
  return QByteArray("[Desktop Entry]\nType=Application\nVersion=1.0\n") +
         Line("Name", kItemProgram) + "Comment=Pay bills and keep the check register\n" +
         Line("Exec", exec) +
         Line("Path", QString(toDirectory).replace(QLatin1Char('\\'), QLatin1String("\\\\"))) +
         "Icon=orvana\nTerminal=false\nCategories=Office;Finance;\n";
}

QByteArray HelpEntry(const QString& toDirectory) {
  const QString exec =
      QLatin1String("xdg-open ") + ExecArgument(PathIn(toDirectory, QLatin1String(kHelpFileName)));
  return QByteArray("[Desktop Entry]\nType=Application\nVersion=1.0\n") + Line("Name", kItemHelp) +
         "Comment=How to install The Orvana\n" + Line("Exec", exec) +
         "Icon=help-browser\nTerminal=false\nCategories=Office;Finance;\n";
}

QByteArray GroupDirectoryEntry() {
  return QByteArray("[Desktop Entry]\nType=Directory\nVersion=1.0\n") + Line("Name", kGroupName) +
         "Icon=orvana\n";
}

// Nests the group in the Applications menu and picks its entries by file name, so the names must
// be those WriteProgramGroup writes.
QByteArray GroupMenu() {
  return QByteArray(
             "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
             " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
             "<Menu>\n  <Name>Applications</Name>\n  <Menu>\n    <Name>") +
         kGroupName + "</Name>\n    <Directory>" + kGroupDirectoryFile +
         "</Directory>\n    <Include>\n      <Filename>" + kProgramEntryFile +
         "</Filename>\n      <Filename>" + kHelpEntryFile +
         "</Filename>\n    </Include>\n  </Menu>\n</Menu>\n";
}

// The menu file comes last, when the entries it refers to exist. Existing files are replaced;
// after a failure those already written stay.
bool WriteProgramGroup(const MenuLocations& locations, const QString& toDirectory) {
  const struct {
    QString folder;
    const char* name;
    QByteArray text;
  } kFiles[] = {
      {locations.directories, kGroupDirectoryFile, GroupDirectoryEntry()},
      {locations.applications, kProgramEntryFile, ProgramEntry(toDirectory)},
      {locations.applications, kHelpEntryFile, HelpEntry(toDirectory)},
      {locations.menus, kGroupMenuFile, GroupMenu()},
  };
  for (const auto& file : kFiles) {
    if (!QDir().mkpath(file.folder)) return false;
    if (!WriteFileAtomically(PathIn(file.folder, QLatin1String(file.name)), file.text))
      return false;
  }
  return true;
}

// Only names the lock file and takes no lock. The temporary folder stands in when there is no
// runtime folder.
QString InstanceLockPath() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  return folder + QLatin1String("/vorinst.lock");
}

}  // namespace vorinst
