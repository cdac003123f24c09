// The data files a layout may read and the named fields of their records, from the record
// layouts of the store's header.
#include "record_fields.h"

#include <QDate>
#include <algorithm>
#include <cstring>
#include <iterator>

#include "voriobt.h"

namespace vor::rpe {
namespace {

// Maps the names a layout uses to places in the store's records. The macros build one constant
// table of fields per record struct, with offsets and sizes taken from the struct itself, and
// kFiles ties each table to its file name, record length and category splits. DataFileOfName turns
// a name into a DataFile; Info turns that into its row of kFiles, from which the lookups answer.
// Separately, the last two functions convert between calendar dates and day numbers.
#define VOR_TEXT(Record, member) \
  { #member, FieldType::kText, offsetof(Record, member), sizeof(Record::member) }
// The field's name is the member's own spelling, so renaming a member in the store's header also
// changes the name layouts have to use. The size is the member's, so integers of different widths
// can share this macro.
#define VOR_INT(Record, member) \
  { #member, FieldType::kInteger, offsetof(Record, member), sizeof(Record::member) }
// The size is that of Amount whatever the member's type, so this is only for members stored as an
// Amount; VOR_DATE is bound to DayNumber in the same way.
#define VOR_AMOUNT(Record, member) \
  { #member, FieldType::kAmount, offsetof(Record, member), sizeof(Amount) }
#define VOR_DATE(Record, member) \
  { #member, FieldType::kDate, offsetof(Record, member), sizeof(DayNumber) }

// The macro picked for an entry decides its FieldType, and a wrong pick may still compile, so it
// has to match how the member is stored. FindField searches by name, so the order of entries
// matters only for the list RecordFields returns.
const FieldInfo kCategoryFields[] = {
    VOR_TEXT(CategoryRecord, name),
    VOR_TEXT(CategoryRecord, description),
    VOR_INT(CategoryRecord, categoryType),
    VOR_INT(CategoryRecord, taxDeductible),
    VOR_AMOUNT(CategoryRecord, monthlyBudget),
    VOR_AMOUNT(CategoryRecord, yearlyBudget),
    VOR_INT(CategoryRecord, summaryLevel),
    VOR_INT(CategoryRecord, summaryOnly),
    VOR_AMOUNT(CategoryRecord, thisMonthTotal),
    VOR_AMOUNT(CategoryRecord, lastMonthTotal),
    VOR_AMOUNT(CategoryRecord, thisYearTotal),
    VOR_AMOUNT(CategoryRecord, lastYearTotal),
    VOR_TEXT(CategoryRecord, lastActivityName),
    VOR_AMOUNT(CategoryRecord, lastActivityAmount),
    VOR_DATE(CategoryRecord, lastActivityDate),
    VOR_INT(CategoryRecord, lastActivityBankId),
    VOR_INT(CategoryRecord, lastActivityCheckNumber),
};

// Names such as thisMonthTotal stand in the category table too. They do not clash, because a
// lookup searches the table of one file only.
const FieldInfo kCompanyFields[] = {
    VOR_TEXT(CompanyRecord, name),
    VOR_TEXT(CompanyRecord, address1),
    VOR_TEXT(CompanyRecord, address2),
    VOR_TEXT(CompanyRecord, city),
    VOR_TEXT(CompanyRecord, state),
    VOR_TEXT(CompanyRecord, zip),
    VOR_TEXT(CompanyRecord, phone),
    VOR_TEXT(CompanyRecord, contact),
    VOR_TEXT(CompanyRecord, accountNumber),
    VOR_TEXT(CompanyRecord, notes),
    VOR_TEXT(CompanyRecord, defaultDescription),
    VOR_TEXT(CompanyRecord, defaultCategory),
    VOR_INT(CompanyRecord, usuallyDueDay),
    VOR_INT(CompanyRecord, onHold),
    VOR_INT(CompanyRecord, noChecks),
    VOR_INT(CompanyRecord, form941Required),
    VOR_TEXT(CompanyRecord, taxId),
    VOR_AMOUNT(CompanyRecord, currentDueAmount),
    VOR_INT(CompanyRecord, currentDueCount),
    VOR_DATE(CompanyRecord, currentDueDate),
    VOR_AMOUNT(CompanyRecord, disputedAmount),
    VOR_INT(CompanyRecord, disputedCount),
    VOR_DATE(CompanyRecord, disputedDate),
    VOR_AMOUNT(CompanyRecord, thisMonthTotal),
    VOR_AMOUNT(CompanyRecord, lastMonthTotal),
    VOR_AMOUNT(CompanyRecord, thisYearTotal),
    VOR_AMOUNT(CompanyRecord, lastYearTotal),
    VOR_AMOUNT(CompanyRecord, lastActivityAmount),
    VOR_DATE(CompanyRecord, lastActivityDate),
    VOR_INT(CompanyRecord, lastActivityBankId),
    VOR_INT(CompanyRecord, lastActivityCheckNumber),
};

const FieldInfo kBankFields[] = {
    VOR_INT(BankRecord, bankId),
    VOR_TEXT(BankRecord, description),
    VOR_TEXT(BankRecord, accountId),
    VOR_INT(BankRecord, accountType),
    VOR_INT(BankRecord, overdraftAllowed),
    VOR_AMOUNT(BankRecord, maxOverdraft),
    VOR_AMOUNT(BankRecord, balance),
    VOR_INT(BankRecord, highManualCheck),
    VOR_INT(BankRecord, highRegularCheck),
    VOR_AMOUNT(BankRecord, checksThisMonth),
    VOR_AMOUNT(BankRecord, checksLastMonth),
    VOR_AMOUNT(BankRecord, withdrawalsThisMonth),
    VOR_AMOUNT(BankRecord, withdrawalsLastMonth),
    VOR_AMOUNT(BankRecord, depositsThisMonth),
    VOR_AMOUNT(BankRecord, depositsLastMonth),
    VOR_AMOUNT(BankRecord, serviceChargesThisYear),
    VOR_AMOUNT(BankRecord, serviceChargesLastYear),
    VOR_AMOUNT(BankRecord, miscChargesThisYear),
    VOR_AMOUNT(BankRecord, miscChargesLastYear),
    VOR_AMOUNT(BankRecord, interestThisYear),
    VOR_AMOUNT(BankRecord, interestLastYear),
    VOR_TEXT(BankRecord, lastActivityName),
    VOR_AMOUNT(BankRecord, lastActivityAmount),
    VOR_DATE(BankRecord, lastActivityDate),
    VOR_INT(BankRecord, lastActivityCheckNumber),
    VOR_DATE(BankRecord, statementDate),
    VOR_AMOUNT(BankRecord, statementBalance),
    VOR_AMOUNT(BankRecord, statementServiceCharges),
    VOR_AMOUNT(BankRecord, statementMiscCharges),
    VOR_AMOUNT(BankRecord, statementInterest),
};

// The splits member is not listed here or in kHistoryFields; its contents are reached through
// kSplitFields.
const FieldInfo kInvoiceFields[] = {
    VOR_TEXT(InvoiceRecord, companyName),   VOR_DATE(InvoiceRecord, dueDate),
    VOR_INT(InvoiceRecord, sequence),       VOR_DATE(InvoiceRecord, enteredDate),
    VOR_AMOUNT(InvoiceRecord, amountDue),   VOR_DATE(InvoiceRecord, lateDate),
    VOR_AMOUNT(InvoiceRecord, lateAmount),  VOR_TEXT(InvoiceRecord, description),
    VOR_INT(InvoiceRecord, recurring),      VOR_INT(InvoiceRecord, taxDeductible),
    VOR_DATE(InvoiceRecord, disputeDate),   VOR_AMOUNT(InvoiceRecord, disputedAmount),
    VOR_TEXT(InvoiceRecord, disputeReason), VOR_INT(InvoiceRecord, holdRemainder),
    VOR_AMOUNT(InvoiceRecord, amountToPay), VOR_INT(InvoiceRecord, selectionRound),
    VOR_INT(InvoiceRecord, nextGenerated),
};

const FieldInfo kHistoryFields[] = {
    VOR_DATE(HistoryRecord, itemDate),     VOR_INT(HistoryRecord, bankId),
    VOR_INT(HistoryRecord, checkNumber),   VOR_INT(HistoryRecord, itemType),
    VOR_INT(HistoryRecord, sequence),      VOR_TEXT(HistoryRecord, checkKey),
    VOR_TEXT(HistoryRecord, payeeName),    VOR_DATE(HistoryRecord, enteredDate),
    VOR_AMOUNT(HistoryRecord, amount),     VOR_TEXT(HistoryRecord, description),
    VOR_INT(HistoryRecord, taxDeductible), VOR_INT(HistoryRecord, cleared),
    VOR_DATE(HistoryRecord, voidedDate),
};

const FieldInfo kCheckFormFields[] = {
    VOR_TEXT(CheckFormRecord, formName),   VOR_INT(CheckFormRecord, metricUnits),
    VOR_INT(CheckFormRecord, printOption), VOR_TEXT(CheckFormRecord, fontName),
    VOR_INT(CheckFormRecord, formLength),  VOR_INT(CheckFormRecord, formWidth),
};

const FieldInfo kReportFields[] = {
    VOR_TEXT(ReportRecord, name),          VOR_TEXT(ReportRecord, fileName),
    VOR_TEXT(ReportRecord, description),   VOR_TEXT(ReportRecord, formulas),
    VOR_INT(ReportRecord, accessRequired),
};

// These offsets count from the start of one CategorySplit, not from the start of the record. To
// reach a value, the position of that split within the record has to be added, beginning from
// SplitsOffset.
const FieldInfo kSplitFields[] = {
    VOR_TEXT(CategorySplit, splitCategory),
    VOR_AMOUNT(CategorySplit, splitAmount),
};

struct FileInfo {
  DataFile file;
  const char* name;  // as the layouts name it
  size_t recordLength;
  const FieldInfo* fields;
  // Kept beside the pointer because fields no longer carries the length of its array.
  size_t fieldCount;
  // 0 means the record has no splits, so a record that has them must not begin with them.
  size_t splitsOffset;
};

// std::size needs the array itself, so the fields argument has to be the table's name and not a
// pointer to it.
#define VOR_FILE(id, name, Record, fields, splits) \
  { id, name, sizeof(Record), fields, std::size(fields), splits }

// Rows have to stand in the order of the DataFile values, because Info uses the value as the
// index. The order is also the search order of DataFileOfName, whose security file test relies on
// the reports row coming after the check forms row.
const FileInfo kFiles[] = {
    VOR_FILE(DataFile::kCategory, "CAT0300.DB", CategoryRecord, kCategoryFields, 0),
    VOR_FILE(DataFile::kCompany, "VEN0300.DB", CompanyRecord, kCompanyFields, 0),
    VOR_FILE(DataFile::kBank, "BNK0300.DB", BankRecord, kBankFields, 0),
    VOR_FILE(DataFile::kInvoice, "INV0300.DB", InvoiceRecord, kInvoiceFields,
             offsetof(InvoiceRecord, splits)),
    VOR_FILE(DataFile::kHistory, "HST0300.DB", HistoryRecord, kHistoryFields,
             offsetof(HistoryRecord, splits)),
    VOR_FILE(DataFile::kCheckForm, "FRM0300.DB", CheckFormRecord, kCheckFormFields, 0),
    VOR_FILE(DataFile::kReport, "RPT0300.DB", ReportRecord, kReportFields, 0),
};

// The names are looked for in the order the Run Reports window looks for them, the security
// file's between the check forms' and the reports'; a layout naming it is refused.
constexpr const char* kSecurityName = "SEC0300.DB";

const FileInfo& Info(DataFile file) { return kFiles[static_cast<int>(file)]; }

}  // namespace

// The name only has to contain a file name, in upper or lower case, so "data/cat0300.db" gives
// kCategory. If a text holds several of the names, the earliest row of kFiles wins.
std::optional<DataFile> DataFileOfName(const QString& name) {
  const QString upper = name.toUpper();
  for (const FileInfo& info : kFiles) {
    // Reached once the rows before the reports have failed to match. A text with both FRM0300.DB
    // and SEC0300.DB is therefore still the check forms file, while one with SEC0300.DB and
    // RPT0300.DB leaves the loop and gives no file.
    if (info.file == DataFile::kReport && upper.contains(QLatin1String(kSecurityName))) break;
    if (upper.contains(QLatin1String(info.name))) return info.file;
  }
  return std::nullopt;
}

size_t RecordLength(DataFile file) { return Info(file).recordLength; }

// Gives 0 for a file without splits, which a caller has to tell apart from a real position.
size_t SplitsOffset(DataFile file) { return Info(file).splitsOffset; }

// Names have to match exactly, including case. The record's own fields are searched first, so they
// would win over a split field of the same name.
std::optional<FieldInfo> FindField(DataFile file, const QString& name, bool splits) {
  const FileInfo& info = Info(file);
  for (size_t n = 0; n < info.fieldCount; ++n) {
    if (name == QLatin1String(info.fields[n].name)) return info.fields[n];
  }
  // Split fields need both the caller's request and a file that has splits: "splitAmount" with
  // splits true is found for kInvoice but not for kBank. The offset of such a result counts from
  // the split, so the caller has to treat it differently from a record field.
  if (splits && info.splitsOffset != 0) {
    for (const FieldInfo& field : kSplitFields) {
      if (name == QLatin1String(field.name)) return field;
    }
  }
  return std::nullopt;
}

// Returns a copy of the file's own fields; split fields are not among them, even for invoices and
// history.
std::vector<FieldInfo> RecordFields(DataFile file) {
  const FileInfo& info = Info(file);
  return std::vector<FieldInfo>(info.fields, info.fields + info.fieldCount);
}

// QDate counts on the proleptic Gregorian calendar, as the store's day numbers do.
int32_t DayNumberOf(int year, int month, int day) {
  const QDate date(year, month, day);
  // 0 stands for no date, as for 30 February. QDate also accepts years before 1, whose day numbers
  // would be 0 or negative, so they are turned away here.
  if (!date.isValid() || year < 1) return 0;
  // Adding 1 makes 1 January of year 1 day 1 rather than 0; 1 February of that year is 31 + 1 =
  // 32.
  return static_cast<int32_t>(date.toJulianDay() - QDate(1, 1, 1).toJulianDay() + 1);
}

// The reverse of DayNumberOf. The three outputs are written only when the result is true, so a
// caller must not read them after false; the pointers must not be null.
bool DateOfDayNumber(int32_t dayNumber, int* year, int* month, int* day) {
  if (dayNumber <= 0) return false;
  // Taking 1 off undoes the 1 added in DayNumberOf: day 32 is 31 days after 1 January of year 1,
  // which is 1 February.
  const QDate date = QDate::fromJulianDay(QDate(1, 1, 1).toJulianDay() + dayNumber - 1);
  if (!date.isValid()) return false;
  *year = date.year();
  *month = date.month();
  *day = date.day();
  return true;
}

}  // namespace vor::rpe
