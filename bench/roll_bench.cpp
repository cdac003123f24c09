// roll_bench.cpp: times the roll of the statistical totals and the category summarization against
// a plain walk of the same files through the store.
//
// The roll reads and rewrites every category, company and bank account in one store transaction;
// a walk reads each of them once. The roll should cost no more than twenty walks of the three
// files (goal roll/walk <= 20); summarization, which walks the category file three times and
// rewrites the summary categories, is set against a walk of the category file (the same goal). The
// roll is the postings library's and needs no Qt; the summarization lives with its window and is
// timed only in a build with the Qt shell (ORVANA_BENCH_SUMMARIZE).
// The data set: 10,000 categories (900 of them summaries over four-digit levels), 10,000 companies
// and 99 bank accounts, in a temporary directory with its own VOR0300.INI (store defaults).
//
//   roll_bench           the data set above
//   roll_bench --small   ten times fewer categories and companies (a smoke run)
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

#include "bench_support.h"
#include "postings/roll.h"
#include "voriobt.h"
#if ORVANA_BENCH_SUMMARIZE
#include "maintenance/summarize.h"
#include "shell/presenter.h"
#endif

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRepeats = 3;  // each figure is the best of this many runs
constexpr int kBankAccounts = 99;
constexpr int kMaxBoxesPrinted = 5;  // a failure repeated per record prints once or so

int g_boxes = 0;

#if ORVANA_BENCH_SUMMARIZE
// Any box the code under test shows is printed and answered with its first button: a bench has no
// one to answer it, and no box may wait for a click.
class PrintingPresenter : public vor::Presenter {
 public:
  int Show(const vor::MessageRequest& request) override {
    if (++g_boxes > kMaxBoxesPrinted) return vor::FirstButtonAnswer(request.buttons);
    std::printf("BOX %d: %s | %s\n", request.textNumber, request.caption.toUtf8().constData(),
                request.text.toUtf8().constData());
    return vor::FirstButtonAnswer(request.buttons);
  }
};
#endif

// The store's questions (creating the missing files of a new data set) are answered OK; its
// error boxes count as failures.
int16_t PrintStoreBox(int16_t kind, const char* caption, const char* text) {
  if (kind == 1) return 1;
  if (++g_boxes <= kMaxBoxesPrinted) {
    std::printf("STORE BOX: %s | %s\n", caption ? caption : "", text ? text : "");
  }
  return 1;
}

double Seconds(const std::function<bool()>& run, bool* ok) {
  double best = 0;
  for (int i = 0; i < kRepeats; ++i) {
    const Clock::time_point start = Clock::now();
    if (!run()) *ok = false;
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (i == 0 || seconds < best) best = seconds;
  }
  return best;
}

struct StoreFile {
  const char* code;
  int16_t (*open)();
  int16_t (*close)();
};

constexpr StoreFile kFiles[] = {
    {"BNK", OPENBNK, CLOSEBNK}, {"CAT", OPENCAT, CLOSECAT}, {"FRM", OPENFRM, CLOSEFRM},
    {"INV", OPENINV, CLOSEINV}, {"HST", OPENHST, CLOSEHST}, {"RPT", OPENRPT, CLOSERPT},
    {"SEC", OPENSEC, CLOSESEC}, {"VEN", OPENVEN, CLOSEVEN},
};

bool StartStore(const fs::path& dir) {
  if (!benchsupport::WriteStoreSettings(dir) || IOINIT() != 0) {
    std::printf("FAILED: cannot start the store in %s\n", dir.c_str());
    return false;
  }
  for (const StoreFile& file : kFiles) {
    if (file.open() != 0) {
      std::printf("FAILED: OPEN%s\n", file.code);
      return false;
    }
  }
  return true;
}

void StopStore() {
  for (const StoreFile& file : kFiles) file.close();
  IODEINIT();
}

