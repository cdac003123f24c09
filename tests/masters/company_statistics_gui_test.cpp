// Window tests of Company Statistics: what it shows, and each Adjust command through the input box
// (a value stored, a wrong value asked again, Cancel), with the record lock watched from a second
// process.
#include <unistd.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QVariant>
#include <cstdio>
#include <cstring>
#include <memory>

#include "masters/company_ids.h"
#include "masters/company_statistics.h"
#include "masters_test_support.h"
#include "modal_helper.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "scripted_presenter.h"
#include "store_sandbox.h"

using namespace masterstest;
namespace ids = vor::company_statistics;

namespace {

constexpr char kLockPeerSwitch[] = "--company-lock-peer";

// The second process: opens the data set of directory and tries to lock the company name. Prints
// the result of READVEN (0 when the lock was free).
int RunLockPeer(const char* directory, const char* name) {
  if (chdir(directory) != 0) return 2;
  IOSETMESSAGEHOOK([](int16_t, const char*, const char*) -> int16_t { return 1; });
  if (IOINIT() != 0 || OPENVEN() != 0) return 3;
  CompanyRecord company{};
  std::strncpy(company.name, name, sizeof company.name - 1);
  const int16_t result = READVEN(&company, 1);
  std::printf("%d\n", result);
  std::fflush(stdout);
  CLOSEVEN();
  IODEINIT();
  return 0;
}

// Whether another workstation could lock the company now.
bool LockFreeElsewhere(const QString& directory, const char* name) {
  QProcess peer;
  peer.start(QCoreApplication::applicationFilePath(),
             {QString::fromLatin1(kLockPeerSwitch), directory, QString::fromLatin1(name)});
  if (!peer.waitForFinished(10000) || peer.exitCode() != 0) {
    qWarning("lock peer failed: %s", peer.readAllStandardError().constData());
    return false;
  }
  return peer.readAllStandardOutput().trimmed() == "0";
}

int32_t Day(int month, int day, int year) {
  int32_t dayNumber = 0;
  DATEENCODE(static_cast<int16_t>(month), static_cast<int16_t>(day), static_cast<int16_t>(year),
             &dayNumber);
  return dayNumber;
}

// The company every Adjust row starts from: each group filled, so each control shows its field.
CompanyRecord StatisticsCompany() {
  CompanyRecord company = NewCompany("Acme Water");
  company.thisMonthTotal = 45.00;
  company.lastMonthTotal = 44.00;
  company.thisYearTotal = 1500.00;
  company.lastYearTotal = 1480.25;
  company.currentDueAmount = 88.20;
  company.currentDueCount = 2;
  company.currentDueDate = Day(3, 15, 1994);
  company.disputedAmount = 12.00;
  company.disputedCount = 1;
  company.disputedDate = Day(2, 1, 1994);
  company.lastActivityAmount = 45.00;
  company.lastActivityDate = Day(2, 20, 1994);
  company.lastActivityBankId = 3;
  company.lastActivityCheckNumber = 1042;
  company.changeCount = 6;
  return company;
}

enum Kind { kAmountField, kDateField, kCountField };

QVariant StoredValue(const CompanyRecord& company, int offset, int kind) {
  const char* at = reinterpret_cast<const char*>(&company) + offset;
  switch (kind) {
    case kAmountField: {
      double amount;
      std::memcpy(&amount, at, sizeof amount);
      return amount;
    }
    case kDateField: {
      int32_t day;
      std::memcpy(&day, at, sizeof day);
      return day;
    }
    default: {
      int16_t count;
      std::memcpy(&count, at, sizeof count);
      return static_cast<int>(count);
    }
  }
}

}  // namespace

class CompanyStatisticsTest : public QObject, public StoreTest {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void showsGroupsOnlyWithAnAmount();
  void showsLatestActivityOfVoidWithNegativeAmount();
  void adjustStoresTypedValue_data();
  void adjustStoresTypedValue();
  void adjustAsksAgainAfterInvalidInput_data();
  void adjustAsksAgainAfterInvalidInput();
  void adjustCancelReleasesLockAndChangesNothing_data();
  void adjustCancelReleasesLockAndChangesNothing();
  void adjustOfRecordChangedMeanwhileShowsNoInputBox();
  void adjustWithNothingShownAsksForCompany();
  void withoutUpdateRightAdjustCommandsAreDisabled();
  void adjustMenuListsEveryCommand();
  void addedCompanyHintListsName();
  void deleteFollowsActivityRule();

