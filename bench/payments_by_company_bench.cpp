// payments_by_company_bench.cpp: the time Display Payments by Company takes to fill its grid for
// a company with 200 payments among 10^4, 10^5 and 10^6 history items.
//
// The company's payments are found through the store's payee index (store/history_lookup.h), so
// the fill should take about the same time at every history size (goal under 50 ms at 10^6). The
// history is grown in place, each step one bulk insert in one transaction: 999 other payees share
// the items, and the company's 200 payments are spread evenly over the whole file. Each fill is
// the best of three: choosing the company in the window's selector, until its grid is filled.
// Beside it, the lookup alone and, for reference, the walk of the whole file from its first item
// that a fill without the index would need.
//
//   payments_by_company_bench            10^4, 10^5 and 10^6 items
//   payments_by_company_bench --small    10^3 and 10^4 items (a smoke run)
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "bench_support.h"
#include "window_bench_support.h"
#include "bills/payments_by_company.h"
#include "shell/document.h"
#include "shell/grid_control.h"
#include "shell/presenter.h"
#include "store/history_lookup.h"
#include "voriobt.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRepeats = 3;
constexpr int kPayments = 200;
constexpr int kOtherPayees = 999;
constexpr double kGoalMilliseconds = 50.0;
constexpr DayNumber kFirstDay = 722815;  // 01/01/1980
constexpr int kDays = 7000;
constexpr const char* kCompany = "Target Hardware";
// A company without payments, chosen between the timed fills.
constexpr const char* kIdleCompany = "Aardvark Idle";


void OtherPayee(int i, char* name, size_t size) { std::snprintf(name, size, "Payee %04d", i); }

bool WriteCompanies() {
  bool ok = LOCKVENTBL() == 0;
  for (int i = 0; ok && i <= kOtherPayees + 1; ++i) {
    CompanyRecord company{};
    if (i == kOtherPayees + 1) {
      std::snprintf(company.name, sizeof company.name, "%s", kIdleCompany);
    } else if (i == kOtherPayees) {
      std::snprintf(company.name, sizeof company.name, "%s", kCompany);
    } else {
      OtherPayee(i, company.name, sizeof company.name);
    }
    company.usuallyDueDay = 1;
    company.lastActivityDate = kFirstDay + kDays;
    company.changeCount = 1;
    ok = WRITEVEN(&company) == 0;
  }
  return UNLOCKVENTBL() == 0 && ok;
}

// Item i of a file of total items: dated in order over kDays, a unique check number; every
// (total / 200)-th item is a payment to the company, the others go round the other payees. Items
// [from, to) are written in one transaction.
bool WriteHistory(int64_t from, int64_t to, int64_t total) {
  bool ok = LOCKHSTTBL() == 0;
  const int64_t every = total / kPayments;
  for (int64_t i = from; ok && i < to; ++i) {
    HistoryRecord item{};
    item.itemDate = kFirstDay + static_cast<DayNumber>(i * kDays / total);
    item.bankId = 1;
    item.checkNumber = static_cast<int32_t>(i + 1);
    item.itemType = 1;
    item.sequence = 1;
    std::snprintf(item.checkKey, sizeof item.checkKey, "1-%d", item.checkNumber);
    if (i % every == every / 2) {
      std::snprintf(item.payeeName, sizeof item.payeeName, "%s", kCompany);
    } else {
      OtherPayee(static_cast<int>(i % kOtherPayees), item.payeeName, sizeof item.payeeName);
    }
    item.amount = 10 + static_cast<double>(i % 100);
    std::snprintf(item.description, sizeof item.description, "Invoice %lld",
                  static_cast<long long>(i));
    item.changeCount = 1;
    ok = WRITEHST(&item) == 0;
  }
  return UNLOCKHSTTBL() == 0 && ok;
}

