// The four master files behind the record windows.
#include "masters/record_files.h"

#include "masters/record_files_impl.h"
#include "resources/string_ids.h"
#include "shell/conversions.h"
#include "shell/document.h"
#include "shell/record_text.h"
#include "voriobt.h"

namespace {

using vor::record_files::NamedFile;
using vor::record_files::TypedFile;

// "99-" and a description of 30 characters.
constexpr int kBankChoiceLength = 33;

// Bank records are keyed by a number instead of a name, so this class does its own key and hint
// work and inherits the store calls and the change count from TypedFile.
class BankAccountFile final : public TypedFile<BankRecord> {
 public:
  using TypedFile<BankRecord>::TypedFile;

  QString KeyText(const RecordBuffer& r, KeyStyle style) const override {
    const BankRecord& bank = r.as<BankRecord>();
    // The description must already be in the record; walkNeedsRecord returns true for this style
    // for that reason. Any other style, kName included, gives the bare id.
    if (style == KeyStyle::kBankIdDescription) {
      return FormatBankChoice(bank.bankId, FromRecordText(bank.description));
    }
    return QString::number(bank.bankId);
  }
  void SetKey(RecordBuffer& r, const QString& keyText) const override {
    // Both list forms are accepted, since the id is read from the leading number. The other fields
    // of the record keep their values.
    r.as<BankRecord>().bankId = BankIdFromChoice(keyText);
  }
  bool SameKey(const RecordBuffer& a, const RecordBuffer& b) const override {
    // The description plays no part, so an account whose description was edited still counts as
    // the same key.
    return a.as<BankRecord>().bankId == b.as<BankRecord>().bankId;
  }
  RecordKey KeyOf(const RecordBuffer& r) const override {
    return RecordKey::OfNumber(r.as<BankRecord>().bankId);
  }
  void PutKey(RecordBuffer& r, const RecordKey& key) const override {
    r.as<BankRecord>().bankId = key.number();
  }
  // The bank id is typed into the information window, which lists bare ids; every other bank
  // list shows id and description.
  KeyStyle listStyle(bool typedKeys) const override {
    return typedKeys ? KeyStyle::kBankId : KeyStyle::kBankIdDescription;
  }
  // Two characters hold ids up to 99, in line with the "99-" counted in kBankChoiceLength.
  int keyTextLength() const override { return 2; }
  int listTextLength(bool typedKeys) const override {
    return typedKeys ? keyTextLength() : kBankChoiceLength;
  }
  bool keyOrderIsListOrder() const override { return true; }
  bool ChangedByChecks(const CVorDocChkHint& hint, const RecordKey& key) const override {
    // A check hint names one bank account, so the other accounts count as unchanged; NamedFile
    // answers for its whole file instead.
    return hint.bankId == key.number();
  }
  Hint MakeHint(int16_t sender, const RecordBuffer& r) const override {
    CVorDocBnkHint hint;
    hint.sender = sender;
    hint.bankId = r.as<BankRecord>().bankId;
    // The copy takes the hint's size, so the record's description must be at least that long. The
    // last byte is then zeroed so that the text ends even when the field was full.
    std::memcpy(hint.description, r.as<BankRecord>().description, sizeof hint.description);
    hint.description[sizeof hint.description - 1] = 0;
    return hint;
  }
  bool KeyOfHint(const Hint& hint, RecordBuffer* keyRecord, int16_t* sender) const override {
    const auto* typed = std::get_if<CVorDocBnkHint>(&hint);
    // On a hint of another class neither output is touched, so the caller must not read them after
    // false.
    if (!typed) return false;
    *keyRecord = NewBuffer();
    // The buffer was just replaced by a zeroed one, so only the id and description are filled:
    // enough to find or list the account, but not a whole record to store.
    keyRecord->as<BankRecord>().bankId = typed->bankId;
    std::memcpy(keyRecord->as<BankRecord>().description, typed->description,
                sizeof typed->description);
    *sender = typed->sender;
    return true;
  }
  bool ChangedInBatch(const CVorDocBatchHint& hint) const override {
    return hint.bankAccounts != 0;
  }
  // The pointer leads into the document itself, so writing through it changes the current bank,
  // and it must not outlive the document.
  QString* CurrentOf(CVorDoc& document) const override { return &document.currentBank; }
};

}  // namespace

const RecordFile& CategoryFile() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  // The exports are matched to the members of Exports by position.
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
    // Reports leave the switch for the return below it, which also answers a value outside the
    // enum. Without a default label, a compiler can warn when a new kind has no case.
    case RecordKind::kReport:
      break;
  }
  return ReportFile();
}
