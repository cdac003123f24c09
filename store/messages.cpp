// The store's message boxes, with their texts and literal fallbacks.
#include "messages.h"

#include <cstdio>

#include "store_texts.h"

namespace vor::store {
namespace {

// Builds the text of each box from numbered store texts, with an English literal wherever
// StoreText gives null, and passes it through Show to one hook shared by all boxes. Error boxes
// ignore the hook's answer; the Ask functions turn it into true or false.
constexpr int kTextFileError = 101;
constexpr int kTextFileMessage = 102;
constexpr int kTextOkToCreate = 103;
constexpr int kTextPreviousBackupDeleted = 104;
constexpr int kTextOkToBackup = 105;
constexpr int kTextCurrentFileDeleted = 106;
constexpr int kTextOkToRestore = 107;
constexpr int16_t kKindError = 0;
constexpr int16_t kKindQuestion = 1;
constexpr int16_t kAnswerOk = 1;

// Answers OK to questions too, so until a hook is set every create, backup and restore question
// counts as accepted.
int16_t DefaultHook(int16_t kind, const char* caption, const char* text) {
  std::fprintf(stderr, "[%s] %s: %s\n", kind == kKindError ? "error" : "question", caption, text);
  return kAnswerOk;
}

VorMessageHook currentHook = DefaultHook;

// Falls back on null alone: a text that is found but empty is shown empty.
std::string TextOr(int number, const char* fallback) {
  const char* text = StoreText(number);
  return text ? text : fallback;
}

// The hook gets pointers into the caller's strings, valid just for the call; a hook that keeps a
// text must copy it.
int16_t Show(int16_t kind, const std::string& caption, const std::string& text) {
  return currentHook(kind, caption.c_str(), text.c_str());
}

}  // namespace

// Null brings DefaultHook back, so currentHook is never null and Show calls it unchecked.
void SetMessageHook(VorMessageHook hook) { currentHook = hook ? hook : DefaultHook; }

std::string FileTextOf(const FileDefinition& file, int offset, const char* fallback) {
  return TextOr(file.textBase + offset, fallback);
}

void ShowFileError(int textNumber, Status status, const std::string& detail) {
  std::string text = TextOr(textNumber, "Unknown File Error");
  if (status != kStatusSuccess) {
    text += "\n";
    text += TextOr(StatusTextNumber(status), "Unknown File Error");
  }
  if (!detail.empty()) {
    text += "\n";
    text += detail;
  }
  Show(kKindError, TextOr(kTextFileError, "File Error"), text);
}

void ShowSettingsNotice(const std::string& text) {
  Show(kKindError, TextOr(kTextFileMessage, "File Message"), text);
}

std::string NotThisKindLine(const std::string& path) {
  return path + " " + TextOr(texts::kNotThisKind, "is not a data file of this kind");
}

void ShowSettingsNotRead(const std::string& iniPath, int reasonText) {
  // kStatusSuccess here just keeps the status line out of the box, leaving the headline and then
  // the path with the reason.
  ShowFileError(texts::kSettingsNotRead, kStatusSuccess,
                iniPath + " " + TextOr(reasonText, "cannot be read"));
}

bool AskCreate(const FileDefinition& file, const std::string& fileDir) {
  // fileDir and the name are joined as they stand, so fileDir must end in its separator.
  const std::string text =
      FileTextOf(file, kTextNotFound, "File not found in current directory") + "\n" + fileDir +
      file.dataName + "\n" + TextOr(kTextOkToCreate, "OK to create new file?");
  return Show(kKindQuestion, TextOr(kTextFileMessage, "File Message"), text) == kAnswerOk;
}

bool AskBackup(const FileDefinition& file, const std::string& backupDir) {
  const std::string text =
      FileTextOf(file, kTextWillBeBackedUp, "File will be backed up as") + "\n" + backupDir +
      file.backupName + "\n" +
      TextOr(kTextPreviousBackupDeleted, "Any previous backup will be deleted") + "\n" +
      TextOr(kTextOkToBackup, "OK to backup this file?");
  return Show(kKindQuestion, TextOr(kTextFileMessage, "File Message"), text) == kAnswerOk;
}

bool AskRestore(const FileDefinition& file, const std::string& backupDir) {
  const std::string text =
      FileTextOf(file, kTextWillBeRestored, "File will be restored from") + "\n" + backupDir +
      file.backupName + "\n" +
      TextOr(kTextCurrentFileDeleted, "Any current file will be deleted") + "\n" +
      TextOr(kTextOkToRestore, "OK to restore this file?");
  // Just the answer 1 is consent; 0, 2 or anything else reads as Cancel.
  return Show(kKindQuestion, TextOr(kTextFileMessage, "File Message"), text) == kAnswerOk;
}

}  // namespace vor::store
