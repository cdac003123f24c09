// A stand-in report engine for the Run Reports tests: the engine's fourteen functions, each
// recording its call with its arguments, any one made to fail, and the data files and the error
// text a test gives it. Built a second time without PESetFormula, as an engine missing a function.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Holds everything in one State for the whole process: the engine functions record a call first
// and look at the failing names afterwards, so a call that is made to fail still appears in the
// log. Text leaves in two steps: PEGetNthFileName and PEGetErrorText store it and give out its
// number and length, then PEGetHandleString copies it into the caller's buffer. The controls
// change or read the same State. Names are exported unmangled, because callers look them up by
// name with dlsym.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Must not be 0, which PEOpenPrintJob returns for a failure; the tests expect this number in the
// recorded calls.
constexpr int16_t kJob = 7;

struct State {
  std::vector<std::string> calls;
  std::set<std::string> failing;
  std::vector<std::string> files{"CAT0300.DB"};
  std::string errorText;
  std::vector<std::string> handles;  // handle n is handles[n - 1]
  // Owns the characters that FakeEngineLog hands out, so they outlive that call.
  std::string log;
};

// Built at the first use, with one data file already in place, so the engine works before any
// reset.
State& state() {
  static State instance;
  return instance;
}

// Building a std::string from a null pointer is undefined, so null becomes a word that also shows
// up in the log.
std::string Text(const char* text) { return text != nullptr ? text : "null"; }

// The fold writes the parts from left to right with a comma before all but the first:
// ("PEOutputToPrinter", 7, 1) becomes "PEOutputToPrinter(7,1)".
template <typename... Parts>
void Record(const char* function, const Parts&... parts) {
  std::ostringstream line;
  line << function << '(';
  bool first = true;
  ((line << (first ? "" : ",") << parts, first = false), ...);
  line << ')';
  state().calls.push_back(line.str());
}

bool Fails(const char* function) { return state().failing.count(function) != 0; }

// Numbers start at 1, so 0 is never a valid handle. The text is copied, so a handle stays readable
// when the files change, until a reset.
intptr_t Handle(const std::string& text) {
  state().handles.push_back(text);
  return static_cast<intptr_t>(state().handles.size());
}

// Logs only whether a pointer was given, since an address would differ from run to run.
const char* Pointer(const void* pointer) { return pointer != nullptr ? "ptr" : "null"; }

}  // namespace

// ---- Controls
// ------------------------------------------------------------------------------------

FAKE_EXPORT void FakeEngineReset(void) { state() = State{}; }

FAKE_EXPORT void FakeEngineFail(const char* function) { state().failing.insert(Text(function)); }

// Replaces the list instead of adding to it; a '\n' at the very end adds no further name.
FAKE_EXPORT void FakeEngineSetFiles(const char* names) {
  state().files.clear();
  std::istringstream lines(Text(names));
  for (std::string line; std::getline(lines, line);) state().files.push_back(line);
}

FAKE_EXPORT void FakeEngineSetErrorText(const char* text) { state().errorText = Text(text); }

// The pointer holds until the next FakeEngineLog or FakeEngineReset, so the caller must copy the
// text at once.
FAKE_EXPORT const char* FakeEngineLog(void) {
  state().log.clear();
  for (const std::string& call : state().calls) state().log += call + "\n";
  return state().log.c_str();
}

// ---- The engine
// ----------------------------------------------------------------------------------

FAKE_EXPORT int16_t PEOpenEngine(void) {
  Record("PEOpenEngine");
  return Fails("PEOpenEngine") ? 0 : 1;
}

FAKE_EXPORT void PECloseEngine(void) { Record("PECloseEngine"); }

FAKE_EXPORT int16_t PEOpenPrintJob(const char* layoutPath) {
  Record("PEOpenPrintJob", Text(layoutPath));
  return Fails("PEOpenPrintJob") ? 0 : kJob;
}

// Answers 1 whatever names are set to fail.
FAKE_EXPORT int16_t PEClosePrintJob(int16_t job) {
  Record("PEClosePrintJob", job);
  return 1;
}

FAKE_EXPORT int16_t PEStartPrintJob(int16_t job, int16_t waitUntilDone) {
  Record("PEStartPrintJob", job, waitUntilDone);
  return Fails("PEStartPrintJob") ? 0 : 1;
}

FAKE_EXPORT int16_t PESelectPrinter(int16_t job, const char* driver, const char* printer,
                                    const char* port, void* mode) {
  Record("PESelectPrinter", job, Text(driver), Text(printer), Text(port), Pointer(mode));
  return Fails("PESelectPrinter") ? 0 : 1;
}

FAKE_EXPORT int16_t PEOutputToPrinter(int16_t job, int16_t copies) {
  Record("PEOutputToPrinter", job, copies);
  return Fails("PEOutputToPrinter") ? 0 : 1;
}

FAKE_EXPORT int16_t PEOutputToWindow(int16_t job, const char* title, int32_t left, int32_t top,
                                     int32_t width, int32_t height, uint32_t style, void* parent) {
  Record("PEOutputToWindow", job, Text(title), left, top, width, height, style, Pointer(parent));
  return Fails("PEOutputToWindow") ? 0 : 1;
}

FAKE_EXPORT int16_t PEGetNFiles(int16_t job) {
  Record("PEGetNFiles", job);
  return Fails("PEGetNFiles") ? 0 : static_cast<int16_t>(state().files.size());
}

FAKE_EXPORT int16_t PEGetNthFileName(int16_t job, int16_t index, intptr_t* textHandle,
                                     int16_t* textLength) {
  Record("PEGetNthFileName", job, index);
  if (Fails("PEGetNthFileName") || index < 0 ||
      static_cast<size_t>(index) >= state().files.size()) {
    return 0;
  }
  // The length counts the closing zero: "CAT0300.DB" has 10 characters and gives 11.
  const std::string& name = state().files[static_cast<size_t>(index)];
  *textHandle = Handle(name);
  *textLength = static_cast<int16_t>(name.size() + 1);
  return 1;
}

FAKE_EXPORT int16_t PESetNthFileName(int16_t job, int16_t index, const char* path) {
  Record("PESetNthFileName", job, index, Text(path));
  return Fails("PESetNthFileName") ? 0 : 1;
}

#ifndef FAKE_ENGINE_WITHOUT_SET_FORMULA
FAKE_EXPORT int16_t PESetFormula(int16_t job, const char* name, const char* text) {
  Record("PESetFormula", job, Text(name), Text(text));
  return Fails("PESetFormula") ? 0 : 1;
}
#endif

FAKE_EXPORT int16_t PEGetErrorText(int16_t job, intptr_t* textHandle, int16_t* textLength) {
  Record("PEGetErrorText", job);
  // Leaves both output arguments untouched when there is no text.
  if (state().errorText.empty()) return 0;
  *textHandle = Handle(state().errorText);
  *textLength = static_cast<int16_t>(state().errorText.size() + 1);
  return 1;
}

FAKE_EXPORT int16_t PEGetHandleString(intptr_t textHandle, char* buffer, int16_t bufferSize) {
  Record("PEGetHandleString", textHandle, bufferSize);
  if (textHandle < 1 || static_cast<size_t>(textHandle) > state().handles.size() ||
      bufferSize < 1) {
    return 0;
  }
  // Cuts a long text to fit and still answers 1: with a size of 5, "CAT0300.DB" arrives as "CAT0"
  // and its closing zero.
  std::snprintf(buffer, static_cast<size_t>(bufferSize), "%s",
                state().handles[static_cast<size_t>(textHandle) - 1].c_str());
  return 1;
}
