// The exported C functions of libvoriobt: each forwards to the keyed file of its code.
#include <cstring>
#include <string>

#include "keyed_file.h"
#include "messages.h"
#include "passwords.h"
#include "voriobt.h"

using vor::store::FileId;
using vor::store::FileOf;

namespace {

// Gives the store a C interface: two macros stamp out one set of functions per data file, and each
// function finds its keyed file with FileOf, passes the typed record on as plain bytes and returns
// the int16_t result unchanged. The last bool that many calls carry picks the position: false for
// the main one, true for the second one on key 1. Nothing is remembered here between calls;
// positions and settings live in the store behind FileOf and State. After the macros come the
// calls on the whole store, one extra category search and a password check on a caller's security
// record.
template <typename Record>
uint8_t* Bytes(Record* record) {
  // The bytes are the caller's own record and not a copy, so whatever the keyed file writes
  // through this pointer lands directly in the caller's struct.
  return reinterpret_cast<uint8_t*>(record);
}

}  // namespace

// The fourteen exports every file has.
#define VOR_DEFINE_FAMILY(CODE, RECORD, ID)                                              \
  int16_t OPEN##CODE(void) { return FileOf(ID).Open(); }                                 \
  int16_t CLOSE##CODE(void) { return FileOf(ID).Close(); }                               \
  int16_t READ##CODE(RECORD* record, int16_t lock) {                                     \
    return FileOf(ID).Read(Bytes(record), lock, false);                                  \
  }                                                                                      \
  int16_t START##CODE(RECORD* record, int16_t lock, int16_t keyOnly) {                   \
    return FileOf(ID).Start(Bytes(record), lock, keyOnly, false);                        \
  }                                                                                      \
  int16_t NEXT##CODE(RECORD* record, int16_t lock, int16_t keyOnly) {                    \
    return FileOf(ID).Next(Bytes(record), lock, keyOnly, false);                         \
  }                                                                                      \
  int16_t LAST##CODE(RECORD* record, int16_t lock, int16_t keyOnly) {                    \
    return FileOf(ID).Last(Bytes(record), lock, keyOnly);                                \
  }                                                                                      \
  int16_t WRITE##CODE(RECORD* record) { return FileOf(ID).Write(Bytes(record)); }        \
  int16_t UPDATE##CODE(RECORD* record, int16_t release) {                                \
    return FileOf(ID).Update(Bytes(record), release, false);                             \
  }                                                                                      \
  int16_t DELETE##CODE(RECORD* record) { return FileOf(ID).Delete(Bytes(record)); }      \
  int16_t UNLOCK##CODE(RECORD* record) { return FileOf(ID).Unlock(Bytes(record), false); } \
  int16_t LOCK##CODE##TBL(void) {                                                        \
    return vor::store::LockTables(FileOf(ID).definition());                              \
  }                                                                                      \
  int16_t UNLOCK##CODE##TBL(void) {                                                      \
    return vor::store::UnlockTables(FileOf(ID).definition());                            \
  }                                                                                      \
  int16_t BKUP##CODE(int16_t noPrompt) { return FileOf(ID).Backup(noPrompt); }           \
  int16_t REST##CODE(int16_t noPrompt) { return FileOf(ID).Restore(noPrompt); }

