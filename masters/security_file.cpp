// The security file behind the user security window.
#include "masters/security_file.h"

#include <cstring>

#include "resources/string_ids.h"
#include "shell/record_text.h"
#include "voriobt.h"

namespace {

class UserFile final : public RecordFile {
 public:
  RecordKind kind() const override { return kSecurityRecordKind; }
  size_t recordSize() const override { return sizeof(SecurityRecord); }
  int fileTextNumber() const override { return vor::text::kSecurityFileError; }

  int16_t Read(RecordBuffer& r, bool lock) const override {
    return READSEC(&User(r), lock ? 1 : 0);
  }
  int16_t Write(RecordBuffer& r) const override { return WRITESEC(&User(r)); }
  int16_t Update(RecordBuffer& r, bool release) const override {
    return UPDATESEC(&User(r), release ? 1 : 0);
  }
  int16_t Delete(RecordBuffer& r) const override { return DELETESEC(&User(r)); }
  int16_t Unlock(RecordBuffer& r) const override { return UNLOCKSEC(&User(r)); }
  int16_t Start(RecordBuffer& r, bool keyOnly) const override {
    return STARTSEC(&User(r), 0, keyOnly ? 1 : 0);
  }
  int16_t Next(RecordBuffer& r, bool keyOnly) const override {
    return NEXTSEC(&User(r), 0, keyOnly ? 1 : 0);
  }

  int16_t ChangeCount(const RecordBuffer& r) const override {
    return r.as<SecurityRecord>().changeCount;
  }
  void SetChangeCount(RecordBuffer& r, int16_t changeCount) const override {
    User(r).changeCount = changeCount;
  }

  QString KeyText(const RecordBuffer& r, KeyStyle) const override {
    return FromRecordText(r.as<SecurityRecord>().name);
  }
  void SetKey(RecordBuffer& r, const QString& keyText) const override {
    ToRecordText(keyText, User(r).name);
  }
  bool SameKey(const RecordBuffer& a, const RecordBuffer& b) const override {
    return std::strncmp(a.as<SecurityRecord>().name, b.as<SecurityRecord>().name,
                        sizeof(SecurityRecord::name)) == 0;
  }

  Hint MakeHint(int16_t sender, const RecordBuffer& r) const override {
    CVorDocSecHint hint;
    hint.sender = sender;
    std::memcpy(hint.name, r.as<SecurityRecord>().name, sizeof hint.name);
    hint.name[sizeof hint.name - 1] = 0;
    return hint;
  }
  bool KeyOfHint(const Hint& hint, RecordBuffer* keyRecord, int16_t* sender) const override {
    const auto* typed = std::get_if<CVorDocSecHint>(&hint);
    if (!typed) return false;
    *keyRecord = NewBuffer();
    std::memcpy(User(*keyRecord).name, typed->name, sizeof typed->name);
    *sender = typed->sender;
    return true;
  }
  // No batch job changes users.
  bool ChangedInBatch(const CVorDocBatchHint&) const override { return false; }
  // Every window on users opens on the first one.
  QString* CurrentOf(CVorDoc&) const override { return nullptr; }

 private:
  static SecurityRecord& User(RecordBuffer& r) { return r.as<SecurityRecord>(); }
};

}  // namespace

const RecordFile& SecurityFile() {
  static const UserFile file;
  return file;
}
