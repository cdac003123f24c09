// check_run_bench.cpp: times the check run of Print Checks for 1,000 bills.
//
// The data set: 100 companies (paid by check) with 10 marked bills each, one category, one
// checking account, in a temporary directory with its own VOR0300.INI, under Qt's offscreen
// platform. Three figures, as the Pay Bills window runs it (inside its one store transaction):
//  - the store time per bill: the run with the form "None" (every bill posted, nothing printed),
//    set against a raw SQLite insert of six rows per bill inside one transaction (goal at most 3x);
//    each the best of three runs;
//  - the rendering time per check: 1,000 checks drawn three to a page into a PDF file alone;
//  - the whole run: 1,000 bills printed three to a page to a PDF and posted (goal under 10 s).
//
//   check_run_bench           the data set above
//   check_run_bench --small   100 bills (a smoke run)
#include <sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "bench_support.h"
#include "paying/pay_selection.h"
#include "paying/print_checks.h"
#include "printutil/vorutil.h"
#include "shell/document.h"
#include "shell/presenter.h"
#include "store/transaction.h"
#include "voriobt.h"
#include "window_bench_support.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBillsPerCompany = 10;
constexpr int kRepeats = 3;
constexpr double kGoalRatio = 3.0;
constexpr double kGoalSeconds = 10.0;
constexpr int kBackupQuestion = 9323;
constexpr int kRunDone = 62713;
constexpr int kRunDoneNoFile = 62714;

int g_unexpected = 0;

// Declines the backup, answers every other question with its first button, and prints any box
// that is not the run's own.
class RunPresenter : public vor::Presenter {
 public:
  int Show(const vor::MessageRequest& request) override {
    if (request.textNumber == kBackupQuestion) return vor::kAnswerNo;
    if (request.textNumber != kRunDone && request.textNumber != kRunDoneNoFile &&
        request.textNumber != 9324) {
      ++g_unexpected;
      std::printf("BOX %d: %s\n", request.textNumber, request.text.toUtf8().constData());
    }
    return vor::FirstButtonAnswer(request.buttons);
  }
};

void SetText(char* field, size_t size, const char* text) {
  std::memset(field, 0, size);
  std::strncpy(field, text, size - 1);
}
#define SET(field, text) SetText(field, sizeof field, text)

CheckFormRecord Form(const char* name, int16_t printOption) {
  CheckFormRecord form{};
  SET(form.formName, name);
  form.printOption = printOption;
  SET(form.fontName, "DejaVu Sans");
  if (printOption == 2) {
    form.formLength = 350;
    form.formWidth = 800;
    const FieldPlacement places[7] = {{700, 25, 10},  {600, 60, 10}, {650, 100, 12}, {100, 100, 12},
                                      {100, 220, 10}, {50, 150, 10}, {100, 300, 8}};
    std::memcpy(form.fieldPlacements, places, sizeof places);
  }
  form.numericDate = 1;
  form.printDescription = 1;
  form.changeCount = 1;
  return form;
}

bool WriteMasters(int companies) {
  vor::store::StoreTransaction transaction;
  if (transaction.Begin() != 0) return false;
  for (int c = 0; c < companies; ++c) {
    CompanyRecord company{};
    std::snprintf(company.name, sizeof company.name, "Company %04d", c);
    SET(company.address1, "12 Harbour Road");
    SET(company.city, "Portland");
    SET(company.state, "ME");
    SET(company.zip, "04101");
    company.usuallyDueDay = 1;
    company.changeCount = 1;
    if (WRITEVEN(&company) != 0) return false;
  }
  CategoryRecord category{};
  SET(category.name, "Utilities");
  category.categoryType = 2;
  category.changeCount = 1;
  BankRecord bank{};
  bank.bankId = 1;
  SET(bank.description, "First National");
  bank.accountType = 1;
  bank.balance = 10000000.0;
  bank.highRegularCheck = 1000;
  bank.changeCount = 1;
  CheckFormRecord none = Form("None", 0);
  CheckFormRecord laser = Form("Three", 2);
  return WRITECAT(&category) == 0 && WRITEBNK(&bank) == 0 && WRITEFRM(&none) == 0 &&
         WRITEFRM(&laser) == 0 && transaction.Commit() == 0;
}

