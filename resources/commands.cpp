// The main menu's words and the accelerator table of the main program.
#include "resources/commands.h"

#include <iterator>

#include "resources/command_ids.h"
#include "resources/strings.h"

namespace vor::command {
namespace {

// Two constant tables, one of menu words and one of keys, are joined by command number when a
// caller asks for a command's text. Both are searched linearly on each call, and nothing is cached
// or changed. Menu text is built from the words plus the first matching key, while the status-bar
// prompt bypasses both tables and comes from the string table alone.
struct Words {
  int commandId;
  const char* words;  // null: the string table's text of the number is the menu text
};

// The words of every command of the main menu and the toolbar. The single-file backups and
// restores have theirs in the string table, under their numbers.
constexpr Words kWords[] = {
    {kBackupAllFiles, "Backup &All Files"},
    {kBackupBankFile, nullptr},
    {kBackupCategoryFile, nullptr},
    {kBackupCompanyFile, nullptr},
    {kBackupFormFile, nullptr},
    {kBackupHistoryFile, nullptr},
    {kBackupInvoiceFile, nullptr},
    {kBackupReportFile, nullptr},
    {kBackupSecurityFile, nullptr},
    {kRestoreAllFiles, "Restore &All Files"},
    {kRestoreBankFile, nullptr},
    {kRestoreCategoryFile, nullptr},
    {kRestoreCompanyFile, nullptr},
    {kRestoreFormFile, nullptr},
    {kRestoreHistoryFile, nullptr},
    {kRestoreInvoiceFile, nullptr},
    {kRestoreReportFile, nullptr},
    {kRestoreSecurityFile, nullptr},
    {kRollStatisticalTotals, "Roll &Statistical Totals..."},
    {kClearHistoryFile, "&Clear History File..."},
    {kSignOn, "&Sign On..."},
    {kExit, "E&xit"},
    {kViewBankAccounts, "&Bank Accounts..."},
    {kViewCategories, "&Category Information..."},
    {kViewCompanies, "C&ompany Information..."},
    {kViewCheckRegister, "C&heck Register..."},
    {kViewEnterBills, "&Enter Bills..."},
    {kViewPayBills, "&Pay Bills..."},
    {kViewUserSecurity, "&User Security..."},
    {kViewRunReports, "&Run Reports..."},
    {kViewToolbar, "&Toolbar"},
    {kViewStatusBar, "&Status Bar"},
    {kHelpThisWindow, "&I'm Stuck"},
    {kHelpContents, "&Help Contents"},
    {kAbout, "&About The Orvana"},
    {kClearFields, "&Clear Fields"},
    {kDeleteRecord, "&Delete Record"},
    {kFirstRecord, "&First Record"},
    {kPreviousRecord, "&Previous Record"},
    {kNextRecord, "&Next Record"},
    {kLastRecord, "&Last Record"},
    {kPrint, "&Print"},
    {kUndo, nullptr},
    {kNextPane, "Next Pane"},
    {kPreviousPane, "Previous Pane"},
};

// Order matters where a command has two rows: kUndo lists Ctrl+Z before Alt+Backspace, so Ctrl+Z
// is the key its menu text shows.
constexpr AcceleratorKey kKeys[] = {
    {kClearFields, "Ctrl+C"},  {kPrint, "Ctrl+P"},         {kUndo, "Ctrl+Z"},
    {kUndo, "Alt+Backspace"},  {kNextPane, "F6"},          {kPreviousPane, "Shift+F6"},
    {kPreviousRecord, "F7"},   {kFirstRecord, "Shift+F7"}, {kNextRecord, "F8"},
    {kLastRecord, "Shift+F8"}, {kHelpThisWindow, "F1"},    {kHelpContents, "Shift+F1"},
};

// A menu text as plain words: no key after a tab, no '&' marks, no trailing dots.
QString PlainWords(QString text) {
  // The tab part goes first because the dots stand before it: "&Find...\tF3" becomes "&Find...",
  // then "Find...", then "Find". With the key still attached, the test for trailing dots would
  // fail.
  const int tab = text.indexOf(QLatin1Char('\t'));
  if (tab >= 0) text.truncate(tab);
  text.remove(QLatin1Char('&'));
  if (text.endsWith(QLatin1String("..."))) text.chop(3);
  return text;
}

}  // namespace

// The span views a constant array with static storage, so callers may keep it.
std::span<const AcceleratorKey> AcceleratorTable() { return kKeys; }

QList<QKeySequence> CommandKeys(int commandId) {
  QList<QKeySequence> keys;
  for (const AcceleratorKey& key : kKeys) {
    if (key.commandId == commandId) {
      // PortableText reads the table's key names the same way whatever the platform or language;
      // CommandMenuText converts to the native form for display.
      keys.append(QKeySequence(QString::fromLatin1(key.key), QKeySequence::PortableText));
    }
  }
  return keys;
}

QString CommandWords(int commandId) {
  for (const Words& entry : kWords) {
    if (entry.commandId != commandId) continue;
    // A null entry means the words are looked up under the command's own number, as for
    // kBackupBankFile.
    return entry.words != nullptr ? QString::fromUtf8(entry.words) : LoadText(commandId);
  }
  return QString();
}

QString CommandMenuText(int commandId) {
  QString text = CommandWords(commandId);
  const QList<QKeySequence> keys = CommandKeys(commandId);
  // Without words no key is added, so an unknown command gives an empty text and not a bare tab
  // and key.
  if (!text.isEmpty() && !keys.isEmpty()) {
    text += QLatin1Char('\t') + keys.first().toString(QKeySequence::NativeText);
  }
  return text;
}

QString CommandPrompt(int commandId) { return PlainWords(LoadText(commandId)); }

}  // namespace vor::command
