// register_window_bench.cpp: the times the user waits for the check register and the uncleared
// items of a reconciliation, with their windows (offscreen), among 1,000,000 history items of 20
// accounts over ten years (register_data_set.h).
//
// The history is grown in place in the two steps of the data set: the newest year with the 30
// days the register shows (about 108,000 items, 300 of account 1 uncleared), then the nine years
// before it, which makes 1,000,000. After each step:
//   - Display Check Register of account 1, opened once with the starting date at the span's first
//     day and 30 days (CheckMaxDays): the time from OK to the filled grid, and the same with the
//     window painted afterwards;
//   - Reconcile Uncleared Items of account 1, constructed as Clear Items... does: the time until
//     its grid holds the 300 uncleared items, and the same with the dialog shown and painted.
// Goal: each under 50 ms at 1,000,000 items, and about the same after both steps (not growing with
// the history before the span, nor with the cleared items). Each figure is the best and the median
// of several runs, with the first run (right after the window opened). The grids must hold the
// items the collections give.
//
//   register_window_bench            1,000,000 items
//   register_window_bench --small    100,000 items (a smoke run)
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "postings/amounts.h"
#include "register/history_key.h"
#include "register/register_items.h"
#include "register/register_window.h"
#include "register/register_window_ids.h"
#include "register/uncleared_items.h"
#include "register_data_set.h"
#include "shell/control_names.h"
#include "shell/conversions.h"
#include "shell/document.h"
#include "shell/grid_control.h"
#include "shell/presenter.h"
#include "shell/record_text.h"
#include "shell/settings.h"
#include "voriobt.h"
#include "window_bench_support.h"