 private:
  void AdjustRows();
  std::unique_ptr<CVor5Form> OpenWindow();
};

void CompanyStatisticsTest::init() {
  // Multi-user, so that the record locks of the Adjust commands are real.
  QVERIFY(StartStore({.multiUser = true, .presenterAfterStore = true}));
}

void CompanyStatisticsTest::cleanup() { QCOMPARE(StopStore(), QStringList()); }

std::unique_ptr<CVor5Form> CompanyStatisticsTest::OpenWindow() {
  return ShowActiveWindow<CVor5Form>(store_->document());
}

// ---- Display -------------------------------------------------------------------------------

void CompanyStatisticsTest::showsGroupsOnlyWithAnAmount() {
  CompanyRecord company = StatisticsCompany();
  company.currentDueAmount = 0.004;  // nothing to the cent
  company.currentDueCount = 3;
  QVERIFY(Write(company));
  auto window = OpenWindow();
  struct Shown {
    int control;
    const char* text;
  };
  for (const Shown& shown :
       {Shown{ids::kThisMonth, "45.00"}, Shown{ids::kLastMonth, "44.00"},
        Shown{ids::kThisYear, "1,500.00"}, Shown{ids::kLastYear, "1,480.25"},
        Shown{ids::kCurrentDueAmount, ""}, Shown{ids::kCurrentDueDate, ""},
        Shown{ids::kCurrentDueCount, ""}, Shown{ids::kDisputedAmount, "12.00"},
        Shown{ids::kDisputedDate, "02/01/1994"}, Shown{ids::kDisputedCount, "1"},
        Shown{ids::kLastActivityAmount, "45.00"}, Shown{ids::kLastActivityDate, "02/20/1994"},
        Shown{ids::kLastActivityCheck, "3-1042"}}) {
    QLineEdit* edit = Control<QLineEdit>(*window, shown.control);
    QVERIFY(edit);
    QVERIFY(edit->isReadOnly());
    QVERIFY2(edit->text() == QString::fromLatin1(shown.text),
             qPrintable(QStringLiteral("c%1: %2").arg(shown.control).arg(edit->text())));
  }
}

void CompanyStatisticsTest::showsLatestActivityOfVoidWithNegativeAmount() {
  CompanyRecord company = StatisticsCompany();
  company.lastActivityAmount = -45.00;
  company.lastActivityBankId = 0;
  company.lastActivityCheckNumber = 0;
  QVERIFY(Write(company));
  auto window = OpenWindow();
  QCOMPARE(Control<QLineEdit>(*window, ids::kLastActivityAmount)->text(), QStringLiteral("-45.00"));
  QCOMPARE(Control<QLineEdit>(*window, ids::kLastActivityCheck)->text(), QStringLiteral("Cash"));
}

// ---- Adjust commands -----------------------------------------------------------------------

