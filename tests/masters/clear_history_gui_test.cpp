// Tests of Clear History File: which items a clear deletes, the dialog's proposal, questions,
// backup and messages, a clear that fails part-way leaving the history file as it was, the restore
// offer, and the batch hint the register windows refresh on.
#include <fcntl.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <memory>
#include <set>

#include "full_disk_vfs.h"
#include "maintenance/clear_history.h"
#include "maintenance/history_clearing.h"
#include "masters/bank_windows.h"
#include "masters_test_support.h"
#include "modal_helper.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "scripted_presenter.h"
#include "shell/conversions.h"
#include "shell/hints.h"
#include "store/transaction.h"
#include "store_sandbox.h"

using masterstest::ControlName;
using masterstest::Day;
using masterstest::FocusedControl;
using masterstest::HintRecorder;
using masterstest::MakeBank;
using masterstest::Pick;
using masterstest::Retype;
using masterstest::StoreTest;
using masterstest::Write;
namespace ids = vor::clearhistory;

namespace {

// Today in every test, and the cut-off date the dialog proposes: 90 days before it.
const QDate kToday(1994, 6, 15);
const int32_t kCutOff = Day(3, 17, 1994);

// One history item, known by its payee name. Bank items are checks of their own numbers, so that
// key 0 stays unique; cash payments (bank 0) have none.
HistoryRecord Item(const char* payee, int16_t bankId, int32_t date, bool cleared,
                   bool taxDeductible = false, int32_t checkNumber = 0) {
  HistoryRecord item{};
  item.itemDate = date;
  item.bankId = bankId;
  item.checkNumber = checkNumber;
  item.itemType = bankId == 0 ? 3 : (checkNumber != 0 ? 1 : 9);
  item.sequence = 1;
  FormatCheckKey(bankId, checkNumber, item.checkKey);
  std::snprintf(item.payeeName, sizeof item.payeeName, "%s", payee);
  item.enteredDate = date - 3;
  item.amount = 42.17;
  std::snprintf(item.description, sizeof item.description, "Memo of %s", payee);
  item.taxDeductible = taxDeductible ? 1 : 0;
  std::snprintf(item.splits[0].splitCategory, sizeof item.splits[0].splitCategory, "Groceries");
  item.splits[0].splitAmount = 42.17;
  item.cleared = cleared ? 1 : 0;
  item.changeCount = 1;
  return item;
}

HistoryRecord Voided(HistoryRecord item) {
  item.amount = 0;
  item.splits[0].splitAmount = 0;
  item.voidedDate = item.itemDate + 1;
  return item;
}

// The data set: account 3 (the first one a test picks), account 1, and cash payments, around the
// cut-off date.
std::vector<HistoryRecord> Items() {
  return {
      Item("3 early cleared", 3, kCutOff - 30, true, false, 1001),
      Item("3 uncleared", 3, kCutOff - 20, false, false, 1002),
      Voided(Item("3 voided", 3, kCutOff - 15, true, false, 1003)),
      Item("3 tax", 3, kCutOff - 10, true, true, 1004),
      Item("3 uncleared tax", 3, kCutOff - 5, false, true, 1005),
      Item("3 deposit on cut-off", 3, kCutOff, true),
      Item("3 check on cut-off", 3, kCutOff, true, false, 1006),
      Item("3 day after", 3, kCutOff + 1, true, false, 1007),
      Item("1 cleared", 1, kCutOff - 25, true, false, 5001),
      Item("1 on cut-off", 1, kCutOff, true, false, 5002),
      Item("1 day after", 1, kCutOff + 1, true, false, 5003),
      Item("cash cleared", 0, kCutOff - 12, true),
      Item("cash uncleared", 0, kCutOff - 8, false),
      Item("cash tax", 0, kCutOff - 3, true, true),
      Item("cash day after", 0, kCutOff + 2, true),
  };
}

// The payees of the stored items, in key 0 order.
QStringList StoredPayees() {
  QStringList payees;
  HistoryRecord item{};
  for (int16_t result = STARTHST(&item, 0, 0); result == 0; result = NEXTHST(&item, 0, 0)) {
    payees << QString::fromLatin1(item.payeeName);
  }
  return payees;
}

// Every stored item's bytes, in key 0 order.
std::vector<QByteArray> StoredItems() {
  std::vector<QByteArray> items;
  HistoryRecord item{};
  for (int16_t result = STARTHST(&item, 0, 0); result == 0; result = NEXTHST(&item, 0, 0)) {
    items.push_back(masterstest::Bytes(item));
  }
  return items;
}

// The payees of Items() in key 0 order, less those named.
QStringList PayeesWithout(const QStringList& deleted) {
  std::vector<HistoryRecord> items = Items();
  std::sort(items.begin(), items.end(), [](const HistoryRecord& a, const HistoryRecord& b) {
    if (a.itemDate != b.itemDate) return a.itemDate < b.itemDate;
    if (a.bankId != b.bankId) return a.bankId < b.bankId;
    if (a.checkNumber != b.checkNumber) return a.checkNumber < b.checkNumber;
    return a.itemType < b.itemType;
  });
  QStringList payees;
  for (const HistoryRecord& item : items) {
    const QString payee = QString::fromLatin1(item.payeeName);
    if (!deleted.contains(payee)) payees << payee;
  }
  return payees;
}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray("(cannot read ") + path.toUtf8() + ")";
  return file.readAll();
}

