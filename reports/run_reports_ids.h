// Control, command and text numbers of the Run Reports window (dialog 4100).
#ifndef ORVANA_REPORTS_RUN_REPORTS_IDS_H
#define ORVANA_REPORTS_RUN_REPORTS_IDS_H

#include <cstdint>

namespace vor::runreports {

// Controls.
inline constexpr int kReportNameId = 4101;     // pick list of the reports the user may run
inline constexpr int kDescriptionId = 4102;    // the picked report's description
inline constexpr int kOutputWindowId = 4103;   // preview window; checked when the window opens
inline constexpr int kOutputPrinterId = 4104;  // printer

// Commands of the window's menus (the record commands are the shared ones).
inline constexpr int kPrinterSetupCommand = 57606;

// The input box's and the list box's prompts and the date errors.
inline constexpr int kTextStartDatePrompt = 9415;   // "Enter starting date for report"
inline constexpr int kTextEndDatePrompt = 9416;     // "Enter ending date fo report"
inline constexpr int kTextStartDateInvalid = 9367;  // "Starting date is not a valid date"
inline constexpr int kTextEndDateInvalid = 9417;    // "Ending date is not a valid date"
inline constexpr int kTextCategoryPrompt = 9418;    // "Select category for report"
inline constexpr int kTextCompanyPrompt = 9419;     // "Select company for report"
inline constexpr int kTextBankPrompt = 9420;        // "Select bank account for report"

// The questions on the report's needs.
inline constexpr int kTextNeedsLandscape = 9421;  // "Report requires printer landscape mode"
inline constexpr int kTextNeedsSummarize = 9422;  // "Report requires category summarization"

// The engine's failures (general errors).
inline constexpr int kTextReportNotRun = 9413;        // "Report was not run, due to previous error"
inline constexpr int kTextEngineNotAvailable = 9423;  // "Report engine not available"
inline constexpr int kTextUnknownFile = 9424;         // "Unknown file in report"
inline constexpr int kTextGetFunctionError = 9425;    // "Report engine get function error"
inline constexpr int kTextEngineOpenError = 9426;     // "Report engine open error"
inline constexpr int kTextOpenJobError = 9428;        // "Report engine open job error"
inline constexpr int kTextOutputError = 9429;         // "Report engine error selecting output"
inline constexpr int kTextFilePathError = 9430;       // "Report engine error setting file path"
inline constexpr int kTextPrinterError = 9431;        // "Report engine error selecting printer"
inline constexpr int kTextFormulaError = 9432;        // "Report engine set formula error"
inline constexpr int kTextStartJobError = 9433;       // "Report engine start job error"

// The record messages the window shares with report definition.
inline constexpr int kTextNothingSelected = 9443;  // "A report name must be selected prior ..."
inline constexpr int kTextEmptyList = 9450;        // "There are no report records to select"
inline constexpr int kTextNoPrevious = 9451;
inline constexpr int kTextNoNext = 9452;

// Our own texts: labels, group titles, menus.
inline constexpr int kTextReportNameLabel = 64201;     // "Report &Name"
inline constexpr int kTextDescriptionLabel = 64202;    // "&Description"
inline constexpr int kTextOutputWindowLabel = 64203;   // "Output to &Window"
inline constexpr int kTextOutputPrinterLabel = 64204;  // "Output to &Printer"
inline constexpr int kTextSelectGroup = 64250;         // "Select Report"
inline constexpr int kTextOptionsGroup = 64251;        // "Report Options"
inline constexpr int kTextReportMenu = 64260;          // "&Report"
inline constexpr int kTextPrinterSetupMenu = 64261;    // "&Printer Setup..."
// A definition whose layout file name would lead out of the report folder.
inline constexpr int kTextLayoutNameInvalid = 64230;

// The engine's defaults: window placement left to the system, a plain window style.
inline constexpr int32_t kDefaultPlacement = 0x8000;
inline constexpr uint32_t kPreviewStyle = 0;
inline constexpr int16_t kPrinterCopies = 1;
inline constexpr int16_t kWaitUntilDone = 1;

// Buffer sizes of the texts the engine hands back, the terminating zero included.
inline constexpr int16_t kFileNameBufferSize = 99;
inline constexpr int16_t kErrorTextBufferSize = 100;

// The widths of the printer chosen for reports, the terminating zero included.
inline constexpr int kPrinterNameSize = 80;
inline constexpr int kPrinterDriverSize = 13;
inline constexpr int kPrinterPortSize = 6;

// The most characters a typed date takes (the input box's maximum length, with the terminator).
inline constexpr int kDateLength = 11;
// How far back the proposed starting date lies.
inline constexpr int kStartDateDaysBack = 60;
// The most characters of the directory settings (as the store reads FileDir).
inline constexpr int kDirectorySettingSize = 80;

}  // namespace vor::runreports

#endif  // ORVANA_REPORTS_RUN_REPORTS_IDS_H