// Writes and marks bills for every company, due from firstDay on.
bool WriteMarkedBills(int companies, int32_t firstDay, vor::paying::PaySelection& selection) {
  vor::store::StoreTransaction transaction;
  if (transaction.Begin() != 0) return false;
  selection = vor::paying::PaySelection{};
  selection.selectionRound = 1;
  selection.bankText = QStringLiteral("1-First National");
  for (int c = 0; c < companies; ++c) {
    CompanyRecord company{};
    std::snprintf(company.name, sizeof company.name, "Company %04d", c);
    if (READVEN(&company, 1) != 0) return false;
    for (int b = 0; b < kBillsPerCompany; ++b) {
      InvoiceRecord bill{};
      std::memcpy(bill.companyName, company.name, sizeof bill.companyName);
      bill.dueDate = firstDay + b;
      bill.sequence = 1;
      bill.enteredDate = firstDay;
      bill.amountDue = 10.0 + b;
      std::snprintf(bill.description, sizeof bill.description, "Invoice %d-%d", c, b);
      SET(bill.splits[0].splitCategory, "Utilities");
      bill.splits[0].splitAmount = bill.amountDue;
      bill.changeCount = 1;
      if (WRITEINV(&bill) != 0) return false;
      company.currentDueAmount += bill.amountDue;
      company.currentDueCount += 1;
      if (company.currentDueDate == 0) company.currentDueDate = bill.dueDate;
      if (READINV(&bill, 0) != 0 ||
          !vor::paying::MarkBill(nullptr, selection, bill, bill.amountDue)) {
        return false;
      }
    }
    if (UPDATEVEN(&company, 1) != 0) return false;
  }
  BankRecord bank{};
  bank.bankId = 1;
  if (READBNK(&bank, 0) != 0) return false;
  selection.bankBalance = bank.balance;
  selection.lastCheckNumber = bank.highRegularCheck;
  return transaction.Commit() == 0;
}

// The run through the dialog, inside one store transaction as Pay Bills holds it. Seconds, or -1.
double TimeRun(CVorDoc& document, vor::paying::PaySelection& selection, const char* form,
               QString* output) {
  const Clock::time_point begin = Clock::now();
  vor::store::StoreTransaction transaction;
  if (transaction.Begin() != 0) return -1;
  CVor24Dialog dialog(document, selection);
  dialog.findChild<QComboBox*>(QStringLiteral("c2407"))->setCurrentText(QString::fromLatin1(form));
  dialog.RunChecks();
  if (dialog.result() != QDialog::Accepted || selection.runFailed != 0) return -1;
  if (transaction.Commit() != 0) return -1;
  *output = dialog.outputPath();
  return std::chrono::duration<double>(Clock::now() - begin).count();
}

// Six raw rows per bill (a history item, the bill, company, category, bank and one more),
// all bills inside one transaction. Seconds.
double TimeRawInserts(const std::string& path, int bills) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return -1;
  sqlite3_exec(db,
               "PRAGMA journal_mode=TRUNCATE; PRAGMA synchronous=FULL;"
               "CREATE TABLE records(id INTEGER PRIMARY KEY, k0 BLOB UNIQUE, data BLOB);",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO records(k0, data) VALUES (?1, ?2)", -1, &insert, nullptr);
  char data[200] = {};
  const Clock::time_point begin = Clock::now();
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (int i = 0; i < bills * 6; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "%08d", i);
    sqlite3_bind_blob(insert, 1, key, 8, SQLITE_STATIC);
    sqlite3_bind_blob(insert, 2, data, sizeof data, SQLITE_STATIC);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
  sqlite3_finalize(insert);
  sqlite3_close(db);
  return seconds;
}