// One history item held as another workstation holds a record it has read with a lock: the byte of
// the item's slot in the lock file, locked through a descriptor of this test's own, which the
// store's locks do not share. The slot is the one the store itself locks for that item.
class HoldItem {
 public:
  HoldItem(const QString& lockFile, HistoryRecord item) {
    descriptor_ = ::open(lockFile.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor_ < 0 || READHST(&item, 1) != 0) return;
    struct flock probe = {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;  // the whole file: the store's one lock is the conflict reported
    const bool found = ::fcntl(descriptor_, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    if (UNLOCKHST(&item) != 0 || !found) return;
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = probe.l_start;
    lock.l_len = probe.l_len;
    held_ = ::fcntl(descriptor_, F_OFD_SETLK, &lock) == 0;
  }
  ~HoldItem() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  HoldItem(const HoldItem&) = delete;
  HoldItem& operator=(const HoldItem&) = delete;
  bool held() const { return held_; }

 private:
  int descriptor_ = -1;
  bool held_ = false;
};

}  // namespace

class ClearHistoryTest : public QObject, public StoreTest {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void init();
  void cleanup();

  void clearDeletesTheItemsTheOptionsTake_data();
  void clearDeletesTheItemsTheOptionsTake();
  void clearFunctionCountsAndSendsNoHint();
  void openingProposesTheDateAndTheFirstAccount();
  void badInputIsRefused_data();
  void badInputIsRefused();
  void answeringNoToTheConfirmationWritesNothing();
  void yesToTheBackupBacksUpAndClearsNothing();
  void failedBackupIsReportedAndClearsNothing();
  void failedClearLeavesTheHistoryFileAsItWas_data();
  void failedClearLeavesTheHistoryFileAsItWas();
  void fullDiskAtAnyWriteLeavesTheHistoryFileAsItWas_data();
  void fullDiskAtAnyWriteLeavesTheHistoryFileAsItWas();
  void emptyHistoryFileFailsAndOffersTheRestore_data();
  void emptyHistoryFileFailsAndOffersTheRestore();
  void accountThatCannotBeReadIsNotSelected();
  void clearFieldsEmptiesEveryField();
  void withoutRightOkIsDisabled();
  void catalogRunsTheDialogModally();

