// The four master files behind the record windows.
#include "masters/record_files.h"

#include "resources/string_ids.h"
#include "shell/conversions.h"
#include "shell/document.h"
#include "shell/record_text.h"
#include "voriobt.h"

namespace {

// The exports of one file, typed; the rest of the pattern works on bytes.
template <typename Record>
struct Exports {
  int16_t (*read)(Record*, int16_t);
  int16_t (*write)(Record*);
  int16_t (*update)(Record*, int16_t);
  int16_t (*remove)(Record*);
  int16_t (*unlock)(Record*);
  int16_t (*start)(Record*, int16_t, int16_t);
  int16_t (*next)(Record*, int16_t, int16_t);
};

template <typename Record>
class TypedFile : public RecordFile {
 public:
  TypedFile(RecordKind kind, int fileText, Exports<Record> exports)
      : kind_(kind), fileText_(fileText), exports_(exports) {}

  RecordKind kind() const override { return kind_; }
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
  void SetChangeCount(RecordBuffer& r, int16_t changeCount) const override {
    r.as<Record>().changeCount = changeCount;
  }

 protected:
  RecordKind kind_;
  int fileText_;
  Exports<Record> exports_;
};

// Files keyed by a name: categories, companies, reports.
template <typename Record, typename HintType>
class NamedFile final : public TypedFile<Record> {
 public:
  using TypedFile<Record>::TypedFile;
  using RecordFile::CurrentOf;

  QString KeyText(const RecordBuffer& r, KeyStyle) const override {
    return FromRecordText(r.as<Record>().name);
  }
  void SetKey(RecordBuffer& r, const QString& keyText) const override {
    ToRecordText(keyText, r.as<Record>().name);
  }
  bool SameKey(const RecordBuffer& a, const RecordBuffer& b) const override {
    return std::strncmp(a.as<Record>().name, b.as<Record>().name, sizeof(Record::name)) == 0;
  }
  Hint MakeHint(int16_t sender, const RecordBuffer& r) const override {
    HintType hint;
    hint.sender = sender;
    std::memcpy(hint.name, r.as<Record>().name, sizeof hint.name);
    hint.name[sizeof hint.name - 1] = 0;
    return hint;
  }
  bool KeyOfHint(const Hint& hint, RecordBuffer* keyRecord, int16_t* sender) const override {
    const auto* typed = std::get_if<HintType>(&hint);
    if (!typed) return false;
    *keyRecord = this->NewBuffer();
    std::memcpy(keyRecord->as<Record>().name, typed->name, sizeof typed->name);
    *sender = typed->sender;
    return true;
  }
  bool ChangedInBatch(const CVorDocBatchHint& hint) const override {
    if (this->kind_ == RecordKind::kCategory) return hint.categories != 0;
    if (this->kind_ == RecordKind::kCompany) return hint.companies != 0;
    return false;
  }
  QString* CurrentOf(CVorDoc& document) const override {
    if (this->kind_ == RecordKind::kCategory) return &document.currentCategory;
    if (this->kind_ == RecordKind::kCompany) return &document.currentCompany;
    return nullptr;
  }
};

class BankAccountFile final : public TypedFile<BankRecord> {
 public:
  using TypedFile<BankRecord>::TypedFile;

  QString KeyText(const RecordBuffer& r, KeyStyle style) const override {
    const BankRecord& bank = r.as<BankRecord>();
    if (style == KeyStyle::kBankIdDescription) {
      return FormatBankChoice(bank.bankId, FromRecordText(bank.description));
    }
    return QString::number(bank.bankId);
  }
  void SetKey(RecordBuffer& r, const QString& keyText) const override {
    r.as<BankRecord>().bankId = BankIdFromChoice(keyText);
  }
  bool SameKey(const RecordBuffer& a, const RecordBuffer& b) const override {
    return a.as<BankRecord>().bankId == b.as<BankRecord>().bankId;
  }
  Hint MakeHint(int16_t sender, const RecordBuffer& r) const override {
    CVorDocBnkHint hint;
    hint.sender = sender;
    hint.bankId = r.as<BankRecord>().bankId;
    std::memcpy(hint.description, r.as<BankRecord>().description, sizeof hint.description);
    hint.description[sizeof hint.description - 1] = 0;
    return hint;
  }
  bool KeyOfHint(const Hint& hint, RecordBuffer* keyRecord, int16_t* sender) const override {
    const auto* typed = std::get_if<CVorDocBnkHint>(&hint);
    if (!typed) return false;
    *keyRecord = NewBuffer();
    keyRecord->as<BankRecord>().bankId = typed->bankId;
    std::memcpy(keyRecord->as<BankRecord>().description, typed->description,
                sizeof typed->description);
    *sender = typed->sender;
    return true;
  }
  bool ChangedInBatch(const CVorDocBatchHint& hint) const override {
    return hint.bankAccounts != 0;
  }
  QString* CurrentOf(CVorDoc& document) const override { return &document.currentBank; }
};

}  // namespace

const RecordFile& CategoryFile() {
  static const NamedFile<CategoryRecord, CVorDocCatHint> file(
      RecordKind::kCategory, vor::text::kCategoryFileError,
      {READCAT, WRITECAT, UPDATECAT, DELETECAT, UNLOCKCAT, STARTCAT, NEXTCAT});
  return file;
}

const RecordFile& CompanyFile() {
  static const NamedFile<CompanyRecord, CVorDocVenHint> file(
      RecordKind::kCompany, vor::text::kCompanyFileError,
      {READVEN, WRITEVEN, UPDATEVEN, DELETEVEN, UNLOCKVEN, STARTVEN, NEXTVEN});
  return file;
}

const RecordFile& BankFile() {
  static const BankAccountFile file(
      RecordKind::kBank, vor::text::kBankFileError,
      {READBNK, WRITEBNK, UPDATEBNK, DELETEBNK, UNLOCKBNK, STARTBNK, NEXTBNK});
  return file;
}

const RecordFile& ReportFile() {
  static const NamedFile<ReportRecord, CVorDocRptHint> file(
      RecordKind::kReport, vor::text::kReportFileError,
      {READRPT, WRITERPT, UPDATERPT, DELETERPT, UNLOCKRPT, STARTRPT, NEXTRPT});
  return file;
}

const RecordFile& FileOfKind(RecordKind kind) {
  switch (kind) {
    case RecordKind::kCategory:
      return CategoryFile();
    case RecordKind::kCompany:
      return CompanyFile();
    case RecordKind::kBank:
      return BankFile();
    case RecordKind::kSecurity:
      return SecurityFile();
    case RecordKind::kReport:
      break;
  }
  return ReportFile();
}
