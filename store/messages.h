// The store's own message boxes: the file error box and the three questions, shown through the
// message hook.
#ifndef ORVANA_STORE_MESSAGES_H
#define ORVANA_STORE_MESSAGES_H

#include <string>

#include "file_definitions.h"
#include "status.h"
#include "voriobt.h"

namespace vor::store {

void SetMessageHook(VorMessageHook hook);

// The file error box: the text of textNumber and, when status is not 0, the status text below it;
// a non-empty detail goes on a last line of its own.
void ShowFileError(int textNumber, Status status, const std::string& detail = {});

// "<path> is not a data file of this kind": the detail line of a file refused for its kind.
std::string NotThisKindLine(const std::string& path);

// The box of a settings file that was not read: the path and why (a store text number).
void ShowSettingsNotRead(const std::string& iniPath, int reasonText);

// A notice about the settings, in the error box with the "File Message" caption: text is shown as
// given.
void ShowSettingsNotice(const std::string& text);

// The questions; each true for OK, false for Cancel.
bool AskCreate(const FileDefinition& file, const std::string& fileDir);
bool AskBackup(const FileDefinition& file, const std::string& backupDir);
bool AskRestore(const FileDefinition& file, const std::string& backupDir);

// The file's text at an offset of its block, or the literal fallback.
std::string FileTextOf(const FileDefinition& file, int offset, const char* fallback);

}  // namespace vor::store

#endif  // ORVANA_STORE_MESSAGES_H