 private:
  void WriteItems();
  void Choose(CVor43Dialog& dialog, const QString& account, bool uncleared, bool cash, bool tax);
  void ClickOk(CVor43Dialog& dialog);
  void ExpectOneHistoryHint(const HintRecorder& recorder);
};

// The store wraps the VFS that is SQLite's default when it first starts in the process, so the
// full-disk VFS goes in before any test starts a store; disarmed, it only passes writes on.
void ClearHistoryTest::initTestCase() { QVERIFY(vortest::FullDiskVfs::Install()); }

void ClearHistoryTest::cleanupTestCase() { vortest::FullDiskVfs::Uninstall(); }

void ClearHistoryTest::init() {
  QVERIFY(StartStore({.today = kToday}));
  WriteItems();
}

void ClearHistoryTest::cleanup() { QCOMPARE(StopStore(), QStringList()); }

void ClearHistoryTest::WriteItems() {
  QVERIFY(Write(MakeBank(1, "Visa")));
  QVERIFY(Write(MakeBank(3, "Joint Checking")));
  for (HistoryRecord item : Items()) {
    QCOMPARE(WRITEHST(&item), int16_t{0});
  }
}

void ClearHistoryTest::Choose(CVor43Dialog& dialog, const QString& account, bool uncleared,
                              bool cash, bool tax) {
  Pick(dialog.findChild<QComboBox*>(ControlName(ids::kBankAccount)), account);
  const struct {
    int id;
    bool checked;
  } boxes[] = {{ids::kDeleteUncleared, uncleared},
               {ids::kDeleteCash, cash},
               {ids::kDeleteTaxDeductible, tax}};
  for (const auto& box : boxes) {
    auto* check = dialog.findChild<QCheckBox*>(ControlName(box.id));
    QVERIFY(check);
    if (check->isChecked() != box.checked) QTest::mouseClick(check, Qt::LeftButton);
  }
}

void ClearHistoryTest::ClickOk(CVor43Dialog& dialog) {
  QTest::mouseClick(dialog.findChild<QPushButton*>(ControlName(1)), Qt::LeftButton);
}

void ClearHistoryTest::ExpectOneHistoryHint(const HintRecorder& recorder) {
  QCOMPARE(recorder.received.size(), size_t{1});
  QCOMPARE(recorder.received[0].code, vor::hint::kChanged);
  const auto* hint = std::get_if<CVorDocBatchHint>(&recorder.received[0].hint);
  QVERIFY(hint);
  QCOMPARE(hint->sender, int16_t{43});
  QCOMPARE(hint->history, int16_t{1});
  QCOMPARE(hint->categories, int16_t{0});
  QCOMPARE(hint->companies, int16_t{0});
  QCOMPARE(hint->bankAccounts, int16_t{0});
  QCOMPARE(hint->invoices, int16_t{0});
}

// Which items go: dated on or before the cut-off date, of the chosen account (or cash with its
// box), cleared unless uncleared ones are taken too, not tax deductible unless those are taken
// too. Voided items go as any other; nothing after the cut-off date ever goes.
void ClearHistoryTest::clearDeletesTheItemsTheOptionsTake_data() {
  QTest::addColumn<QString>("account");
  QTest::addColumn<QString>("cutOff");  // typed; empty keeps the proposal
  QTest::addColumn<bool>("uncleared");
  QTest::addColumn<bool>("cash");
  QTest::addColumn<bool>("tax");
  QTest::addColumn<QStringList>("deleted");
  const QString account3 = QStringLiteral("3-Joint Checking");
  const QString account1 = QStringLiteral("1-Visa");
  const QStringList cleared3 = {"3 early cleared", "3 voided", "3 deposit on cut-off",
                                "3 check on cut-off"};
  QTest::newRow("default options: cleared, not deductible, of the account")
      << account3 << QString() << false << false << false << cleared3;
  QTest::newRow("uncleared items too")
      << account3 << QString() << true << false << false << cleared3 + QStringList{"3 uncleared"};
  QTest::newRow("cash payments too")
      << account3 << QString() << false << true << false << cleared3 + QStringList{"cash cleared"};
  QTest::newRow("tax deductible items too")
      << account3 << QString() << false << false << true << cleared3 + QStringList{"3 tax"};
  QTest::newRow("every option") << account3 << QString() << true << true << true
                                << cleared3 + QStringList{"3 uncleared",     "3 tax",
                                                          "3 uncleared tax", "cash cleared",
                                                          "cash uncleared",  "cash tax"};
  QTest::newRow("the other account") << account1 << QString() << false << false << false
                                     << QStringList{"1 cleared", "1 on cut-off"};
  QTest::newRow("cash whichever account is chosen")
      << account1 << QString() << true << true << false
      << QStringList{"1 cleared", "1 on cut-off", "cash cleared", "cash uncleared"};
  QTest::newRow("a day earlier keeps the items on the proposed date")
      << account3 << QStringLiteral("3-16-94") << false << false << false
      << QStringList{"3 early cleared", "3 voided"};
  QTest::newRow("a cut-off before every item deletes nothing")
      << account3 << QStringLiteral("1/1/1990") << true << true << true << QStringList();
}

void ClearHistoryTest::clearDeletesTheItemsTheOptionsTake() {
  QFETCH(QString, account);
  QFETCH(QString, cutOff);
  QFETCH(bool, uncleared);
  QFETCH(bool, cash);
  QFETCH(bool, tax);
  QFETCH(QStringList, deleted);
  HintRecorder recorder(store_->document());
  CVor43Dialog dialog(store_->document());
  dialog.show();
  QVERIFY(QTest::qWaitForWindowActive(&dialog));
  Choose(dialog, account, uncleared, cash, tax);
  auto* date = dialog.findChild<QLineEdit*>(ControlName(ids::kCutOffDate));
  if (!cutOff.isEmpty()) Retype(date, cutOff);
  presenter_->Answer({vor::kAnswerYes, vor::kAnswerNo});
  ClickOk(dialog);

  QCOMPARE(presenter_->TextNumbers(),
           (std::vector<int>{ids::kConfirmClear, ids::kBackupRecommended}));
  QCOMPARE(StoredPayees(), PayeesWithout(deleted));
  ExpectOneHistoryHint(recorder);
  QVERIFY(store_->document().isModified());
  // The dialog stays for the next account, the date shown as it was taken.
  QVERIFY(dialog.isVisible());
  QCOMPARE(FocusedControl(&dialog), ControlName(ids::kBankAccount));
  int32_t taken = 0;
  QVERIFY(ParseDate(cutOff.isEmpty() ? QStringLiteral("3/17/94") : cutOff, &taken));
  QCOMPARE(date->text(), FormatDate(taken));
}

void ClearHistoryTest::clearFunctionCountsAndSendsNoHint() {
  HintRecorder recorder(store_->document());
  vor::clearing::HistoryClearCriteria criteria;
  criteria.bankId = 3;
  criteria.cutOffDate = kCutOff;
  criteria.deleteCash = true;
  const vor::clearing::HistoryClearResult result = vor::clearing::ClearHistoryItems(criteria);
  QVERIFY(result.ok());
  QCOMPARE(result.deleted, 5);
  QCOMPARE(StoredPayees(), PayeesWithout({"3 early cleared", "3 voided", "3 deposit on cut-off",
                                          "3 check on cut-off", "cash cleared"}));
  QVERIFY(!vor::store::InStoreTransaction());
  QCOMPARE(recorder.received.size(), size_t{0});
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>());
}

