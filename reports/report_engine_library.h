// The report engine as the run-reports window reaches it: a shared library loaded by name at run
// time, its fourteen functions bound by name, and where the program looks for it.
#ifndef ORVANA_REPORTS_REPORT_ENGINE_LIBRARY_H
#define ORVANA_REPORTS_REPORT_ENGINE_LIBRARY_H

#include <cstdint>
#include <string>

namespace vor::reports {

// The engine's functions, as the engine library exports them with C linkage under these names.
// Results are non-zero for success unless said otherwise. Every text crosses as UTF-8, zero-ended.
using PEOpenEngineFn = int16_t (*)(void);
using PECloseEngineFn = void (*)(void);
// Opens a print job on the layout file at layoutPath: the job number, 0 when it fails.
using PEOpenPrintJobFn = int16_t (*)(const char* layoutPath);
using PEClosePrintJobFn = int16_t (*)(int16_t job);
using PEStartPrintJobFn = int16_t (*)(int16_t job, int16_t waitUntilDone);
using PESelectPrinterFn = int16_t (*)(int16_t job, const char* driver, const char* printer,
                                      const char* port, void* mode);
using PEOutputToPrinterFn = int16_t (*)(int16_t job, int16_t copies);
using PEOutputToWindowFn = int16_t (*)(int16_t job, const char* title, int32_t left, int32_t top,
                                       int32_t width, int32_t height, uint32_t style, void* parent);
// The number of data files the job's layout reads.
using PEGetNFilesFn = int16_t (*)(int16_t job);
// The name the layout gives data file index (from 0), as a text handle and its length.
using PEGetNthFileNameFn = int16_t (*)(int16_t job, int16_t index, intptr_t* textHandle,
                                       int16_t* textLength);
using PESetNthFileNameFn = int16_t (*)(int16_t job, int16_t index, const char* path);
using PESetFormulaFn = int16_t (*)(int16_t job, const char* name, const char* text);
// Non-zero when the engine has an error text for the job, as a text handle and its length.
using PEGetErrorTextFn = int16_t (*)(int16_t job, intptr_t* textHandle, int16_t* textLength);
// Copies a handle's text into buffer (at most bufferSize bytes with the terminating zero).
using PEGetHandleStringFn = int16_t (*)(intptr_t textHandle, char* buffer, int16_t bufferSize);

// The bound functions; all set once a library is loaded.
struct ReportEngineFunctions {
  PEOpenEngineFn openEngine = nullptr;
  PECloseEngineFn closeEngine = nullptr;
  PEOpenPrintJobFn openPrintJob = nullptr;
  PEClosePrintJobFn closePrintJob = nullptr;
  PEStartPrintJobFn startPrintJob = nullptr;
  PESelectPrinterFn selectPrinter = nullptr;
  PEOutputToPrinterFn outputToPrinter = nullptr;
  PEOutputToWindowFn outputToWindow = nullptr;
  PEGetNFilesFn getNFiles = nullptr;
  PEGetNthFileNameFn getNthFileName = nullptr;
  PESetNthFileNameFn setNthFileName = nullptr;
  PESetFormulaFn setFormula = nullptr;
  PEGetErrorTextFn getErrorText = nullptr;
  PEGetHandleStringFn getHandleString = nullptr;
};

// The engine library's file name, installed beside the program's own libraries.
inline constexpr char kEngineLibraryName[] = "libvorrpe.so";
// The setting that names another engine library (a path, or a bare name the loader searches).
inline constexpr char kReportEngineSetting[] = "ReportEngine";
// The longest setting value read for it.
inline constexpr int kReportEngineSettingSize = 1024;

// The engine library of this run: the setting "ReportEngine" when it has a value; else
// libvorrpe.so in the folder this program's reports library was loaded from, when it is there;
// else the bare name, which the loader looks for along this library's run path (in a build tree,
// the engine's build folder).
std::string ReportEnginePath();

// Whether the engine library of ReportEnginePath() can be loaded now (its functions unchecked).
// It stays mapped, as every engine library loaded by this program does.
bool ReportEngineLoadable();

// One engine library loaded for a window's lifetime; released when it goes.
class ReportEngineLibrary {
 public:
  enum class LoadResult {
    kLoaded,           // loaded and every function bound
    kNotAvailable,     // the library could not be loaded
    kMissingFunction,  // loaded, but a function is not exported (the library is released again)
  };

  ReportEngineLibrary() = default;
  ~ReportEngineLibrary();
  ReportEngineLibrary(const ReportEngineLibrary&) = delete;
  ReportEngineLibrary& operator=(const ReportEngineLibrary&) = delete;

  // Loads the library at path (dlopen semantics: a name without '/' is searched) and binds the
  // fourteen functions in the order of ReportEngineFunctions, stopping at the first one missing.
  // Anything loaded before is released first. Only kLoaded leaves a library loaded.
  [[nodiscard]] LoadResult Load(const std::string& path);
  bool loaded() const { return handle_ != nullptr; }
  // The bound functions; null unless loaded.
  const ReportEngineFunctions* functions() const { return loaded() ? &functions_ : nullptr; }
  // Why the last Load failed, for the log: the loader's message or the missing function's name.
  const std::string& failure() const { return failure_; }
  // Releases the library (nothing when none is loaded).
  void Release();

 private:
  void* handle_ = nullptr;
  ReportEngineFunctions functions_{};
  std::string failure_;
};

}  // namespace vor::reports

#endif  // ORVANA_REPORTS_REPORT_ENGINE_LIBRARY_H
