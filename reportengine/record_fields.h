// record_fields.h: the data files a layout may read and the named fields of their records.
#ifndef ORVANA_REPORTENGINE_RECORD_FIELDS_H
#define ORVANA_REPORTENGINE_RECORD_FIELDS_H

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vor::rpe {

// The seven data files a report may read. The security file is sealed and never reported.
enum class DataFile { kCategory, kCompany, kBank, kInvoice, kHistory, kCheckForm, kReport };

enum class FieldType { kText, kInteger, kAmount, kDate };

struct FieldInfo {
  const char* name;  // the record struct's member name
  FieldType type;
  size_t offset;  // within the record (a split field: within the split slot)
  size_t size;    // bytes (a text: its whole field, terminator included)
};

// The data file whose name the layout gives ("HST0300.DB", any case, any folder before it):
// the first of the program's eight names found in it. nullopt for none and for the security file.
std::optional<DataFile> DataFileOfName(const QString& name);

// The record length of the file's records.
size_t RecordLength(DataFile file);

// The field of that name in the file's records, or, with splits set (the invoice and history
// files read one row per used category split), also "splitCategory" and "splitAmount".
// nullopt for any other name.
std::optional<FieldInfo> FindField(DataFile file, const QString& name, bool splits);

// Every named field of the file's records (the split fields not among them), in record order.
std::vector<FieldInfo> RecordFields(DataFile file);

// Where the four category splits sit in an invoice or history record; 0 for the other files.
size_t SplitsOffset(DataFile file);
inline constexpr int kSplitSlots = 4;
inline constexpr size_t kSplitSize = 39;

// Day numbers (1 January of year 1 is day 1) and calendar dates.
int32_t DayNumberOf(int year, int month, int day);  // 0 for a date that does not exist
bool DateOfDayNumber(int32_t dayNumber, int* year, int* month, int* day);

}  // namespace vor::rpe

#endif  // ORVANA_REPORTENGINE_RECORD_FIELDS_H