void ClearHistoryTest::openingProposesTheDateAndTheFirstAccount() {
  CVor43Dialog dialog(store_->document());
  dialog.show();
  QVERIFY(QTest::qWaitForWindowActive(&dialog));
  QCOMPARE(dialog.objectName(), QStringLiteral("d4300"));
  QCOMPARE(dialog.windowTitle(), QStringLiteral("Clear History File"));
  auto* accounts = dialog.findChild<QComboBox*>(ControlName(ids::kBankAccount));
  QCOMPARE(masterstest::Entries(accounts),
           (QStringList{QStringLiteral("1-Visa"), QStringLiteral("3-Joint Checking")}));
  QCOMPARE(accounts->currentIndex(), 0);
  QCOMPARE(dialog.selectedBankId(), int16_t{1});
  auto* date = dialog.findChild<QLineEdit*>(ControlName(ids::kCutOffDate));
  QCOMPARE(date->text(), QStringLiteral("03/17/1994"));
  QCOMPARE(date->maxLength(), 10);
  for (int id : {ids::kDeleteUncleared, ids::kDeleteCash, ids::kDeleteTaxDeductible}) {
    QVERIFY(!dialog.findChild<QCheckBox*>(ControlName(id))->isChecked());
  }
  QCOMPARE(FocusedControl(&dialog), ControlName(ids::kBankAccount));
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>());
}

void ClearHistoryTest::badInputIsRefused_data() {
  QTest::addColumn<bool>("noAccount");
  QTest::addColumn<QString>("cutOff");
  QTest::addColumn<int>("message");
  QTest::addColumn<int>("focus");
  QTest::newRow("no account") << true << QStringLiteral("3/17/94") << ids::kNoAccount
                              << ids::kBankAccount;
  QTest::newRow("no date") << false << QString() << ids::kBadCutOffDate << ids::kCutOffDate;
  QTest::newRow("no such day") << false << QStringLiteral("2/30/94") << ids::kBadCutOffDate
                               << ids::kCutOffDate;
  QTest::newRow("not a date") << false << QStringLiteral("soon") << ids::kBadCutOffDate
                              << ids::kCutOffDate;
}

void ClearHistoryTest::badInputIsRefused() {
  QFETCH(bool, noAccount);
  QFETCH(QString, cutOff);
  QFETCH(int, message);
  QFETCH(int, focus);
  HintRecorder recorder(store_->document());
  CVor43Dialog dialog(store_->document());
  dialog.show();
  QVERIFY(QTest::qWaitForWindowActive(&dialog));
  if (noAccount) dialog.ClearFields();
  Retype(dialog.findChild<QLineEdit*>(ControlName(ids::kCutOffDate)), cutOff);
  ClickOk(dialog);
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{message});
  QCOMPARE(FocusedControl(&dialog), ControlName(focus));
  QCOMPARE(StoredPayees(), PayeesWithout({}));
  QCOMPARE(recorder.received.size(), size_t{0});
}