// Category i: the first 900 are summaries at the levels XYZ0 (X 1-9, Y and Z 0-9); the others are
// details at the levels XYZd (d 1-9) beneath them, spread evenly.
CategoryRecord MakeCategory(int i) {
  CategoryRecord category{};
  std::snprintf(category.name, sizeof category.name, "Category %05d", i);
  std::snprintf(category.description, sizeof category.description, "Budget line %d", i);
  category.categoryType = 2;
  category.monthlyBudget = 100 + i % 50;
  category.yearlyBudget = 12 * category.monthlyBudget;
  if (i < 900) {
    category.summaryOnly = 1;
    category.summaryLevel = static_cast<int16_t>(1000 + i * 10);
  } else {
    const int detail = (i - 900) % 8100;  // 900 levels times 9 last digits
    category.summaryLevel = static_cast<int16_t>(1000 + (detail / 9) * 10 + detail % 9 + 1);
    category.thisMonthTotal = (i % 97) * 1.25;
    category.lastMonthTotal = (i % 89) * 2.5;
    category.thisYearTotal = category.thisMonthTotal * 3;
    category.lastYearTotal = category.lastMonthTotal * 12;
  }
  category.changeCount = 1;
  return category;
}

CompanyRecord MakeCompany(int i) {
  CompanyRecord company{};
  std::snprintf(company.name, sizeof company.name, "Company %05d", i);
  std::snprintf(company.city, sizeof company.city, "Springfield");
  company.usuallyDueDay = static_cast<int16_t>(1 + i % 28);
  company.thisMonthTotal = (i % 101) * 3.1;
  company.thisYearTotal = company.thisMonthTotal * 4;
  company.changeCount = 1;
  return company;
}

BankRecord MakeBank(int i) {
  BankRecord bank{};
  bank.bankId = static_cast<int16_t>(i);
  std::snprintf(bank.description, sizeof bank.description, "Account %d", i);
  bank.accountType = 1;
  bank.balance = 1000 + i;
  bank.checksThisMonth = 10.0 * i;
  bank.depositsThisMonth = 20.0 * i;
  bank.interestThisYear = 0.5 * i;
  bank.changeCount = 1;
  return bank;
}

bool LoadDataSet(int categories, int companies) {
  // One transaction for the load, as a restore would.
  if (LOCKCATTBL() != 0) return false;
  bool ok = true;
  for (int i = 0; ok && i < categories; ++i) {
    CategoryRecord category = MakeCategory(i);
    ok = WRITECAT(&category) == 0;
  }
  for (int i = 0; ok && i < companies; ++i) {
    CompanyRecord company = MakeCompany(i);
    ok = WRITEVEN(&company) == 0;
  }
  for (int i = 1; ok && i <= kBankAccounts; ++i) {
    BankRecord bank = MakeBank(i);
    ok = WRITEBNK(&bank) == 0;
  }
  return UNLOCKCATTBL() == 0 && ok;
}

// ---- What is timed --------------------------------------------------------------------------

template <typename Record>
int Walk(int16_t (*start)(Record*, int16_t, int16_t), int16_t (*next)(Record*, int16_t, int16_t),
         double* checksum) {
  Record record{};
  int count = 0;
  for (int16_t result = start(&record, 0, 0); result == 0; result = next(&record, 0, 0)) {
    ++count;
    *checksum += record.changeCount;  // the record is read, not only stepped over
  }
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  int categories = 10000;
  int companies = 10000;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--small") {
      categories = 1000;
      companies = 1000;
    } else {
      std::fprintf(stderr, "usage: %s [--small]\n", argv[0]);
      return 2;
    }
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const fs::path home = fs::current_path();
#if ORVANA_BENCH_SUMMARIZE
  PrintingPresenter presenter;
  vor::SetPresenter(&presenter);
