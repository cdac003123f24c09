// report_bench.cpp: the time and the peak memory of the check register report (the standard
// layout chkreg.json) of one account over one year among 1,000,000 history items of 20 accounts
// over ten years, run through the report engine's C functions to a PDF, as the Run Reports window
// runs it.
//
// The history is written through the store (bench/register_data_set.h) with the 20 bank
// accounts, and the store is closed again: the engine reads the data files on its own. The year
// is one in the middle of the history, so the running balance is taken back over five years of
// the account's items. Each run opens the job, names the data files, sets BANKNO, STARTDATE and
// ENDDATE and prints to a PDF (VOR_REPORT_PDF); the time is that of the whole job, the peak memory
// the process's high-water mark (VmHWM, reset before each run) against its size before the run.
// Goal: under 2 s. A last run writes the rows as CSV too, and the bench fails when they are not
// the account's items of the year or its last balance is not the one the records give.
//
//   report_bench            1,000,000 items
//   report_bench --small    100,000 items (a smoke run)
#include <sys/resource.h>

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "register_data_set.h"
#include "reportengine/report_engine.h"
#include "voriobt.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRepeats = 3;
constexpr int16_t kAccount = 1;
constexpr int16_t kYear = 2005;  // the history runs from 1 January 2000 to early 2010
constexpr double kGoalSeconds = 2.0;
constexpr double kOpeningBalance = 1000000.0;
constexpr char kLayout[] = VOR_LAYOUT_DIR "/chkreg.json";
constexpr int kErrorTextSize = 256;

int g_storeBoxes = 0;

int16_t CountStoreBox(int16_t kind, const char* caption, const char* text) {
  if (kind == 1) return 1;  // "OK to create new file?"
  if (++g_storeBoxes <= 5) std::printf("STORE BOX: %s | %s\n", caption, text);
  return 1;
}

int64_t Cents(double amount) { return std::llround(amount * 100.0); }

DayNumber Day(int16_t year, int16_t month, int16_t day) {
  DayNumber number = 0;
  return DATEENCODE(month, day, year, &number) == 0 ? number : 0;
}

// A line of /proc/self/status in kB ("VmHWM", "VmRSS"), or -1.
long StatusKb(const char* name) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(name) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
  }
  return -1;
}

// Resets the high-water mark of the resident set to its present size; false when the kernel
// does not allow it (the peak is then the process's since it started).
bool ResetPeak() {
  std::ofstream refs("/proc/self/clear_refs");
  refs << "5";
  refs.close();
  return static_cast<bool>(refs);
}

// What the records give for the report: the account's items of the year and the balance after
// the last of them (the account's balance taken back over every later item).
struct Expected {
  int64_t rows = 0;
  int64_t lastBalanceCents = 0;
};

Expected ExpectedReport(int64_t total, DayNumber start, DayNumber end) {
  Expected expected;
  int64_t later = 0;
  for (int64_t i = 0; i < total; ++i) {
    const HistoryRecord item = registerdata::HistoryItem(i, total, false);
    if (item.bankId != kAccount || item.itemDate < start) continue;
    if (item.itemDate <= end) {
      ++expected.rows;
    } else {
      later += item.itemType == 9 ? Cents(item.amount) : -Cents(item.amount);
    }
  }
  expected.lastBalanceCents = Cents(kOpeningBalance) - later;
  return expected;
}

bool WriteBanks() {
  bool ok = LOCKBNKTBL() == 0;
  for (int16_t id = 1; ok && id <= registerdata::kAccounts; ++id) {
    BankRecord bank{};
    bank.bankId = id;
    std::snprintf(bank.description, sizeof bank.description, "Account %d", id);
    bank.accountType = 1;
    bank.balance = kOpeningBalance;
    ok = WRITEBNK(&bank) == 0;
  }
  return UNLOCKBNKTBL() == 0 && ok;
}

std::string ErrorText(int16_t job) {
  intptr_t handle = 0;
  int16_t length = 0;
  char text[kErrorTextSize] = "";
  if (PEGetErrorText(job, &handle, &length) == 0) return "(no error text)";
  (void)PEGetHandleString(handle, text, sizeof text);
  return text;
}

// One job of the report to the PDF; the empty text on success, else the engine's error text.
std::string RunReport(const std::string& dataDir, const char* start, const char* end) {
  const int16_t job = PEOpenPrintJob(kLayout);
  if (job == 0) return ErrorText(0);
  bool ok = PEOutputToPrinter(job, 1) != 0;
  for (int16_t n = 0; ok && n < PEGetNFiles(job); ++n) {
    intptr_t handle = 0;
    int16_t length = 0;
    char name[64] = "";
    ok = PEGetNthFileName(job, n, &handle, &length) != 0 &&
         PEGetHandleString(handle, name, sizeof name) != 0;
    // The layout names "HST0300.DB"; the data file is "HST0300.DAT".
    std::string file = name;
    file = file.substr(0, file.rfind('.')) + ".DAT";
    ok = ok && PESetNthFileName(job, n, (dataDir + "/" + file).c_str()) != 0;
  }
  const std::string bank = std::to_string(kAccount);
  ok = ok && PESetFormula(job, "BANKNO", bank.c_str()) != 0 &&
       PESetFormula(job, "STARTDATE", start) != 0 && PESetFormula(job, "ENDDATE", end) != 0 &&
       PEStartPrintJob(job, 1) != 0;
  const std::string error = ok ? std::string() : ErrorText(job);
  (void)PEClosePrintJob(job);
  return error;
}