double Milliseconds(Clock::time_point begin) {
  return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

// Choosing the company in the selector, until its grid is filled; best of kRepeats.
double FillMilliseconds(CVor17Form& window, int* rows) {
  auto* selector = window.findChild<QComboBox*>(QStringLiteral("c1701"));
  const int target = selector->findText(QString::fromLatin1(kCompany));
  const int other = selector->findText(QString::fromLatin1(kIdleCompany));
  double best = 0;
  for (int i = 0; i < kRepeats; ++i) {
    selector->setCurrentIndex(other);
    emit selector->activated(other);
    QCoreApplication::processEvents();
    const Clock::time_point begin = Clock::now();
    selector->setCurrentIndex(target);
    emit selector->activated(target);
    const double ms = Milliseconds(begin);
    if (i == 0 || ms < best) best = ms;
  }
  *rows = window.grid()->RowCount();
  return best;
}

double LookupMilliseconds() {
  double best = 0;
  for (int i = 0; i < kRepeats; ++i) {
    const Clock::time_point begin = Clock::now();
    int count = 0;
    (void)vor::store::ForEachHistoryOfPayee(kCompany, [&count](const HistoryRecord&) {
      ++count;
      return true;
    });
    const double ms = Milliseconds(begin);
    if (i == 0 || ms < best) best = ms;
  }
  return best;
}

// The walk of every item from the first, keeping the company's: what the fill costs without the
// payee index.
double WalkMilliseconds() {
  const Clock::time_point begin = Clock::now();
  HistoryRecord item{};
  int count = 0;
  for (int16_t result = STARTHST(&item, 0, 0); result == 0; result = NEXTHST(&item, 0, 0)) {
    if (std::strcmp(item.payeeName, kCompany) == 0) ++count;
  }
  (void)count;
  return Milliseconds(begin);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const bool small = argc > 1 && std::strcmp(argv[1], "--small") == 0;
  const std::vector<int64_t> sizes =
      small ? std::vector<int64_t>{1000, 10000} : std::vector<int64_t>{10000, 100000, 1000000};
  qInstallMessageHandler(benchsupport::QuietHandler);
  QApplication application(argc, argv);
  benchsupport::PrintingPresenter presenter;
  vor::SetPresenter(&presenter);
  IOSETMESSAGEHOOK(benchsupport::PrintStoreBox);

  benchsupport::TemporaryDirectory directory("payments_by_company_bench");
  if (directory.path().empty() || !benchsupport::WriteStoreSettings(directory.path())) {
    std::printf("FAILED: no data directory\n");
    return 1;
  }
  {
    CVorDoc document;
    if (!document.OpenAllFiles() || !WriteCompanies()) {
      std::printf("FAILED: the companies were not written\n");
      return 1;
    }
    SecurityRecord user{};
    std::snprintf(user.name, sizeof user.name, "BENCH");
    for (int right = 0; right < vor::right::kCount; ++right) {
      user.canAccess[right] = 1;
      user.canUpdate[right] = 1;
    }
    document.SetSignedOnUser(user);
    document.currentCompany = QString::fromLatin1(kCompany);
    std::printf("%10s %6s %10s %10s %10s %10s\n", "items", "rows", "build s", "fill ms",
                "lookup ms", "walk ms");
    for (const int64_t size : sizes) {
      // A fresh history file of this size, built by one bulk insert in one transaction.
      if (CLOSEHST() != 0) return 1;
      std::error_code error;
      fs::remove(directory.path() / "HST0300.DAT", error);
      if (OPENHST() != 0) return 1;
      const Clock::time_point begin = Clock::now();
      if (!WriteHistory(0, size, size)) {
        std::printf("FAILED: the history was not written\n");
        return 1;
      }
      const double build = Milliseconds(begin) / 1000;
      auto window = std::make_unique<CVor17Form>(document);
      window->show();
      QCoreApplication::processEvents();
      int rows = 0;
      const double fill = FillMilliseconds(*window, &rows);
      const double lookup = LookupMilliseconds();
      const double walk = WalkMilliseconds();
      std::printf("%10lld %6d %10.1f %10.2f %10.2f %10.1f%s\n", static_cast<long long>(size), rows,
                  build, fill, lookup, walk, fill <= kGoalMilliseconds ? "" : "  (over goal)");
    }
    std::printf("goal: fill < %.0f ms, not growing with the history\n", kGoalMilliseconds);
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