void ClearHistoryTest::answeringNoToTheConfirmationWritesNothing() {
  HintRecorder recorder(store_->document());
  const QByteArray before = FileBytes(store_->filePath(QStringLiteral("HST0300.DAT")));
  CVor43Dialog dialog(store_->document());
  dialog.show();
  Choose(dialog, QStringLiteral("3-Joint Checking"), true, true, true);
  presenter_->Answer(vor::kAnswerNo);
  ClickOk(dialog);
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{ids::kConfirmClear});
  QCOMPARE(presenter_->Requests().front().buttons, vor::MessageButtons::YesNo);
  QVERIFY(dialog.isVisible());
  QCOMPARE(StoredPayees(), PayeesWithout({}));
  QCOMPARE(FileBytes(store_->filePath(QStringLiteral("HST0300.DAT"))), before);
  QVERIFY(!QFile::exists(store_->filePath(QStringLiteral("HST0300.BAK"))));
  QCOMPARE(recorder.received.size(), size_t{0});
}

// Yes to the backup question backs the file up without the store's own question and clears
// nothing; OK again with No clears, and the backup keeps every item.
void ClearHistoryTest::yesToTheBackupBacksUpAndClearsNothing() {
  HintRecorder recorder(store_->document());
  CVor43Dialog dialog(store_->document());
  dialog.show();
  Choose(dialog, QStringLiteral("3-Joint Checking"), false, false, false);
  presenter_->Answer({vor::kAnswerYes, vor::kAnswerYes});
  ClickOk(dialog);

  QCOMPARE(presenter_->TextNumbers(),
           (std::vector<int>{ids::kConfirmClear, ids::kBackupRecommended}));
  const vor::MessageRequest& offer = presenter_->Requests().back();
  QCOMPARE(offer.buttons, vor::MessageButtons::YesNo);
  QCOMPARE(offer.text, QStringLiteral("A file backup is recommended before clearing\n"
                                      "OK to backup the history file now?"));
  QCOMPARE(StoredPayees(), PayeesWithout({}));
  QCOMPARE(recorder.received.size(), size_t{0});
  const QString backup = store_->filePath(QStringLiteral("HST0300.BAK"));
  QCOMPARE(QFileInfo(backup).size(), qint64(Items().size() * sizeof(HistoryRecord)));
  QVERIFY(dialog.isVisible());

  presenter_->Clear();
  presenter_->Answer({vor::kAnswerYes, vor::kAnswerNo});
  ClickOk(dialog);
  QCOMPARE(presenter_->TextNumbers(),
           (std::vector<int>{ids::kConfirmClear, ids::kBackupRecommended}));
  QCOMPARE(StoredPayees().size(), qsizetype(Items().size() - 4));
  QCOMPARE(QFileInfo(backup).size(), qint64(Items().size() * sizeof(HistoryRecord)));
  ExpectOneHistoryHint(recorder);
}

// A backup that cannot be written (here the backup file's name is taken by a directory) shows 9179
// naming the history file after the store's own box; nothing is cleared.
void ClearHistoryTest::failedBackupIsReportedAndClearsNothing() {
  QVERIFY(QDir(store_->path()).mkdir(QStringLiteral("HST0300.BAK")));
  HintRecorder recorder(store_->document());
  CVor43Dialog dialog(store_->document());
  dialog.show();
  presenter_->Answer({vor::kAnswerYes, vor::kAnswerYes});
  ClickOk(dialog);
  QCOMPARE(presenter_->TextNumbers(), (std::vector<int>{ids::kConfirmClear, ids::kBackupRecommended,
                                                        vor::text::kFileBackupError}));
  QCOMPARE(presenter_->Requests().back().caption, LoadText(vor::text::kHistoryFileError));
  QCOMPARE(StoredPayees(), PayeesWithout({}));
  QCOMPARE(recorder.received.size(), size_t{0});
  QVERIFY(dialog.isVisible());
}

