// The fake report engine's controls, as a test reaches them: it loads the same library the window
// loads (one copy in the process) and binds the controls by name.
#pragma once

#include <dlfcn.h>

#include <QString>
#include <QStringList>

extern "C" {
// Forgets the calls and the failures; the layout reads one data file, "C:\DATA\CAT0300.DB", and the
// engine has no error text. Every job number handed out is 7.
using FakeEngineResetFn = void (*)(void);
// The named function fails from now on (0; PEGetNFiles: no files; PEOpenPrintJob: job 0).
using FakeEngineFailFn = void (*)(const char* function);
// The names of the data files the layout reads, separated by '\n'; an empty text: none.
using FakeEngineSetFilesFn = void (*)(const char* names);
// The text PEGetErrorText hands back; empty: the engine has none.
using FakeEngineSetErrorTextFn = void (*)(const char* text);
// Every call since the reset, one line each: "PEOpenPrintJob(/data/BUDGET.RPT)".
using FakeEngineLogFn = const char* (*)(void);
}

class FakeEngine {
 public:
  explicit FakeEngine(const char* path) : handle_(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr) return;
    reset_ = reinterpret_cast<FakeEngineResetFn>(dlsym(handle_, "FakeEngineReset"));
    fail_ = reinterpret_cast<FakeEngineFailFn>(dlsym(handle_, "FakeEngineFail"));
    setFiles_ = reinterpret_cast<FakeEngineSetFilesFn>(dlsym(handle_, "FakeEngineSetFiles"));
    setErrorText_ =
        reinterpret_cast<FakeEngineSetErrorTextFn>(dlsym(handle_, "FakeEngineSetErrorText"));
    log_ = reinterpret_cast<FakeEngineLogFn>(dlsym(handle_, "FakeEngineLog"));
  }
  ~FakeEngine() {
    if (handle_ != nullptr) dlclose(handle_);
  }
  FakeEngine(const FakeEngine&) = delete;
  FakeEngine& operator=(const FakeEngine&) = delete;

  bool ok() const { return reset_ && fail_ && setFiles_ && setErrorText_ && log_; }
  void Reset() const { reset_(); }
  void Fail(const char* function) const { fail_(function); }
  void SetFiles(const QStringList& names) const {
    setFiles_(names.join(QLatin1Char('\n')).toUtf8().constData());
  }
  void SetErrorText(const QString& text) const { setErrorText_(text.toUtf8().constData()); }
  QStringList Calls() const {
    return QString::fromUtf8(log_()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }

 private:
  void* handle_;
  FakeEngineResetFn reset_ = nullptr;
  FakeEngineFailFn fail_ = nullptr;
  FakeEngineSetFilesFn setFiles_ = nullptr;
  FakeEngineSetErrorTextFn setErrorText_ = nullptr;
  FakeEngineLogFn log_ = nullptr;
};