#endif
  IOSETMESSAGEHOOK(PrintStoreBox);

  int status = 1;
  {
    benchsupport::TemporaryDirectory temporary("roll_bench");
    if (temporary.path().empty() || !StartStore(temporary.path())) return 1;
    std::printf("roll_bench: %d categories, %d companies, %d bank accounts in %s\n", categories,
                companies, kBankAccounts, temporary.path().c_str());
    bool ok = LoadDataSet(categories, companies);
    if (!ok) std::printf("FAILED: loading the data set\n");

    double checksum = 0;
    int walked = 0;
    auto walkAll = [&] {
      walked = Walk(STARTCAT, NEXTCAT, &checksum) + Walk(STARTVEN, NEXTVEN, &checksum) +
               Walk(STARTBNK, NEXTBNK, &checksum);
      return walked == categories + companies + kBankAccounts;
    };
    walkAll();  // warm the cache, so the first timed run is not the only cold one
    const double walk = Seconds(walkAll, &ok);
    double categoryChecksum = 0;
    const double categoryWalk =
        Seconds([&] { return Walk(STARTCAT, NEXTCAT, &categoryChecksum) == categories; }, &ok);

    vor::postings::RollChoice everything;
    everything.categories = everything.companies = everything.bankAccounts = true;
    everything.yearly = true;
    int rolled = 0;
    const double roll = Seconds(
        [&] {
          const vor::postings::RollResult result = vor::postings::RollStatisticalTotals(everything);
          rolled = result.categoriesRolled + result.companiesRolled + result.bankAccountsRolled;
          return result.ok() && rolled == walked;
        },
        &ok);

    const double records = walked;
    std::printf("walk      %7d records  %8.3f s  %6.2f us/record\n", walked, walk,
                walk / records * 1e6);
    std::printf("roll      %7d records  %8.3f s  %6.2f us/record  (yearly, all three files)\n",
                rolled, roll, roll / records * 1e6);
    const double ratio = walk > 0 ? roll / walk : 0;
    std::printf("roll/walk %.1f (goal <= 20): %s\n", ratio, ratio <= 20 ? "met" : "NOT MET");

    const int rollBoxes = g_boxes;
    if (rollBoxes != 0 || !ok) std::printf("roll: FAILED (%d boxes)\n", rollBoxes);

#if ORVANA_BENCH_SUMMARIZE
    SummarizeRequest request;
    request.option = SummarizeOption::kMultipleLevels;
    request.summarizeBudgets = true;
    request.activityName = QStringLiteral("Category Summarization");
    request.activityDate = 728000;
    bool summarized = true;
    const double summarize =
        Seconds([&] { return SummarizeCategories(request, nullptr, nullptr); }, &summarized);
    std::printf("category walk   %7d records  %8.3f s\n", categories, categoryWalk);
    std::printf("summarize       %7d records  %8.3f s  (multiple levels, budgets)\n", categories,
                summarize);
    const double summarizeRatio = categoryWalk > 0 ? summarize / categoryWalk : 0;
    std::printf("summarize/walk  %.1f (goal <= 20): %s\n", summarizeRatio,
                summarizeRatio <= 20 ? "met" : "NOT MET");
    if (!summarized || g_boxes != rollBoxes) {
      std::printf("summarize: FAILED (%d boxes), the figure is not a run's\n", g_boxes - rollBoxes);
      ok = false;
    }
#else
    (void)categoryWalk;
    std::printf("summarize: not timed (a build without the Qt shell)\n");
#endif

    StopStore();
    if (g_boxes != 0) std::printf("roll_bench: %d boxes were shown\n", g_boxes);
    status = ok && g_boxes == 0 ? 0 : 1;
    std::printf("roll_bench: %s\n", status == 0 ? "done" : "FAILED");
    std::error_code error;
    fs::current_path(home, error);
  }
#if ORVANA_BENCH_SUMMARIZE
  vor::SetPresenter(nullptr);
#endif
  IOSETMESSAGEHOOK(nullptr);
  return status;
}
