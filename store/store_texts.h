// store_texts.h: the store's compiled-in text table (box captions, file messages, status texts).
#ifndef VOR_STORE_STORE_TEXTS_H
#define VOR_STORE_STORE_TEXTS_H

#include <cstdint>

namespace vor::store {

// The text of number, or nullptr when the store has no text of that number. The pointer stays
// valid for the life of the program. Safe to call from any thread.
const char* StoreText(int number);

// The number of the text that names a record manager status: 401 plus the place of status in the
// table of known statuses, or texts::kUnknownStatus (400) for a status not in it (33, 200, 0 ...).
int16_t StatusTextNumber(int status);

namespace texts {

inline constexpr int kFileErrorCaption = 101;     // "File Error"
inline constexpr int kFileMessageCaption = 102;   // "File Message"
inline constexpr int kCreateQuestion = 103;       // "OK to create new file?"
inline constexpr int kBackupReplaced = 104;       // "Any previous backup will be deleted"
inline constexpr int kBackupQuestion = 105;       // "OK to backup this file?"
inline constexpr int kCurrentReplaced = 106;      // "Any current file will be deleted"
inline constexpr int kRestoreQuestion = 107;      // "OK to restore this file?"
inline constexpr int kInitializationError = 110;  // "Btrieve initialization error"
// "<file> file was not backed up" / "... restored", one text per file in backup order:
// Category, Company, Bank account, Invoice, History, Check form, Security, Report.
inline constexpr int kFirstNotBackedUp = 111;
inline constexpr int kFirstNotRestored = 119;
inline constexpr int kSecuritySetOwnerError = 303;  // "Security file set owner error"
inline constexpr int kUnknownStatus = 400;          // "Unknown Btrieve file error"
// The store's own texts, after the last file block: a refused data file and a refused settings
// file, each shown after a path.
inline constexpr int kNotThisKind = 330;             // "is not a data file of this kind"
inline constexpr int kSettingsNotRead = 331;         // "Settings file not read, defaults used"
inline constexpr int kSettingsNotRegularFile = 332;  // "is not a regular file"
inline constexpr int kSettingsTooLarge = 333;        // "is larger than 1 MB"
inline constexpr int kSettingsUnreadable = 334;      // "cannot be read"

// First number of each file's block of per-file texts; add a FileTextOffset.
inline constexpr int kBankAccountBlock = 130;
inline constexpr int kCategoryBlock = 155;
inline constexpr int kCheckFormBlock = 180;
inline constexpr int kHistoryBlock = 205;
inline constexpr int kInvoiceBlock = 230;
inline constexpr int kReportBlock = 255;
inline constexpr int kSecurityBlock = 280;
inline constexpr int kCompanyBlock = 305;

// Place of a text in a file's block, with the wording for the category file.
enum FileTextOffset : int {
  kNotFound = 0,                 // "Category file not found"
  kWillBeBackedUpAs = 1,         // "Category file will be backed up as"
  kWillBeRestoredFrom = 2,       // "Category file will be restored from"
  kOpenError = 3,                // "Category file open error"
  kCreateError = 4,              // "Category file create error"
  kCloseError = 5,               // "Category file close error"
  kTransBeginError = 6,          // "Category file trans begin error"
  kTransEndError = 7,            // "Category file trans end error"
  kGetEqualError = 8,            // "Category file get equal error"
  kGetFirstError = 9,            // "Category file get first error"
  kGetNextError = 10,            // "Category file get next error"
  kGetLastError = 11,            // "Category file get last error"
  kGetGreaterOrEqualError = 12,  // "Category file get gteq error"
  kInsertError = 13,             // "Category file insert error"
  kUpdateError = 14,             // "Category file update error"
  kGetLockError = 15,            // "Category file get lock error"
  kDeleteError = 16,             // "Category file delete error"
  kUnlockError = 17,             // "Category file unlock error"
  kIllegalKeyChange = 18,        // "Category file illegal key change"
  kBackupOpenError = 19,         // "Category backup file open error"
  kBackupCloseError = 20,        // "Category backup file close error"
  kBackupWriteError = 21,        // "Category backup file write error"
  kBackupReadError = 22,         // "Category backup file read error"
};
inline constexpr int kFileTextsPerBlock = 23;

}  // namespace texts
}  // namespace vor::store

#endif  // VOR_STORE_STORE_TEXTS_H