// Checks drawn three to a page into a PDF, nothing posted. Seconds.
double TimeRendering(int checks) {
  const CheckFormRecord form = Form("Three", 2);
  int32_t v1 = 0, v2 = 0;
  const Clock::time_point begin = Clock::now();
  const int16_t handle = OPENCHECKS(&form, &v1, &v2);
  if (handle == 0) return -1;
  int16_t slot = 0;
  char page[VORUTIL_PAGE_BUFFER_SIZE] = {};
  for (int i = 0; i < checks; ++i) {
    CheckPrintData check{};
    check.checkNumber = 500001 + i;
    check.checkDate = 10000;
    check.amount = 10.0 + i % 10;
    SET(check.payToName, "Company 0042");
    SET(check.addressLine1, "12 Harbour Road");
    SET(check.city, "Portland");
    SET(check.memo, "Invoice 42-3");
    if (PRINT3UP(handle, &form, &check, v1, v2, &slot, page, 0) == 0) return -1;
  }
  if (PRINT3UP(handle, &form, nullptr, v1, v2, &slot, page, 1) == 0) return -1;
  if (CLOSECHECKS(handle) == 0) return -1;
  return std::chrono::duration<double>(Clock::now() - begin).count();
}

void QuietHandler(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const bool small = argc > 1 && std::strcmp(argv[1], "--small") == 0;
  const int companies = small ? 10 : 100;
  const int bills = companies * kBillsPerCompany;
  qInstallMessageHandler(QuietHandler);
  QApplication application(argc, argv);
  RunPresenter presenter;
  vor::SetPresenter(&presenter);
  IOSETMESSAGEHOOK(benchsupport::PrintStoreBox);

  benchsupport::TemporaryDirectory directory("check_run_bench");
  if (directory.path().empty() || !benchsupport::WriteStoreSettings(directory.path())) {
    std::printf("FAILED: no data directory\n");
    return 1;
  }
  int result = 0;
  {
    CVorDoc document;
    if (!document.OpenAllFiles() || !WriteMasters(companies)) {
      std::printf("FAILED: the data set was not written\n");
      return 1;
    }
    int32_t firstDay = 0;  // the first bills' due date, later ones after it
    (void)DATEENCODE(1, 1, 2027, &firstDay);
    vor::paying::PaySelection selection;
    QString output;
    // The store figures are the best of several runs, each on fresh bills.
    double storeSeconds = -1;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
      if (!WriteMarkedBills(companies, firstDay + 400 * repeat, selection)) {
        std::printf("FAILED: the bills were not marked\n");
        return 1;
      }
      const double seconds = TimeRun(document, selection, "None", &output);
      if (seconds < 0) {
        storeSeconds = -1;
        break;
      }
      if (storeSeconds < 0 || seconds < storeSeconds) storeSeconds = seconds;
    }
    firstDay += 400 * kRepeats;
    if (!WriteMarkedBills(companies, firstDay + 40, selection)) {
      std::printf("FAILED: the second bills were not marked\n");
      return 1;
    }
    const double runSeconds = TimeRun(document, selection, "Three", &output);
    double rawSeconds = -1;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
      const double seconds = TimeRawInserts(
          (directory.path() / ("raw" + std::to_string(repeat) + ".db")).native(), bills);
      if (seconds >= 0 && (rawSeconds < 0 || seconds < rawSeconds)) rawSeconds = seconds;
    }
    const double renderSeconds = TimeRendering(bills);
    if (storeSeconds < 0 || runSeconds < 0 || rawSeconds < 0 || renderSeconds < 0) {
      std::printf("FAILED: a run did not complete\n");
      return 1;
    }
    const double storeUs = storeSeconds * 1e6 / bills;
    const double rawUs = rawSeconds * 1e6 / bills;
    const double ratio = storeUs / rawUs;
    std::printf("bills: %d\n", bills);
    std::printf(
        "store time per bill (form None): %.1f us; raw insert of six rows: %.1f us; "
        "ratio %.2fx (goal at most %.0fx) %s\n",
        storeUs, rawUs, ratio, kGoalRatio, ratio <= kGoalRatio ? "ok" : "MISSED");
    std::printf("rendering per check (three to a page, PDF): %.1f us\n",
                renderSeconds * 1e6 / bills);
    std::printf("whole run to PDF: %.2f s (goal under %.0f s) %s\n", runSeconds, kGoalSeconds,
                runSeconds < kGoalSeconds ? "ok" : "MISSED");
    std::printf("output: %s\n", output.toUtf8().constData());
    if (g_unexpected != 0) {
      std::printf("FAILED: %d unexpected boxes\n", g_unexpected);
      result = 1;
    }
  }
  return result;
}
