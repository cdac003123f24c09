// The typed file classes behind the master files of record_files.h, shared by the files kept in
// record_files.cpp and the security file (security_file.cpp). Only those two include it.
#ifndef ORVANA_MASTERS_RECORD_FILES_IMPL_H
#define ORVANA_MASTERS_RECORD_FILES_IMPL_H

#include <algorithm>
#include <cstring>
#include <variant>

#include "masters/record_files.h"
#include "shell/document.h"
#include "shell/record_text.h"

namespace vor::record_files {

// The exports of one file, typed; the rest of the pattern works on bytes.
template <typename Record>
struct Exports {
  // The files fill this struct by position, so the order of the members is a rule. write, remove
  // and unlock have the same type, and so do start and next: swapping two of those names would
  // compile and call the wrong export.
  int16_t (*read)(Record*, int16_t);
  int16_t (*write)(Record*);
  int16_t (*update)(Record*, int16_t);
  int16_t (*remove)(Record*);
  int16_t (*unlock)(Record*);
  // TypedFile passes 0 as the second argument of start and next, and the key-only flag as the
  // third.
  int16_t (*start)(Record*, int16_t, int16_t);
  int16_t (*next)(Record*, int16_t, int16_t);
};

// Adapts the byte buffers of RecordFile to the typed exports and leaves keys and hints to the
// derived classes. A buffer must have this file's record size, best made by NewBuffer:
// as<Record>() casts without checking, so a shorter one would be read or written past its end.
template <typename Record>
class TypedFile : public RecordFile {
 public:
  // The function pointers are copied and later called without a null test, so all seven must be
  // given.
  TypedFile(RecordKind kind, int fileText, Exports<Record> exports)
      : kind_(kind), fileText_(fileText), exports_(exports) {}

  RecordKind kind() const override { return kind_; }
  // NewBuffer takes its size from here, which ties each new buffer to the record type.
  size_t recordSize() const override { return sizeof(Record); }
  int fileTextNumber() const override { return fileText_; }

  int16_t Read(RecordBuffer& r, bool lock) const override {
    return exports_.read(&r.as<Record>(), lock ? 1 : 0);
  }
  int16_t Write(RecordBuffer& r) const override { return exports_.write(&r.as<Record>()); }
  int16_t Update(RecordBuffer& r, bool release) const override {
    return exports_.update(&r.as<Record>(), release ? 1 : 0);
  }
  int16_t Delete(RecordBuffer& r) const override { return exports_.remove(&r.as<Record>()); }
  int16_t Unlock(RecordBuffer& r) const override { return exports_.unlock(&r.as<Record>()); }
  int16_t Start(RecordBuffer& r, bool keyOnly) const override {
    return exports_.start(&r.as<Record>(), 0, keyOnly ? 1 : 0);
  }
  int16_t Next(RecordBuffer& r, bool keyOnly) const override {
    return exports_.next(&r.as<Record>(), 0, keyOnly ? 1 : 0);
  }
  int16_t ChangeCount(const RecordBuffer& r) const override { return r.as<Record>().changeCount; }
  // Changes the buffer alone; the store learns of the count only when the record is passed to it.
  void SetChangeCount(RecordBuffer& r, int16_t changeCount) const override {
    r.as<Record>().changeCount = changeCount;
  }

 protected:
  RecordKind kind_;
  int fileText_;
  Exports<Record> exports_;
};

// Files keyed by a name: categories, companies, reports, users.
template <typename Record, typename HintType>
class NamedFile final : public TypedFile<Record> {
 public:
  using TypedFile<Record>::TypedFile;
  using RecordFile::CurrentOf;

  // The style is ignored, as a name has one form.
  QString KeyText(const RecordBuffer& r, KeyStyle) const override {
    return FromRecordText(r.as<Record>().name);
  }
  void SetKey(RecordBuffer& r, const QString& keyText) const override {
    ToRecordText(keyText, r.as<Record>().name);
  }
  bool SameKey(const RecordBuffer& a, const RecordBuffer& b) const override {
    // The comparison stops at the first zero, so leftover bytes behind the name do not matter, and
    // the size limit covers a name that fills the field. Capitals and small letters differ.
    return std::strncmp(a.as<Record>().name, b.as<Record>().name, sizeof(Record::name)) == 0;
  }
  RecordKey KeyOf(const RecordBuffer& r) const override {
    const char* name = r.as<Record>().name;
    // strnlen keeps the read inside the field when no closing zero is present.
    return RecordKey::OfName(std::string(name, strnlen(name, sizeof(Record::name))));
  }
  void PutKey(RecordBuffer& r, const RecordKey& key) const override {
    char* name = r.as<Record>().name;
    // Clearing first removes the tail of a longer old name: "AB" put over "ABCDE" leaves AB and
    // zeros. At most the field size less one is copied, so a closing zero remains and a longer key
    // is cut.
    std::memset(name, 0, sizeof(Record::name));
    std::memcpy(name, key.name().data(), std::min(key.name().size(), sizeof(Record::name) - 1));
  }
  bool storesAnotherForm() const override { return this->kind_ == RecordKind::kSecurity; }
  bool ChangedByChecks(const CVorDocChkHint&, const RecordKey&) const override {
    // Neither the hint nor the key is looked at: after a check hint each category and company
    // counts as changed, while reports and users do not.
    return this->kind_ == RecordKind::kCategory || this->kind_ == RecordKind::kCompany;
  }
  Hint MakeHint(int16_t sender, const RecordBuffer& r) const override {
    HintType hint;
    hint.sender = sender;
    // The hint's size governs the copy here and in KeyOfHint, so the record's name field must be
    // no shorter than the hint's.
    std::memcpy(hint.name, r.as<Record>().name, sizeof hint.name);
    // A name that fills the whole field loses its last character to the closing zero.
    hint.name[sizeof hint.name - 1] = 0;
    return hint;
  }
  bool KeyOfHint(const Hint& hint, RecordBuffer* keyRecord, int16_t* sender) const override {
    // The hint's type alone tells the files apart, so each named file needs a HintType of its own.
    const auto* typed = std::get_if<HintType>(&hint);
    if (!typed) return false;
    *keyRecord = this->NewBuffer();
    // The rest of the new buffer stays zero, so it serves as a key for a lookup and not as the
    // record.
    std::memcpy(keyRecord->as<Record>().name, typed->name, sizeof typed->name);
    *sender = typed->sender;
    return true;
  }
  // No batch job changes reports or users, and windows on them open on their first record.
  bool ChangedInBatch(const CVorDocBatchHint& hint) const override {
    if (this->kind_ == RecordKind::kCategory) return hint.categories != 0;
    if (this->kind_ == RecordKind::kCompany) return hint.companies != 0;
    return false;
  }
  // Callers must test for null, which reports and users return. Otherwise the pointer leads into
  // the document, and writing through it moves the current record.
  QString* CurrentOf(CVorDoc& document) const override {
    if (this->kind_ == RecordKind::kCategory) return &document.currentCategory;
    if (this->kind_ == RecordKind::kCompany) return &document.currentCompany;
    return nullptr;
  }
};

}  // namespace vor::record_files

#endif  // ORVANA_MASTERS_RECORD_FILES_IMPL_H