// Checks the CSV rows against the records: the number of item rows and the last balance.
bool CsvAgrees(const QString& path, const Expected& expected) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QStringList lines =
      QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  int64_t rows = 0;
  QString lastBalance;
  for (qsizetype n = 1; n < lines.size(); ++n) {  // the headings first
    const QStringList cells = lines[n].split(QLatin1Char(','));
    if (cells.front() == QLatin1String("Totals")) continue;
    ++rows;
    lastBalance = cells.back();
  }
  const bool agrees =
      rows == expected.rows && Cents(lastBalance.toDouble()) == expected.lastBalanceCents;
  if (!agrees) {
    std::printf("FAILED: %lld rows ending at balance %s; the records give %lld ending at %.2f\n",
                static_cast<long long>(rows), lastBalance.toUtf8().constData(),
                static_cast<long long>(expected.rows),
                static_cast<double>(expected.lastBalanceCents) / 100.0);
  }
  return agrees;
}

double Seconds(Clock::time_point begin) {
  return std::chrono::duration<double>(Clock::now() - begin).count();
}

}  // namespace

int main(int argc, char** argv) {
  const bool small = argc > 1 && std::strcmp(argv[1], "--small") == 0;
  const int64_t total = small ? 100000 : 1000000;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  IOSETMESSAGEHOOK(CountStoreBox);
  benchsupport::TemporaryDirectory directory("report_bench");
  if (directory.path().empty() || !benchsupport::WriteStoreSettings(directory.path()) ||
      IOINIT() != 0 || OPENHST() != 0 || OPENBNK() != 0) {
    std::printf("FAILED: no data directory\n");
    return 1;
  }
  Clock::time_point begin = Clock::now();
  bool ok =
      registerdata::WriteHistory(0, total, total, [](int64_t) { return false; }) && WriteBanks();
  const double built = Seconds(begin);
  // The engine reads the files on its own connections while the store is not running.
  (void)CLOSEHST();
  (void)CLOSEBNK();
  IODEINIT();
  if (!ok || g_storeBoxes != 0) {
    std::printf("FAILED: the history could not be written\n");
    return 1;
  }
  const std::string dataDir = directory.path().native();
  const std::string pdf = dataDir + "/chkreg.pdf";
  const std::string csv = dataDir + "/chkreg.csv";
  qputenv("VOR_REPORT_PDF", QByteArray::fromStdString(pdf));
  const std::string start = "Date(" + std::to_string(kYear) + ",1,1)";
  const std::string end = "Date(" + std::to_string(kYear) + ",12,31)";
  const Expected expected = ExpectedReport(total, Day(kYear, 1, 1), Day(kYear, 12, 31));
  std::printf("history of %lld items built in %.1f s; account %d in %d: %lld items\n",
              static_cast<long long>(total), built, kAccount, kYear,
              static_cast<long long>(expected.rows));
  ok = PEOpenEngine() != 0;
  std::printf("%-6s %10s %14s %14s %14s\n", "run", "time s", "RSS before MB", "peak MB",
              "peak - before");
  double best = 0;
  for (int run = 1; ok && run <= kRepeats; ++run) {
    const bool reset = ResetPeak();
    const long before = StatusKb("VmRSS");
    begin = Clock::now();
    const std::string error = RunReport(dataDir, start.c_str(), end.c_str());
    const double seconds = Seconds(begin);
    long peak = StatusKb("VmHWM");
    if (!reset || peak < 0) {
      rusage usage{};
      getrusage(RUSAGE_SELF, &usage);
      peak = usage.ru_maxrss;
    }
    if (!error.empty()) {
      std::printf("FAILED: %s\n", error.c_str());
      ok = false;
      break;
    }
    if (run == 1 || seconds < best) best = seconds;
    std::printf("%-6d %10.3f %14.1f %14.1f %14.1f%s\n", run, seconds, before / 1024.0,
                peak / 1024.0, (peak - before) / 1024.0, reset ? "" : "  (peak since start)");
  }
  if (ok) {
    std::printf("best %.3f s (goal under %.0f s): %s; PDF of %lld bytes\n", best, kGoalSeconds,
                best < kGoalSeconds ? "PASS" : "FAIL",
                static_cast<long long>(QFile(QString::fromStdString(pdf)).size()));
    qputenv("VOR_REPORT_CSV", QByteArray::fromStdString(csv));
    const std::string error = RunReport(dataDir, start.c_str(), end.c_str());
    if (!error.empty()) std::printf("FAILED: %s\n", error.c_str());
    ok = error.empty() && CsvAgrees(QString::fromStdString(csv), expected);
  }
  PECloseEngine();
  return ok ? 0 : 1;
}
