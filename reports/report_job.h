// One print job of the report engine: the layout opened, the output chosen, the data files named,
// the printer and the formula values set, the job started and closed. No widgets: the window asks
// the user and shows the outcome.
#ifndef ORVANA_REPORTS_REPORT_JOB_H
#define ORVANA_REPORTS_REPORT_JOB_H

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "reports/report_engine_library.h"

namespace vor::reports {

// The printer chosen for reports by printer setup; an empty name leaves the engine's own.
struct ReportPrinter {
  std::string name;    // up to 79 characters
  std::string driver;  // up to 12
  std::string port;    // up to 5
};

// What one run hands the engine. Texts are UTF-8.
struct ReportJobRequest {
  std::string layoutPath;  // the report folder, the definition's file name and ".RPT"
  bool toWindow = true;    // the preview window, else the printer with one copy
  std::string title;       // the preview window's title: the report's name
  std::string fileDir;     // the data folder, ending in '/'
  ReportPrinter printer;
  // The formula values to set, in the order they are set: name ("STARTDATE") and text.
  std::vector<std::pair<std::string, std::string>> formulas;
};

// How a job ended.
struct ReportJobResult {
  // 0 when the report ran; else the text of the step that failed: 9428 open job, 9429 output,
  // 9430 file path, 9424 unknown data file, 9431 printer, 9432 formula, 9433 start.
  int failureText = 0;
  // After a failure past the job's opening: the engine's error text, empty when it has none.
  std::string engineError;
  bool ok() const { return failureText == 0; }
};

// The real data file a layout's file name stands for: the first of "CAT0300.DB", "VEN0300.DB",
// "BNK0300.DB", "INV0300.DB", "HST0300.DB", "FRM0300.DB", "SEC0300.DB", "RPT0300.DB" found in
// the name (compared in capitals) gives that file's name, "CAT0300.DAT" ...; nullopt for a name
// with none of them.
std::optional<std::string> DataFileOfLayoutName(const std::string& layoutName);

// Runs one job on an engine that is open: PEOpenPrintJob; PEOutputToWindow (title, default
// placement, style 0, no parent) or PEOutputToPrinter (1 copy); PEGetNFiles (at least 1); for
// each file its name (PEGetNthFileName, PEGetHandleString into 99 bytes) and PESetNthFileName
// with fileDir and the real data file; PESelectPrinter when a printer name is given; PESetFormula
// for each formula; PEStartPrintJob (waiting until done); PEClosePrintJob. The first failure
// stops the job: after the open, the engine's error text is fetched (PEGetErrorText,
// PEGetHandleString into 100 bytes) and the job closed.
[[nodiscard]] ReportJobResult RunReportJob(const ReportEngineFunctions& engine,
                                           const ReportJobRequest& request);

}  // namespace vor::reports

#endif  // ORVANA_REPORTS_REPORT_JOB_H