// The search and the second position on key 1 of CAT, INV and HST.
#define VOR_DEFINE_ALTERNATE(CODE, RECORD, ID)                                           \
  int16_t SEARCH##CODE(RECORD* record, int16_t lock, int16_t keyOnly) {                  \
    return FileOf(ID).Search(Bytes(record), lock, keyOnly, false);                       \
  }                                                                                      \
  int16_t READ##CODE##ALT(RECORD* record, int16_t lock) {                                \
    return FileOf(ID).Read(Bytes(record), lock, true);                                   \
  }                                                                                      \
  int16_t START##CODE##ALT(RECORD* record, int16_t lock, int16_t keyOnly) {              \
    return FileOf(ID).Start(Bytes(record), lock, keyOnly, true);                         \
  }                                                                                      \
  int16_t NEXT##CODE##ALT(RECORD* record, int16_t lock, int16_t keyOnly) {               \
    return FileOf(ID).Next(Bytes(record), lock, keyOnly, true);                          \
  }                                                                                      \
  int16_t UPDATE##CODE##ALT(RECORD* record, int16_t release) {                           \
    return FileOf(ID).Update(Bytes(record), release, true);                              \
  }                                                                                      \
  int16_t UNLOCK##CODE##ALT(RECORD* record) { return FileOf(ID).Unlock(Bytes(record), true); }

extern "C" {

// CODE is pasted into the names, so it must be a bare token: CAT gives OPENCAT, READCAT and
// LOCKCATTBL. RECORD must be the struct of the file that ID names, because after Bytes the type is
// gone and a mismatched pair would still compile. The expansions stand inside the extern "C" block
// to keep the exported names unmangled.
VOR_DEFINE_FAMILY(CAT, CategoryRecord, FileId::kCategory)
VOR_DEFINE_FAMILY(VEN, CompanyRecord, FileId::kCompany)
VOR_DEFINE_FAMILY(BNK, BankRecord, FileId::kBank)
VOR_DEFINE_FAMILY(INV, InvoiceRecord, FileId::kInvoice)
VOR_DEFINE_FAMILY(HST, HistoryRecord, FileId::kHistory)
VOR_DEFINE_FAMILY(FRM, CheckFormRecord, FileId::kCheckForm)
VOR_DEFINE_FAMILY(SEC, SecurityRecord, FileId::kSecurity)
VOR_DEFINE_FAMILY(RPT, ReportRecord, FileId::kReport)

VOR_DEFINE_ALTERNATE(CAT, CategoryRecord, FileId::kCategory)
VOR_DEFINE_ALTERNATE(INV, InvoiceRecord, FileId::kInvoice)
VOR_DEFINE_ALTERNATE(HST, HistoryRecord, FileId::kHistory)

int16_t SEARCHCATALT(CategoryRecord* record, int16_t lock, int16_t keyOnly) {
  // Written out by hand because only categories get a search on the second position: the macro's
  // SEARCH passes false, and INV and HST have that one alone.
  return FileOf(FileId::kCategory).Search(Bytes(record), lock, keyOnly, true);
}

int16_t IOINIT(void) { return vor::store::InitStore(); }

int16_t IODEINIT(void) { return vor::store::DeinitStore(); }

void IOSETMESSAGEHOOK(VorMessageHook hook) { vor::store::SetMessageHook(hook); }

// noPrompt goes through as given, as in the BKUP and REST exports of a single file.
int16_t BKUPALLFILES(int16_t noPrompt) { return vor::store::BackupAllFiles(noPrompt); }

int16_t RESTALLFILES(int16_t noPrompt) { return vor::store::RestoreAllFiles(noPrompt); }

// Answers 1 when the typed password is accepted and 0 otherwise, the reverse of the status
// results, where 0 is success. The caller supplies the security record; this function does not
// fetch it by name.
int16_t CHECKSECPASSWORD(const SecurityRecord* user, const char* typed) {
  // A null argument gives the same 0 as a wrong password, so a caller cannot tell the two apart.
  if (!user || !typed) return 0;
  // The name field has a fixed width and may be full to its last byte with no terminating zero, so
  // sizeof bounds the length: a field holding ADMIN and a zero gives five characters, a full field
  // gives all its bytes.
  const std::string name(user->name, strnlen(user->name, sizeof user->name));
  // The owner name is taken from the store's settings at each call, so the check works with the
  // settings in force now as well as with the record.
  return vor::store::CheckPasswordField(vor::store::State().settings.securityOwner, name,
                                        user->password, typed)
             ? 1
             : 0;
}

}  // extern "C"