// A clear that cannot finish keeps nothing: the history file byte for byte as before, the file
// error of the failed step and 9438, no hint, and no restore offer (there is nothing to undo); once
// the obstacle is gone, OK again clears.
void ClearHistoryTest::failedClearLeavesTheHistoryFileAsItWas_data() {
  QTest::addColumn<QString>("held");  // the payee of an item another workstation holds
  QTest::addColumn<std::vector<int>>("shown");
  QTest::addColumn<QString>("detail");
  // The fifth item to go is held: four are deleted inside the clear before it fails.
  QTest::newRow("an item held by another workstation")
      << QStringLiteral("3 tax")
      << std::vector<int>{ids::kConfirmClear, ids::kBackupRecommended, 0,
                          vor::text::kFileWriteError, ids::kNotCleared}
      << QStringLiteral("03/07/1994 1004 3 tax");
  // Another job holds the table lock: the clear cannot begin.
  QTest::newRow("the table locked by another job")
      << QString()
      << std::vector<int>{ids::kConfirmClear, ids::kBackupRecommended, vor::text::kFileLockError,
                          ids::kNotCleared}
      << QString();
}

void ClearHistoryTest::failedClearLeavesTheHistoryFileAsItWas() {
  QFETCH(QString, held);
  QFETCH(std::vector<int>, shown);
  QFETCH(QString, detail);
  QCOMPARE(StopStore(), QStringList());
  QVERIFY(StartStore({.today = kToday, .multiUser = true, .presenterAfterStore = true}));
  WriteItems();
  const QString path = store_->filePath(QStringLiteral("HST0300.DAT"));
  std::unique_ptr<HoldItem> hold;
  if (!held.isEmpty()) {
    HistoryRecord key{};
    for (const HistoryRecord& item : Items()) {
      if (QString::fromLatin1(item.payeeName) == held) key = item;
    }
    hold = std::make_unique<HoldItem>(store_->filePath(QStringLiteral("HST0300.LCK")), key);
    QVERIFY(hold->held());
  } else {
    QCOMPARE(LOCKHSTTBL(), int16_t{0});
  }
  const QByteArray before = FileBytes(path);
  HintRecorder recorder(store_->document());
  CVor43Dialog dialog(store_->document());
  dialog.show();
  Choose(dialog, QStringLiteral("3-Joint Checking"), true, true, true);
  presenter_->Answer({vor::kAnswerYes, vor::kAnswerNo});
  ClickOk(dialog);

  QCOMPARE(presenter_->TextNumbers(), shown);
  const std::vector<vor::MessageRequest>& boxes = presenter_->Requests();
  const vor::MessageRequest& fileError = boxes[boxes.size() - 2];
  QCOMPARE(fileError.caption, LoadText(vor::text::kHistoryFileError));
  QCOMPARE(fileError.text, detail.isEmpty()
                               ? LoadText(shown[shown.size() - 2])
                               : LoadText(shown[shown.size() - 2]) + QLatin1Char('\n') + detail);
  QCOMPARE(boxes.back().caption, LoadText(vor::text::kGeneralErrorCaption));
  QVERIFY(dialog.isVisible());
  QCOMPARE(recorder.received.size(), size_t{0});
  if (held.isEmpty()) QCOMPARE(UNLOCKHSTTBL(), int16_t{0});
  QVERIFY(!vor::store::InStoreTransaction());
  QCOMPARE(FileBytes(path), before);
  QCOMPARE(StoredPayees(), PayeesWithout({}));

  hold.reset();
  presenter_->Clear();
  presenter_->Answer({vor::kAnswerYes, vor::kAnswerNo});
  ClickOk(dialog);
  QCOMPARE(presenter_->TextNumbers(),
           (std::vector<int>{ids::kConfirmClear, ids::kBackupRecommended}));
  QCOMPARE(StoredPayees(),
           PayeesWithout({"3 early cleared", "3 uncleared", "3 voided", "3 tax", "3 uncleared tax",
                          "3 deposit on cut-off", "3 check on cut-off", "cash cleared",
                          "cash uncleared", "cash tax"}));
  ExpectOneHistoryHint(recorder);
}

// The disk fills up at one write of the clear after another, from the first on, until the clear
// writes less than that: each failed clear shows the file error of its step (9175 the begin, 9171
// a delete, 9176 the commit) and 9438, offers no restore, sends no hint, and leaves the history
// file byte for byte as it was; the first clear the disk lets through deletes every item it takes.
void ClearHistoryTest::fullDiskAtAnyWriteLeavesTheHistoryFileAsItWas_data() {
  QTest::addColumn<bool>("stayFull");
  QTest::newRow("one write fails") << false;
  QTest::newRow("the disk stays full") << true;
}

