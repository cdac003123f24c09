// record_window_bench.cpp: times the opening of every record window over large master files.
//
// Opening a record window fills its selector with every key of its file, selects the current
// record and loads it; it should take under 30 ms at 10,000 records (goal open <= 30 ms). The data
// set: 10,000 categories, companies, report definitions and users, and the 99 bank accounts the
// ids allow, in a temporary directory with its own VOR0300.INI (store defaults), under Qt's
// offscreen platform. Each figure is the best of three openings, from the constructor until the
// window is shown, set against one walk of the window's file through the store.
//
//   record_window_bench           the data set above
//   record_window_bench --small   ten times fewer records (a smoke run)
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

#include "window_bench_support.h"
#include "bench_support.h"
#include "masters/bank_account_information.h"
#include "masters/bank_account_statistics.h"
#include "masters/category_information.h"
#include "masters/category_statistics.h"
#include "masters/company_information.h"
#include "masters/company_special_options.h"
#include "masters/company_statistics.h"
#include "masters/report_definition.h"
#include "masters/user_security.h"
#include "shell/document.h"
#include "shell/presenter.h"
#include "voriobt.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRepeats = 3;  // each figure is the best of this many openings
constexpr int kRecords = 10000;
constexpr int kBankAccounts = 99;
constexpr double kGoalMilliseconds = 30.0;




// Names that do not come in the store's byte order everywhere (mixed case), so that a selector
// sorted by the collation has real work to do.
void NameOf(int i, char* name, size_t size) {
  static constexpr const char* kWords[] = {"alpha", "Bravo", "charlie", "Delta", "echo", "Foxtrot"};
  std::snprintf(name, size, "%s %05d", kWords[i % 6], i);
}

bool LoadDataSet(int records) {
  if (LOCKCATTBL() != 0) return false;
  bool ok = true;
  for (int i = 0; ok && i < records; ++i) {
    CategoryRecord category{};
    NameOf(i, category.name, sizeof category.name);
    std::snprintf(category.description, sizeof category.description, "Budget line %d", i);
    category.categoryType = 2;
    category.changeCount = 1;
    ok = WRITECAT(&category) == 0;
    CompanyRecord company{};
    NameOf(i, company.name, sizeof company.name);
    company.usuallyDueDay = 1;
    company.changeCount = 1;
    ok = ok && WRITEVEN(&company) == 0;
    ReportRecord report{};
    NameOf(i, report.name, sizeof report.name);
    std::snprintf(report.fileName, sizeof report.fileName, "R%d.RPT", i % 100);
    report.changeCount = 1;
    ok = ok && WRITERPT(&report) == 0;
    SecurityRecord user{};
    NameOf(i, user.name, sizeof user.name);
    user.canAccess[0] = 1;
    user.changeCount = 1;
    ok = ok && WRITESEC(&user) == 0;
  }
  for (int i = 1; ok && i <= kBankAccounts; ++i) {
    BankRecord bank{};
    bank.bankId = static_cast<int16_t>(i);
    std::snprintf(bank.description, sizeof bank.description, "Account %d", i);
    bank.accountType = 1;
    bank.changeCount = 1;
    ok = WRITEBNK(&bank) == 0;
  }
  return UNLOCKCATTBL() == 0 && ok;
}

template <typename Record>
double WalkMilliseconds(int16_t (*start)(Record*, int16_t, int16_t),
                        int16_t (*next)(Record*, int16_t, int16_t)) {
  double best = 0;
  for (int i = 0; i < kRepeats; ++i) {
    const Clock::time_point begin = Clock::now();
    Record record{};
    int count = 0;
    for (int16_t result = start(&record, 0, 1); result == 0; result = next(&record, 0, 1)) ++count;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    if (i == 0 || ms < best) best = ms;
    (void)count;
  }
  return best;
}

struct Window {
  const char* name;
  int records;
  std::function<QWidget*(CVorDoc&)> make;
  double walkMilliseconds;
};