void CompanyStatisticsTest::AdjustRows() {
  QTest::addColumn<int>("command");
  QTest::addColumn<int>("control");
  QTest::addColumn<int>("offset");
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("proposed");  // the current value, as the box first shows it
  QTest::addColumn<QString>("invalid");
  QTest::addColumn<int>("invalidMessage");
  QTest::addColumn<QString>("valid");
  QTest::addColumn<QVariant>("stored");
  QTest::addColumn<QString>("shown");
  auto row = [](const char* name, int command, int control, size_t offset, int kind,
                const char* proposed, const char* invalid, int message, const char* valid,
                QVariant stored, const char* shown) {
    QTest::newRow(name) << command << control << static_cast<int>(offset) << kind << proposed
                        << invalid << message << valid << stored << shown;
  };
  row("this month total", ids::kAdjustThisMonth, ids::kThisMonth,
      offsetof(CompanyRecord, thisMonthTotal), kAmountField, "45.00", "12a",
      vor::text::kInvalidAmount, "1,234.50", 1234.50, "1,234.50");
  row("last month total", ids::kAdjustLastMonth, ids::kLastMonth,
      offsetof(CompanyRecord, lastMonthTotal), kAmountField, "44.00", "-5.00",
      vor::text::kInvalidAmount, "0", 0.0, "0.00");
  row("this year total", ids::kAdjustThisYear, ids::kThisYear,
      offsetof(CompanyRecord, thisYearTotal), kAmountField, "1,500.00", "10000000",
      vor::text::kInvalidAmount, "2000", 2000.0, "2,000.00");
  row("last year total", ids::kAdjustLastYear, ids::kLastYear,
      offsetof(CompanyRecord, lastYearTotal), kAmountField, "1,480.25", "abc",
      vor::text::kInvalidAmount, "999.99", 999.99, "999.99");
  row("current due amount", ids::kAdjustCurrentDueAmount, ids::kCurrentDueAmount,
      offsetof(CompanyRecord, currentDueAmount), kAmountField, "88.20", "1.2.3",
      vor::text::kInvalidAmount, "75.25", 75.25, "75.25");
  row("current due date", ids::kAdjustCurrentDueDate, ids::kCurrentDueDate,
      offsetof(CompanyRecord, currentDueDate), kDateField, "03/15/1994", "13/40/1994",
      ids::kInvalidDateText, "7/4/1993", Day(7, 4, 1993), "07/04/1993");
  row("current due count", ids::kAdjustCurrentDueCount, ids::kCurrentDueCount,
      offsetof(CompanyRecord, currentDueCount), kCountField, "2", "x", ids::kInvalidNumberText,
      "17", 17, "17");
  row("disputed amount", ids::kAdjustDisputedAmount, ids::kDisputedAmount,
      offsetof(CompanyRecord, disputedAmount), kAmountField, "12.00", "twelve",
      vor::text::kInvalidAmount, "30.10", 30.10, "30.10");
  row("disputed date", ids::kAdjustDisputedDate, ids::kDisputedDate,
      offsetof(CompanyRecord, disputedDate), kDateField, "02/01/1994", "2/30/1994",
      ids::kInvalidDateText, "12/31/1995", Day(12, 31, 1995), "12/31/1995");
  row("disputed count", ids::kAdjustDisputedCount, ids::kDisputedCount,
      offsetof(CompanyRecord, disputedCount), kCountField, "1", "-1", ids::kInvalidNumberText,
      "9999", 9999, "9999");
}

void CompanyStatisticsTest::adjustStoresTypedValue_data() { AdjustRows(); }

void CompanyStatisticsTest::adjustStoresTypedValue() {
  QFETCH(int, command);
  QFETCH(int, control);
  QFETCH(int, offset);
  QFETCH(int, kind);
  QFETCH(QString, proposed);
  QFETCH(QString, valid);
  QFETCH(QVariant, stored);
  QFETCH(QString, shown);
  const CompanyRecord company = StatisticsCompany();
  QVERIFY(Write(company));
  auto window = OpenWindow();
  HintRecorder other(store_->document());
  QVERIFY(window->commandEnabled(command));

  QString offered;
  QVERIFY(vortest::RunWithModal([&] { window->onCommand(command); }, TypeAndOk(valid, &offered)));

  QCOMPARE(offered, proposed);
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{});
  const CompanyRecord after = *ReadCompany("Acme Water");
  QCOMPARE(StoredValue(after, offset, kind), stored);
  // Nothing but the field and the counter changed.
  CompanyRecord expected = company;
  std::memcpy(reinterpret_cast<char*>(&expected) + offset,
              reinterpret_cast<const char*>(&after) + offset,
              kind == kAmountField ? 8
              : kind == kDateField ? 4
                                   : 2);
  expected.changeCount = 7;
  QCOMPARE(Bytes(after), Bytes(expected));
  QCOMPARE(Control<QLineEdit>(*window, control)->text(), shown);
  QCOMPARE(window->loadedChangeCount(), int16_t{7});
  const std::vector<HintRecorder::NamedHint> hints = {
      {vor::hint::kChanged, 5, QStringLiteral("Acme Water")}};
  QVERIFY(other.CompanyHints() == hints);
  QVERIFY(store_->document().isModified());
  QVERIFY(LockFreeElsewhere(store_->path(), "Acme Water"));
}