void ClearHistoryTest::fullDiskAtAnyWriteLeavesTheHistoryFileAsItWas() {
  QFETCH(bool, stayFull);
  constexpr int64_t kMostWrites = 200;
  QCOMPARE(StopStore(), QStringList());
  QVERIFY(StartStore({.today = kToday, .presenterAfterStore = true}));
  struct Disarm {
    ~Disarm() { vortest::FullDiskVfs::Disarm(); }
  } disarm;
  WriteItems();
  const QString path = store_->filePath(QStringLiteral("HST0300.DAT"));
  const QByteArray before = FileBytes(path);
  const std::vector<QByteArray> records = StoredItems();
  HintRecorder recorder(store_->document());
  CVor43Dialog dialog(store_->document());
  dialog.show();
  Choose(dialog, QStringLiteral("3-Joint Checking"), true, true, true);

  std::set<int> steps;  // the file errors seen
  int64_t failAt = 1;
  for (; failAt <= kMostWrites; ++failAt) {
    presenter_->Clear();
    presenter_->Answer({vor::kAnswerYes, vor::kAnswerNo});
    vortest::FullDiskVfs::Arm(failAt, stayFull);
    ClickOk(dialog);
    vortest::FullDiskVfs::Disarm();
    if (vortest::FullDiskVfs::failures() == 0) break;
    const QByteArray failure = "write " + QByteArray::number(failAt);
    const std::vector<int> shown = presenter_->TextNumbers();
    QVERIFY2(shown.size() >= 4 && shown.back() == ids::kNotCleared, failure);
    const int step = shown[shown.size() - 2];
    QVERIFY2(step == vor::text::kFileLockError || step == vor::text::kFileWriteError ||
                 step == vor::text::kFileUnlockError,
             failure);
    steps.insert(step);
    QVERIFY2(recorder.received.empty(), failure);
    QVERIFY2(!vor::store::InStoreTransaction(), failure);
    // As the store reads the file now, and as it lies on the disk.
    QVERIFY2(StoredItems() == records, failure);
    QVERIFY2(FileBytes(path) == before, failure);
  }
  QVERIFY2(failAt > 1, "the clear wrote nothing");
  // The disk filled up inside the clear, not only at its edges.
  QVERIFY(steps.count(vor::text::kFileUnlockError) == 1 ||
          steps.count(vor::text::kFileWriteError) == 1);
  QVERIFY(failAt <= kMostWrites);
  QCOMPARE(presenter_->TextNumbers(),
           (std::vector<int>{ids::kConfirmClear, ids::kBackupRecommended}));
  QCOMPARE(StoredPayees().size(), qsizetype(Items().size() - 10));
  ExpectOneHistoryHint(recorder);
}

// An empty history file has no first item: the clear fails with 9178 and 9438, and the store's
// own question offers the backup back. OK restores it (and the register windows hear of it);
// Cancel is reported as a restore that did not happen.
void ClearHistoryTest::emptyHistoryFileFailsAndOffersTheRestore_data() {
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("restored");
  QTest::newRow("OK restores the backup") << int(vor::kAnswerOk) << true;
  QTest::newRow("Cancel keeps the empty file") << int(vor::kAnswerCancel) << false;
}

void ClearHistoryTest::emptyHistoryFileFailsAndOffersTheRestore() {
  QFETCH(int, answer);
  QFETCH(bool, restored);
  QCOMPARE(StopStore(), QStringList());
  QVERIFY(StartStore({.today = kToday, .presenterAfterStore = true}));
  WriteItems();
  QCOMPARE(BKUPHST(1), int16_t{0});
  HistoryRecord item{};
  while (STARTHST(&item, 0, 0) == 0) QCOMPARE(DELETEHST(&item), int16_t{0});
  QCOMPARE(StoredPayees(), QStringList());

  HintRecorder recorder(store_->document());
  CVor43Dialog dialog(store_->document());
  dialog.show();
  // The two error boxes take their OK; the store's question the answer of the row.
  presenter_->Answer({vor::kAnswerYes, vor::kAnswerNo, vor::kAnswerOk, vor::kAnswerOk, answer});
  ClickOk(dialog);

  std::vector<int> shown = {ids::kConfirmClear, ids::kBackupRecommended, vor::text::kFileStartError,
                            ids::kNotCleared, 0};
  if (!restored) shown.push_back(vor::text::kFileRestoreError);
  QCOMPARE(presenter_->TextNumbers(), shown);
  const std::vector<vor::MessageRequest>& boxes = presenter_->Requests();
  QCOMPARE(boxes[2].caption, LoadText(vor::text::kHistoryFileError));
  QCOMPARE(boxes[2].text, LoadText(vor::text::kFileStartError));
  QVERIFY(boxes[4].text.contains(QStringLiteral("HST0300.BAK")));
  QCOMPARE(StoredPayees(), restored ? PayeesWithout({}) : QStringList());
  QCOMPARE(recorder.received.size(), size_t{restored ? 1u : 0u});
  if (restored) ExpectOneHistoryHint(recorder);
  QVERIFY(dialog.isVisible());
}

