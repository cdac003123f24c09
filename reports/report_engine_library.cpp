// Loading the report engine library and binding its functions.
#include "reports/report_engine_library.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "shell/settings.h"

namespace vor::reports {
namespace {

// An engine library is never unmapped: a preview window it made may outlive the window that
// loaded it, and its code must stay while that window lives.
constexpr int kOpenFlags = RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE;

// The folder this library was loaded from, empty when the loader cannot say.
std::filesystem::path OwnFolder() {
  Dl_info info{};
  // dladdr finds the library that contains a given address, so the function passed must be one
  // defined in this library.
  if (dladdr(reinterpret_cast<const void*>(&ReportEnginePath), &info) == 0 ||
      info.dli_fname == nullptr) {
    return {};
  }
  std::error_code error;
  // Resolves symbolic links, so the folder is the one of the real file. The error_code form
  // reports failure without throwing, and the caller then gets an empty path.
  const std::filesystem::path self = std::filesystem::canonical(info.dli_fname, error);
  return error ? std::filesystem::path() : self.parent_path();
}

std::string LoaderMessage() {
  // dlerror clears its message when read, so it has to be called once and directly after the
  // failing call. It may return null, from which a std::string cannot be built.
  const char* message = dlerror();
  return message != nullptr ? message : "unknown loader failure";
}

// Binds one function by name into slot; false (and failure names it) when it is missing.
template <typename Function>
bool Bind(void* handle, const char* name, Function* slot, std::string* failure) {
  // Drops any older message, so that a later dlerror cannot report an earlier failure.
  dlerror();
  void* symbol = dlsym(handle, name);
  if (symbol == nullptr) {
    *failure = name;
    return false;
  }
  *slot = reinterpret_cast<Function>(symbol);
  return true;
}

}  // namespace

// Tries three places in order: the setting, the folder of this library, and last the bare library
// name, which leaves the lookup to dlopen. A path from the setting is returned without checking
// that it exists; a wrong one shows up when the library is opened.
std::string ReportEnginePath() {
  const QString setting = ReadSettingText(kReportEngineSetting, kReportEngineSettingSize).trimmed();
  if (!setting.isEmpty()) return setting.toStdString();
  const std::filesystem::path folder = OwnFolder();
  if (!folder.empty()) {
    const std::filesystem::path beside = folder / kEngineLibraryName;
    std::error_code error;
    if (std::filesystem::is_regular_file(beside, error)) return beside.string();
  }
  return kEngineLibraryName;
}

// Tests only that the library opens, not that its functions are there, so Load can still return
// kMissingFunction afterwards. Because of RTLD_NODELETE the engine stays mapped after the dlclose.
bool ReportEngineLoadable() {
  void* handle = dlopen(ReportEnginePath().c_str(), kOpenFlags);
  if (handle == nullptr) return false;
  dlclose(handle);
  return true;
}

ReportEngineLibrary::~ReportEngineLibrary() { Release(); }

// May be called repeatedly, as both Load and the destructor do: the null handle stops a second
// dlclose. The function pointers are cleared with it, so none outlasts the handle it came from.
void ReportEngineLibrary::Release() {
  if (handle_ != nullptr) dlclose(handle_);
  handle_ = nullptr;
  functions_ = {};
}

ReportEngineLibrary::LoadResult ReportEngineLibrary::Load(const std::string& path) {
  // The previous engine is let go before the new one is tried, so a failed load leaves the object
  // with no engine rather than the old one.
  Release();
  failure_.clear();
  void* handle = dlopen(path.c_str(), kOpenFlags);
  if (handle == nullptr) {
    failure_ = LoaderMessage();
    return LoadResult::kNotAvailable;
  }
  // Binds into a local copy, so functions_ never holds a partly filled set. The chain stops at the
  // first missing function, and failure_ then holds that name.
  ReportEngineFunctions bound;
  const bool all = Bind(handle, "PEOpenEngine", &bound.openEngine, &failure_) &&
                   Bind(handle, "PECloseEngine", &bound.closeEngine, &failure_) &&
                   Bind(handle, "PEOpenPrintJob", &bound.openPrintJob, &failure_) &&
                   Bind(handle, "PEClosePrintJob", &bound.closePrintJob, &failure_) &&
                   Bind(handle, "PEStartPrintJob", &bound.startPrintJob, &failure_) &&
                   Bind(handle, "PESelectPrinter", &bound.selectPrinter, &failure_) &&
                   Bind(handle, "PEOutputToPrinter", &bound.outputToPrinter, &failure_) &&
                   Bind(handle, "PEOutputToWindow", &bound.outputToWindow, &failure_) &&
                   Bind(handle, "PEGetNFiles", &bound.getNFiles, &failure_) &&
                   Bind(handle, "PEGetNthFileName", &bound.getNthFileName, &failure_) &&
                   Bind(handle, "PESetNthFileName", &bound.setNthFileName, &failure_) &&
                   Bind(handle, "PESetFormula", &bound.setFormula, &failure_) &&
                   Bind(handle, "PEGetErrorText", &bound.getErrorText, &failure_) &&
                   Bind(handle, "PEGetHandleString", &bound.getHandleString, &failure_);
  if (!all) {
    // handle_ has not been set yet, so Release would not close this handle; it must be closed
    // here.
    dlclose(handle);
    return LoadResult::kMissingFunction;
  }
  handle_ = handle;
  functions_ = bound;
  return LoadResult::kLoaded;
}

}  // namespace vor::reports