void CompanyStatisticsTest::adjustAsksAgainAfterInvalidInput_data() { AdjustRows(); }

void CompanyStatisticsTest::adjustAsksAgainAfterInvalidInput() {
  QFETCH(int, command);
  QFETCH(int, offset);
  QFETCH(int, kind);
  QFETCH(QString, invalid);
  QFETCH(int, invalidMessage);
  QFETCH(QString, valid);
  QFETCH(QVariant, stored);
  QVERIFY(Write(StatisticsCompany()));
  auto window = OpenWindow();

  QString offeredAgain;
  vortest::ModalScript first(TypeAndOk(invalid));
  vortest::ModalScript second(TypeAndOk(valid, &offeredAgain));
  window->onCommand(command);

  QVERIFY(first.Ran());
  QVERIFY(second.Ran());
  QVERIFY(!first.LeftOpen() && !second.LeftOpen());
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{invalidMessage});
  // The box comes back with what was typed, to be corrected.
  QCOMPARE(offeredAgain, invalid);
  QCOMPARE(StoredValue(*ReadCompany("Acme Water"), offset, kind), stored);
  QCOMPARE(ReadCompany("Acme Water")->changeCount, int16_t{7});
}

void CompanyStatisticsTest::adjustCancelReleasesLockAndChangesNothing_data() { AdjustRows(); }

void CompanyStatisticsTest::adjustCancelReleasesLockAndChangesNothing() {
  QFETCH(int, command);
  QFETCH(int, control);
  QFETCH(QString, invalid);
  QFETCH(int, invalidMessage);
  QVERIFY(Write(StatisticsCompany()));
  const auto before = StoredBytes<CompanyRecord>();
  auto window = OpenWindow();
  const QString shownBefore = Control<QLineEdit>(*window, control)->text();
  HintRecorder other(store_->document());

  // A wrong value first, then Cancel on the box that comes back.
  bool lockedWhileAsking = false;
  vortest::ModalScript first(TypeAndOk(invalid));
  vortest::ModalScript second([&](QDialog& box) {
    lockedWhileAsking = !LockFreeElsewhere(store_->path(), "Acme Water");
    QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("c2")), Qt::LeftButton);
  });
  window->onCommand(command);

  QVERIFY(first.Ran() && second.Ran());
  QVERIFY(lockedWhileAsking);
  QVERIFY(LockFreeElsewhere(store_->path(), "Acme Water"));
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{invalidMessage});
  QVERIFY(StoredBytes<CompanyRecord>() == before);
  QCOMPARE(Control<QLineEdit>(*window, control)->text(), shownBefore);
  QVERIFY(other.CompanyHints().empty());
  QVERIFY(!store_->document().isModified());
}

void CompanyStatisticsTest::adjustOfRecordChangedMeanwhileShowsNoInputBox() {
  QVERIFY(Write(StatisticsCompany()));
  auto window = OpenWindow();
  QVERIFY(ChangeCompanyElsewhere("Acme Water", [](CompanyRecord& c) { c.thisMonthTotal = 1; }));
  const auto changed = StoredBytes<CompanyRecord>();

  vortest::ModalScript box([](QDialog& dialog) { dialog.reject(); }, 300);
  window->onCommand(ids::kAdjustThisMonth);

  QVERIFY(!box.Ran());
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{vor::text::kFileUpdateConcurrencyError});
  QVERIFY(StoredBytes<CompanyRecord>() == changed);
  QVERIFY(LockFreeElsewhere(store_->path(), "Acme Water"));
}

void CompanyStatisticsTest::adjustWithNothingShownAsksForCompany() {
  auto window = OpenWindow();
  vortest::ModalScript box([](QDialog& dialog) { dialog.reject(); }, 300);
  window->onCommand(ids::kAdjustCurrentDueCount);
  QVERIFY(!box.Ran());
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{vor::company::kNothingSelectedText});
}

