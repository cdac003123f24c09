// print_jobs.h: the C++ side of the print utility's jobs, for the program and the tests: where
// the settings and the output live, and a job that writes its PDF to a device of the caller's.
#pragma once

#include <QString>

#include "printutil/vorutil.h"

class QIODevice;

namespace vor::printutil {

// The settings keys read from section "Orvana".
inline constexpr char kSettingsSection[] = "Orvana";
inline constexpr char kCheckDirKey[] = "CheckDir";
inline constexpr char kCheckCsvKey[] = "CheckCsv";
inline constexpr char kFileDirKey[] = "FileDir";
inline constexpr char kDefaultCheckFolder[] = "checks";
inline constexpr char kDefaultCsvName[] = "checks.csv";
// The CSV file's first line.
inline constexpr char kCsvHeader[] =
    "CheckNumber,Date,Amount,Payee,Address1,Address2,City,State,Zip,AccountNumber,Memo";

// Makes path the settings file the utility reads (default: "VOR0300.INI" of the current
// directory, which an empty path goes back to). The program sets the file it uses itself.
void SetSettingsFile(const QString& path);

// The check-output directory the settings name now (absolute or relative to the current
// directory), without a trailing separator.
[[nodiscard]] QString CheckOutputDirectory();
// The CSV file the settings name now.
[[nodiscard]] QString CheckCsvPath();

// Opens a check job for form whose PDF is written to device (kept open by the caller, which keeps
// it alive until CLOSECHECKS). Otherwise as OPENCHECKS: a handle, or 0 when the form does not fit
// or device is NULL or not writable. Lets the tests give the job a device that fails.
[[nodiscard]] int16_t OpenChecksToDevice(const CheckFormRecord& form, QIODevice* device,
                                         int32_t* value1, int32_t* value2);

}  // namespace vor::printutil
