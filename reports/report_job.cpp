// The report engine's print job, call by call.
#include "reports/report_job.h"

#include <algorithm>
#include <vector>

#include "reports/run_reports_ids.h"

namespace vor::reports {
namespace {

using namespace vor::runreports;

// The names layouts give the data files, and the files they stand for. The layouts keep the
// names they were made with; the data files of this program end in ".DAT".
struct DataFileName {
  // Kept in capitals: DataFileOfLayoutName raises the layout's name to capitals before it
  // searches, so an entry with a small letter would not be found.
  const char* layoutText;
  const char* fileName;
};
constexpr DataFileName kDataFiles[] = {
    {"CAT0300.DB", "CAT0300.DAT"}, {"VEN0300.DB", "VEN0300.DAT"}, {"BNK0300.DB", "BNK0300.DAT"},
    {"INV0300.DB", "INV0300.DAT"}, {"HST0300.DB", "HST0300.DAT"}, {"FRM0300.DB", "FRM0300.DAT"},
    {"SEC0300.DB", "SEC0300.DAT"}, {"RPT0300.DB", "RPT0300.DAT"},
};

// A handle's text, cut at bufferSize - 1 bytes and at its first zero.
std::string HandleText(const ReportEngineFunctions& engine, intptr_t handle, int16_t bufferSize) {
  // The buffer has one byte more than the engine is told of and starts out zeroed, so a call that
  // writes nothing gives an empty text. bufferSize must be at least 1 for the closing zero below.
  std::vector<char> buffer(static_cast<size_t>(bufferSize) + 1, '\0');
  (void)engine.getHandleString(handle, buffer.data(), bufferSize);
  buffer[static_cast<size_t>(bufferSize) - 1] = '\0';
  return std::string(buffer.data());
}

class Job {
 public:
  // Keeps references only, so the function table and the request must outlive the job;
  // RunReportJob uses a temporary that ends with the call.
  Job(const ReportEngineFunctions& engine, const ReportJobRequest& request)
      : engine_(engine), request_(request) {}

  ReportJobResult Run() {
    job_ = engine_.openPrintJob(request_.layoutPath.c_str());
    // Without a job number there is nothing to close or to ask an error text for, so this exit
    // does not go through Fail.
    if (job_ == 0) return {.failureText = kTextOpenJobError, .engineError = {}};
    if (!Output()) return Fail(kTextOutputError);
    const int16_t files = engine_.getNFiles(job_);
    if (files < 1) return Fail(kTextFilePathError);
    for (int16_t index = 0; index < files; ++index) {
      if (const int failure = NameDataFile(index); failure != 0) return Fail(failure);
    }
    if (!request_.printer.name.empty() &&
        engine_.selectPrinter(job_, request_.printer.driver.c_str(), request_.printer.name.c_str(),
                              request_.printer.port.c_str(), nullptr) == 0) {
      return Fail(kTextPrinterError);
    }
    for (const auto& [name, text] : request_.formulas) {
      if (engine_.setFormula(job_, name.c_str(), text.c_str()) == 0) {
        return Fail(kTextFormulaError);
      }
    }
    // Output, file names, printer and formulas must all be set by now, since this call runs the
    // report.
    if (engine_.startPrintJob(job_, kWaitUntilDone) == 0) return Fail(kTextStartJobError);
    (void)engine_.closePrintJob(job_);
    return {};
  }

 private:
  bool Output() {
    if (request_.toWindow) {
      return engine_.outputToWindow(job_, request_.title.c_str(), kDefaultPlacement,
                                    kDefaultPlacement, kDefaultPlacement, kDefaultPlacement,
                                    kPreviewStyle, nullptr) != 0;
    }
    return engine_.outputToPrinter(job_, kPrinterCopies) != 0;
  }

  // Points data file index at the real file; 0, or the text of the failure.
  int NameDataFile(int16_t index) {
    intptr_t handle = 0;
    int16_t length = 0;
    if (engine_.getNthFileName(job_, index, &handle, &length) == 0) return kTextFilePathError;
    const std::optional<std::string> file =
        DataFileOfLayoutName(HandleText(engine_, handle, kFileNameBufferSize));
    if (!file) return kTextUnknownFile;
    // Plain joining relies on the '/' at the end of fileDir: "/data/" and "INV0300.DAT" give
    // "/data/INV0300.DAT".
    const std::string path = request_.fileDir + *file;
    if (engine_.setNthFileName(job_, index, path.c_str()) == 0) return kTextFilePathError;
    return 0;
  }

  // Ends a job that was opened. The error text is asked for before the close, because the request
  // for it needs the job's number.
  ReportJobResult Fail(int failureText) {
    ReportJobResult result{.failureText = failureText, .engineError = {}};
    intptr_t handle = 0;
    int16_t length = 0;
    if (engine_.getErrorText(job_, &handle, &length) != 0) {
      result.engineError = HandleText(engine_, handle, kErrorTextBufferSize);
    }
    (void)engine_.closePrintJob(job_);
    return result;
  }

  const ReportEngineFunctions& engine_;
  const ReportJobRequest& request_;
  int16_t job_ = 0;
};

}  // namespace

// The match may sit anywhere in the name, so a folder in front does not matter: "/old/ven0300.db"
// becomes "/OLD/VEN0300.DB", the second entry is found in it and the result is "VEN0300.DAT".
std::optional<std::string> DataFileOfLayoutName(const std::string& layoutName) {
  std::string upper = layoutName;
  // Only a to z change, whatever the locale; the bytes of a multi-byte UTF-8 character pass
  // through as they are.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  });
  for (const DataFileName& file : kDataFiles) {
    if (upper.find(file.layoutText) != std::string::npos) return std::string(file.fileName);
  }
  return std::nullopt;
}

ReportJobResult RunReportJob(const ReportEngineFunctions& engine, const ReportJobRequest& request) {
  return Job(engine, request).Run();
}

}  // namespace vor::reports