namespace {

using Clock = std::chrono::steady_clock;
using registerdata::kAccount;
using registerdata::kAccounts;
using registerdata::kSpanDays;
using registerdata::kSpanStart;
using registerdata::kUncleared;

constexpr int kRepeats = 9;
constexpr double kGoalMilliseconds = 50.0;

double Milliseconds(Clock::time_point begin) {
  return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

struct Figure {
  double best = 0;
  double median = 0;
  double first = 0;  // the first run: the one right after the window opened
  int rows = 0;      // the grid's rows after the last run
};

// kRepeats runs of run, which returns the grid's rows.
Figure Time(const std::function<int()>& run) {
  std::vector<double> times;
  Figure figure;
  for (int i = 0; i < kRepeats; ++i) {
    const Clock::time_point begin = Clock::now();
    figure.rows = run();
    times.push_back(Milliseconds(begin));
  }
  figure.first = times.front();
  std::sort(times.begin(), times.end());
  figure.best = times.front();
  figure.median = times[times.size() / 2];
  return figure;
}

void Print(const char* what, const Figure& figure, bool withGoal) {
  if (withGoal) {
    std::printf("  %-44s %6d %9.2f %9.2f %9.2f %8.0f  %s\n", what, figure.rows, figure.best,
                figure.median, figure.first, kGoalMilliseconds,
                figure.median < kGoalMilliseconds ? "PASS" : "FAIL");
  } else {
    std::printf("  %-44s %6d %9.2f %9.2f %9.2f %8s\n", what, figure.rows, figure.best,
                figure.median, figure.first, "-");
  }
}

QString AccountChoice(int16_t bankId) {
  char description[31];
  std::snprintf(description, sizeof description, "Account %02d", bankId);
  return FormatBankChoice(bankId, QString::fromLatin1(description));
}

// The 20 accounts, checking accounts all.
bool WriteAccounts() {
  for (int16_t id = 1; id <= kAccounts; ++id) {
    BankRecord bank{};
    bank.bankId = id;
    std::snprintf(bank.description, sizeof bank.description, "Account %02d", id);
    bank.accountType = 1;
    bank.balance = 1000;
    bank.changeCount = 1;
    if (WRITEBNK(&bank) != 0) return false;
  }
  return true;
}

// The totals Clear Items... starts the uncleared items with.
vor::reg::ReconcileTotals StartingTotals(const BankRecord& bank) {
  vor::reg::ReconcileTotals totals;
  totals.bankId = bank.bankId;
  totals.description = FromRecordText(bank.description);
  totals.statementDate = kSpanStart + kSpanDays;
  totals.accountBalance = vor::postings::RoundToCent(bank.balance);
  totals.adjustedBalance = totals.accountBalance;
  return totals;
}

// Prints one step's figures; false when a grid did not hold the collection's items.
bool Measure(CVorDoc& document, const char* history) {
  std::printf("%s\n", history);
  bool ok = true;

  // The register: the window open on the account with the span's first day, then OK.
  vor::reg::RegisterSpan span;
  span.bankId = kAccount;
  span.startDate = kSpanStart;
  span.endDate = kSpanStart + kSpanDays;  // the window's span: the starting day and 30 more
  std::vector<HistoryRecord> expected;
  ok = vor::reg::CollectRegisterItems(span, vor::reg::kMaxRegisterRows, &expected) == 0;
  {
    document.currentBank = AccountChoice(kAccount);
    const Clock::time_point openBegin = Clock::now();
    CVor30Form window(document);
    window.show();
    QCoreApplication::processEvents();
    const double openMs = Milliseconds(openBegin);
    auto* start =
        window.findChild<QLineEdit*>(vor::ControlName(vor::check_register::kStartingDate));
    if (start == nullptr) {
      std::printf("FAILED: the register has no starting date\n");
      return false;
    }
    start->setText(FormatDate(kSpanStart));
    const Figure fill = Time([&] {
      window.ShowItems();
      return window.grid()->RowCount();
    });
    const Figure painted = Time([&] {
      window.ShowItems();
      window.repaint();
      QCoreApplication::processEvents();
      return window.grid()->RowCount();
    });
    std::printf("  %-44s %6s %9.2f\n", "register: window opened (once, no items)", "", openMs);
    Print("register: OK to the filled grid (30 days)", fill, true);
    Print("register: OK, filled and painted", painted, false);
    const bool same = window.maxDays() == kSpanDays && window.shownBankId() == kAccount &&
                      fill.rows == static_cast<int>(expected.size()) &&
                      window.rowKeys().size() == expected.size() &&
                      std::equal(expected.begin(), expected.end(), window.rowKeys().begin(),
                                 [](const HistoryRecord& item, const vor::reg::HistoryKey& key) {
                                   return vor::reg::KeyOf(item) == key;
                                 });
    if (!same) std::printf("FAILED: the register's grid differs from its items\n");
    ok = ok && same;
    window.hide();
  }

  // The uncleared items: the dialog as Clear Items... makes it, until its grid is filled.
  BankRecord bank{};
  bank.bankId = kAccount;
  if (READBNK(&bank, 0) != 0) {
    std::printf("FAILED: the account was not read\n");
    return false;
  }
  const Figure open = Time([&] {
    vor::reg::ReconcileTotals totals = StartingTotals(bank);
    vor::reg::CVor9Dialog dialog(document, bank, totals);
    return dialog.grid()->RowCount();
  });
  const Figure shown = Time([&] {
    vor::reg::ReconcileTotals totals = StartingTotals(bank);
    vor::reg::CVor9Dialog dialog(document, bank, totals);
    dialog.show();
    dialog.repaint();
    QCoreApplication::processEvents();
    return dialog.grid()->RowCount();
  });
  Print("uncleared: dialog to the filled grid (300)", open, true);
  Print("uncleared: dialog filled, shown and painted", shown, false);
  if (open.rows != kUncleared || shown.rows != kUncleared) {
    std::printf("FAILED: the uncleared grid holds %d items, not %d\n", open.rows, kUncleared);
    ok = false;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const bool small = argc > 1 && std::strcmp(argv[1], "--small") == 0;
  const int64_t total = small ? 100000 : 1000000;
  qInstallMessageHandler(benchsupport::QuietHandler);
  QApplication application(argc, argv);
  benchsupport::PrintingPresenter presenter;
  vor::SetPresenter(&presenter);
  IOSETMESSAGEHOOK(benchsupport::PrintStoreBox);

  benchsupport::TemporaryDirectory directory("register_window_bench");
  if (directory.path().empty() || !benchsupport::WriteStoreSettings(directory.path()) ||
      !WriteSettingInt(vor::check_register::kMaxDaysSetting, kSpanDays)) {
    std::printf("FAILED: no data directory\n");
    return 1;
  }
  bool ok = true;
  {
    CVorDoc document;
    if (!document.OpenAllFiles() || !WriteAccounts()) {
      std::printf("FAILED: the files did not open\n");
      return 1;
    }
    const registerdata::History history(total);
    std::printf("%-46s %6s %9s %9s %9s %8s\n", "", "rows", "best ms", "median ms", "first ms",
                "goal ms");
    Clock::time_point begin = Clock::now();
    ok = history.WriteNewestYear();
    const double firstBuild = Milliseconds(begin) / 1000;
    char label[64];
    std::snprintf(label, sizeof label, "1 year before the span, %lld items",
                  static_cast<long long>(history.newestCount()));
    ok = ok && Measure(document, label);
    begin = Clock::now();
    ok = ok && history.WriteOlderYears();
    const double secondBuild = Milliseconds(begin) / 1000;
    std::snprintf(label, sizeof label, "10 years before the span, %lld items",
                  static_cast<long long>(total));
    ok = ok && Measure(document, label);
    std::printf("built in %.1f s + %.1f s\n", firstBuild, secondBuild);
    document.CloseAllFiles(nullptr);
  }
  if (benchsupport::g_boxes != 0) ok = false;
  return ok ? 0 : 1;
}
