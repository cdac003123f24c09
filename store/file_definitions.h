// The eight data files: names, record lengths, keys, text blocks, and their file description blocks.
#ifndef ORVANA_STORE_FILE_DEFINITIONS_H
#define ORVANA_STORE_FILE_DEFINITIONS_H

#include <cstdint>
#include <vector>

namespace vor::store {

// In the order of the whole-set backup and restore.
enum class FileId { kCategory, kCompany, kBank, kInvoice, kHistory, kCheckForm, kSecurity, kReport };
inline constexpr int kFileCount = 8;

// One key segment as the description block states it (positions count from 1).
struct SegmentDefinition {
  uint16_t position;
  uint16_t length;
  uint8_t extendedType;  // 1 signed integer, 11 zero-terminated text
  uint16_t flags;
};

struct FileDefinition {
  FileId id;
  const char* code;         // "CAT"
  const char* dataName;     // "CAT0300.DAT"
  const char* backupName;   // "CAT0300.BAK"
  uint16_t recordLength;
  uint16_t pageSize;
  uint16_t keyCount;
  std::vector<SegmentDefinition> segments;  // key by key, all but a key's last with 0x0010
  int textBase;             // first of the file's 23 texts
  int notBackedUpText;      // "... file was not backed up"
  int notRestoredText;      // "... file was not restored"
  bool hasAlternate;        // a second position on key 1
  bool ownerProtected;      // opened with the owner name (the security file)
};

const FileDefinition& Definition(FileId id);

// The file description block handed to the create operation: 16 bytes, then 16 per key segment,
// little-endian, zero-filled but for the values of the definition.
std::vector<uint8_t> BuildFileDescription(const FileDefinition& definition);

// Offsets of a file's texts within its block of 23.
enum FileText : int {
  kTextNotFound = 0,
  kTextWillBeBackedUp = 1,
  kTextWillBeRestored = 2,
  kTextOpenError = 3,
  kTextCreateError = 4,
  kTextCloseError = 5,
  kTextTransBeginError = 6,
  kTextTransEndError = 7,
  kTextGetEqualError = 8,
  kTextGetFirstError = 9,
  kTextGetNextError = 10,
  kTextGetLastError = 11,
  kTextGetGreaterOrEqualError = 12,
  kTextInsertError = 13,
  kTextUpdateError = 14,
  kTextGetLockError = 15,
  kTextDeleteError = 16,
  kTextUnlockError = 17,
  kTextIllegalKeyChange = 18,
  kTextBackupOpenError = 19,
  kTextBackupCloseError = 20,
  kTextBackupWriteError = 21,
  kTextBackupReadError = 22,
};

inline constexpr int kTextSecuritySetOwnerError = 303;

}  // namespace vor::store

#endif  // ORVANA_STORE_FILE_DEFINITIONS_H