void CompanyStatisticsTest::withoutUpdateRightAdjustCommandsAreDisabled() {
  QVERIFY(Write(StatisticsCompany()));
  const auto before = StoredBytes<CompanyRecord>();
  // Every right but the company update right.
  store_->SignOnWithRights({0, 1, 2, 3, 4, 5, 6}, {0, 2, 3, 4, 5, 6});
  auto window = OpenWindow();
  for (int command :
       {ids::kAdjustThisMonth, ids::kAdjustLastMonth, ids::kAdjustThisYear, ids::kAdjustLastYear,
        ids::kAdjustCurrentDueAmount, ids::kAdjustCurrentDueDate, ids::kAdjustCurrentDueCount,
        ids::kAdjustDisputedAmount, ids::kAdjustDisputedDate, ids::kAdjustDisputedCount}) {
    QVERIFY2(window->handlesCommand(command), qPrintable(QString::number(command)));
    QVERIFY2(!window->commandEnabled(command), qPrintable(QString::number(command)));
    vortest::ModalScript box([](QDialog& dialog) { dialog.reject(); }, 200);
    window->onCommand(command);
    QVERIFY2(!box.Ran(), qPrintable(QString::number(command)));
  }
  QVERIFY(!window->commandEnabled(vor::command::kDeleteRecord));
  // Looking stays allowed.
  QVERIFY(window->commandEnabled(vor::command::kNextRecord));
  QVERIFY(StoredBytes<CompanyRecord>() == before);
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{});
}

void CompanyStatisticsTest::adjustMenuListsEveryCommand() {
  auto window = OpenWindow();
  const auto menus = window->windowMenus();
  const CVorView::Menu* adjust = nullptr;
  for (const auto& menu : menus) {
    if (menu.title == QStringLiteral("&Adjust")) adjust = &menu;
  }
  QVERIFY(adjust);
  std::vector<int> commands;
  for (const auto& item : adjust->items) commands.push_back(item.commandId);
  const std::vector<int> expected = {9047, 9048, 9049, 9050, 0, 550, 551, 552, 0, 553, 554, 555};
  QCOMPARE(commands, expected);
  // No Clear Fields in a window without OK.
  for (const auto& menu : menus) {
    for (const auto& item : menu.items) QVERIFY(item.commandId != vor::command::kClearFields);
  }
}

void CompanyStatisticsTest::addedCompanyHintListsName() {
  QVERIFY(Write(StatisticsCompany()));
  auto window = OpenWindow();
  QVERIFY(Write(NewCompany("Baxter Books")));
  CVorDocVenHint hint;
  hint.sender = 3;
  ToRecordText(QStringLiteral("Baxter Books"), hint.name);
  store_->document().Broadcast(nullptr, vor::hint::kAdded, hint);
  QCOMPARE(window->selector()->count(), 2);
  QCOMPARE(window->selector()->itemText(1), QStringLiteral("Baxter Books"));
  QCOMPARE(window->shownKeyText(), QStringLiteral("Acme Water"));
}

void CompanyStatisticsTest::deleteFollowsActivityRule() {
  CompanyRecord disputed = NewCompany("Acme Water");
  disputed.disputedCount = 1;
  disputed.disputedAmount = 20.0;
  QVERIFY(Write(disputed));
  CompanyRecord idle = NewCompany("Zenith Power");
  idle.lastMonthTotal = 80.0;
  QVERIFY(Write(idle));
  auto window = OpenWindow();
  HintRecorder other(store_->document());

  window->onCommand(vor::command::kDeleteRecord);
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{vor::company::kHasActivityText});
  QVERIFY(ReadCompany("Acme Water"));
  QVERIFY(LockFreeElsewhere(store_->path(), "Acme Water"));

  presenter_->Clear();
  window->onCommand(vor::command::kLastRecord);
  window->onCommand(vor::command::kDeleteRecord);
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{vor::company::kDeleteConfirmText});
  QVERIFY(!ReadCompany("Zenith Power"));
  QCOMPARE(window->selector()->count(), 1);
  QCOMPARE(Control<QLineEdit>(*window, ids::kThisMonth)->text(), QString());
  const std::vector<HintRecorder::NamedHint> hints = {
      {vor::hint::kDeleted, 5, QStringLiteral("Zenith Power")}};
  QVERIFY(other.CompanyHints() == hints);
}

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], kLockPeerSwitch) == 0) return RunLockPeer(argv[2], argv[3]);
  QApplication app(argc, argv);
  CompanyStatisticsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "company_statistics_gui_test.moc"