double OpenMilliseconds(CVorDoc& document, const Window& window) {
  double best = 0;
  for (int i = 0; i < kRepeats; ++i) {
    QCoreApplication::processEvents();
    const Clock::time_point begin = Clock::now();
    std::unique_ptr<QWidget> widget(window.make(document));
    widget->show();
    QCoreApplication::processEvents();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    if (i == 0 || ms < best) best = ms;
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const bool small = argc > 1 && std::strcmp(argv[1], "--small") == 0;
  const int records = small ? kRecords / 10 : kRecords;
  qInstallMessageHandler(benchsupport::QuietHandler);
  QApplication application(argc, argv);
  benchsupport::PrintingPresenter presenter;
  vor::SetPresenter(&presenter);
  IOSETMESSAGEHOOK(benchsupport::PrintStoreBox);

  benchsupport::TemporaryDirectory directory("record_window_bench");
  if (directory.path().empty() || !benchsupport::WriteStoreSettings(directory.path())) {
    std::printf("FAILED: no data directory\n");
    return 1;
  }
  {
    CVorDoc document;
    if (!document.OpenAllFiles() || !LoadDataSet(records)) {
      std::printf("FAILED: the data set was not written\n");
      return 1;
    }
    SecurityRecord user{};
    std::snprintf(user.name, sizeof user.name, "BENCH");
    for (int right = 0; right < vor::right::kCount; ++right) {
      user.canAccess[right] = 1;
      user.canUpdate[right] = 1;
    }
    document.SetSignedOnUser(user);
    const double categories = WalkMilliseconds(STARTCAT, NEXTCAT);
    const double companies = WalkMilliseconds(STARTVEN, NEXTVEN);
    const double banks = WalkMilliseconds(STARTBNK, NEXTBNK);
    const double reports = WalkMilliseconds(STARTRPT, NEXTRPT);
    const double users = WalkMilliseconds(STARTSEC, NEXTSEC);
    const Window windows[] = {
        {"category information", records, [](CVorDoc& d) { return new CVor1Form(d); }, categories},
        {"category statistics", records, [](CVorDoc& d) { return new CVor2Form(d); }, categories},
        {"company information", records, [](CVorDoc& d) { return new CVor3Form(d); }, companies},
        {"company special options", records, [](CVorDoc& d) { return new CVor4Form(d); },
         companies + categories},
        {"company statistics", records, [](CVorDoc& d) { return new CVor5Form(d); }, companies},
        {"bank account information", kBankAccounts, [](CVorDoc& d) { return new CVor6Form(d); },
         banks},
        {"bank account statistics", kBankAccounts, [](CVorDoc& d) { return new CVor7Form(d); },
         banks},
        {"user security", records, [](CVorDoc& d) { return new CVor40Form(d); }, users},
        {"report definition", records, [](CVorDoc& d) { return new CVor44Form(d); }, reports},
    };
    std::printf("%-26s %8s %10s %10s %8s\n", "window", "records", "open ms", "walk ms", "ratio");
    for (const Window& window : windows) {
      const double open = OpenMilliseconds(document, window);
      const double ratio = window.walkMilliseconds > 0 ? open / window.walkMilliseconds : 0;
      std::printf("%-26s %8d %10.1f %10.2f %8.1f%s\n", window.name, window.records, open,
                  window.walkMilliseconds, ratio, open <= kGoalMilliseconds ? "" : "  (over goal)");
    }
    std::printf("goal: open <= %.0f ms at %d records\n", kGoalMilliseconds, records);
    document.CloseAllFiles(nullptr);
  }
  vor::SetPresenter(nullptr);
  IOSETMESSAGEHOOK(nullptr);
  if (benchsupport::g_boxes > 0) {
    std::printf("FAILED: %d boxes were shown\n", benchsupport::g_boxes);
    return 1;
  }
  return 0;
}
