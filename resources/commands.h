// The words and keys of the main program's commands: its menu resource and accelerator table.
#ifndef ORVANA_RESOURCES_COMMANDS_H
#define ORVANA_RESOURCES_COMMANDS_H

#include <QKeySequence>
#include <QList>
#include <QString>
#include <span>

namespace vor::command {

// One key of the accelerator table: the key (portable text, "Shift+F7") that runs the command.
struct AcceleratorKey {
  int commandId;
  const char* key;
};

// The whole accelerator table, in the order the keys are listed. A command may have several keys.
std::span<const AcceleratorKey> AcceleratorTable();

// The keys of the command, first key first; empty when it has none.
QList<QKeySequence> CommandKeys(int commandId);

// The menu words of the command, with their mnemonic mark ("Backup &All Files"), as the main menu
// and the toolbar give them; the record commands' words are the toolbar's, which each window words
// after its own file in its menu. Empty for a command the main menu does not know.
QString CommandWords(int commandId);

// CommandWords with the command's first key after a tab ("&I'm Stuck\tF1"), as a menu shows it.
QString CommandMenuText(int commandId);

// The status-bar prompt of the command: the string table's text of its number, without mnemonic
// marks, key or trailing dots. Where the table holds the menu words under the number (the
// single-file backups), those words are the prompt. Empty when the table has no text for it.
QString CommandPrompt(int commandId);

}  // namespace vor::command

#endif  // ORVANA_RESOURCES_COMMANDS_H