// An account deleted by another workstation after the list was filled cannot be read: the
// dialog says so and takes no account until one is read.
void ClearHistoryTest::accountThatCannotBeReadIsNotSelected() {
  CVor43Dialog dialog(store_->document());
  dialog.show();
  QCOMPARE(dialog.selectedBankId(), int16_t{1});
  BankRecord gone = masterstest::BankKey(3);
  QCOMPARE(READBNK(&gone, 0), int16_t{0});
  QCOMPARE(DELETEBNK(&gone), int16_t{0});
  Pick(dialog.findChild<QComboBox*>(ControlName(ids::kBankAccount)),
       QStringLiteral("3-Joint Checking"));
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{vor::text::kFileReadError});
  QCOMPARE(presenter_->Requests().back().caption, LoadText(vor::text::kBankFileError));
  QCOMPARE(presenter_->Requests().back().text,
           LoadText(vor::text::kFileReadError) + QStringLiteral("\n3-Joint Checking"));
  QCOMPARE(dialog.selectedBankId(), int16_t{0});
  presenter_->Clear();
  ClickOk(dialog);
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{ids::kNoAccount});
  QCOMPARE(StoredPayees(), PayeesWithout({}));
}

void ClearHistoryTest::clearFieldsEmptiesEveryField() {
  CVor43Dialog dialog(store_->document());
  dialog.show();
  QVERIFY(QTest::qWaitForWindowActive(&dialog));
  Choose(dialog, QStringLiteral("3-Joint Checking"), true, true, true);
  dialog.findChild<QLineEdit*>(ControlName(ids::kCutOffDate))->setFocus();
  auto* clear = dialog.findChild<QAction*>(QStringLiteral("cmd57632"));
  QVERIFY(clear);
  QCOMPARE(clear->text(), QStringLiteral("&Clear Fields"));
  clear->trigger();
  QCOMPARE(dialog.findChild<QLineEdit*>(ControlName(ids::kCutOffDate))->text(), QString());
  for (int id : {ids::kDeleteUncleared, ids::kDeleteCash, ids::kDeleteTaxDeductible}) {
    QVERIFY(!dialog.findChild<QCheckBox*>(ControlName(id))->isChecked());
  }
  QCOMPARE(dialog.findChild<QComboBox*>(ControlName(ids::kBankAccount))->currentIndex(), -1);
  QCOMPARE(dialog.selectedBankId(), int16_t{0});
  QCOMPARE(FocusedControl(&dialog), ControlName(ids::kBankAccount));
  QVERIFY(dialog.findChild<QAction*>(QStringLiteral("cmd9003")));
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>());
}

void ClearHistoryTest::withoutRightOkIsDisabled() {
  store_->SignOnWithRights({0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 5, 6});
  CVor43Dialog dialog(store_->document());
  QVERIFY(!dialog.findChild<QPushButton*>(ControlName(1))->isEnabled());
  dialog.accept();
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>());
  QCOMPARE(StoredPayees(), PayeesWithout({}));
}

void ClearHistoryTest::catalogRunsTheDialogModally() {
  WindowCatalog catalog;
  RegisterBankWindows(catalog);
  QVERIFY(catalog.dialogs.count(vor::window::kClearHistory) == 1);
  presenter_->Answer({vor::kAnswerYes, vor::kAnswerNo});
  const bool ran = vortest::RunWithModal(
      [&] { catalog.dialogs[vor::window::kClearHistory](store_->document(), nullptr); },
      [](QDialog& dialog) {
        QCOMPARE(dialog.objectName(), QStringLiteral("d4300"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("c1")), Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("c2")), Qt::LeftButton);
      });
  QVERIFY(ran);
  QCOMPARE(StoredPayees(), PayeesWithout({"1 cleared", "1 on cut-off"}));
}

QTEST_MAIN(ClearHistoryTest)
#include "clear_history_gui_test.moc"
