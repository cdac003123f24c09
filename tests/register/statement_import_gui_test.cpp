// Reconciling from the bank's statement file: the file read through replaceable services (the
// statements and the matcher are the test's own), the closing date and balance taken over, the
// account number checked, files refused with their message and nothing changed, the matched items
// cleared only once the user confirms, and the reconciliation reaching balance with its OK
// keeping the statement's transaction ids.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

#include "../masters/masters_test_support.h"
#include "modal_helper.h"
#include "register/csv_mapping_dialog.h"
#include "register/reconcile_account.h"
#include "register/reconcile_ids.h"
#include "register/register_entry_ids.h"
#include "register/statement_import.h"
#include "register/uncleared_items.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "shell/control_names.h"
#include "shell/conversions.h"
#include "shell/grid_control.h"
#include "support/reconcile_support.h"

using namespace masterstest;
using namespace reconciletest;
using vor::reg::CVor8Dialog;
using vor::reg::CVor9Dialog;
using vor::reg::KeyOf;
using vor::reg::StatementServices;
namespace ids = vor::reconcile;
namespace st = vor::statement;

namespace {

// Amounts carry the bank's sign, minus for money out and plus for money in, whereas the register's
// items hold unsigned amounts and tell the direction by their type. A check number of 0 means that
// the line has none.
st::StatementLine Line(const char* id, DayNumber date, double amount, int32_t check = 0,
                       const char* payee = "") {
  st::StatementLine line;
  line.transactionId = id;
  line.date = date;
  line.amount = amount;
  line.checkNumber = check;
  line.payee = payee;
  return line;
}

// A matcher of the test's own: the first unused item of the same amount and direction; lines
// whose id was imported before are set aside.
st::MatchResult MatchByAmount(const st::Statement& statement,
                              const std::vector<HistoryRecord>& items, int,
                              const std::set<std::string>& importedIds) {
  st::MatchResult result;
  // One flag for each item, so an item can be given to one line at most. Two lines of the same
  // amount need two items.
  std::vector<bool> used(items.size(), false);
  for (size_t line = 0; line < statement.lines.size(); ++line) {
    const st::StatementLine& wanted = statement.lines[line];
    // Tested before the search, so a line taken over by an earlier import cannot use up an item
    // that belongs to a new one.
    if (importedIds.count(wanted.transactionId) != 0) {
      result.alreadyImported.push_back(line);
      continue;
    }
    bool found = false;
    for (size_t item = 0; item < items.size() && !found; ++item) {
      const bool deposit = items[item].itemType == 9;
      // Type 9 is money in and must meet a positive line; the other types must meet a negative
      // one. The 0.001 absorbs rounding in the doubles but is far below a cent. The line T1 of
      // -50.00 thus finds the check of 50.00, while a line of +30.00 does not take the ATM
      // withdrawal of 30.00.
      if (used[item] || deposit != (wanted.amount > 0) ||
          std::fabs(items[item].amount - std::fabs(wanted.amount)) > 0.001) {
        continue;
      }
      used[item] = true;
      found = true;
      // Both numbers are positions, the first in the statement's lines and the second in the items
      // handed in, so they hold only for these two lists in this order.
      result.matches.push_back({line, item});
    }
    if (!found) result.unmatchedLines.push_back(line);
  }
  return result;
}

}  // namespace

class StatementImportTest : public QObject, public StoreTest {
  Q_OBJECT

 private slots:
  void init() {
    QVERIFY(StartStore({.today = kToday, .presenterAfterStore = true}));
    QVERIFY(WriteBank(1000.00));
    // The account is stored with a hyphen and the statement carries 123456 without one. The usual
    // import therefore also proves that punctuation is ignored when the two are compared.
    QVERIFY(ChangeBank(1, [](BankRecord& bank) { std::strcpy(bank.accountId, "12-3456"); }));
    store_->document().currentBank = QStringLiteral("1-First National");
    // Three uncleared items, of which the statement knows the first two. With those cleared, the
    // closing balance of 1,030.00 less the withdrawal of 30.00 gives the account's 1,000.00. Other
    // amounts here would upset the balances expected in several tests.
    check_ = WriteItem({.itemType = 2,
                        .date = Day(3, 5),
                        .amount = 50.00,
                        .checkNumber = 101,
                        .payee = "Hardware"});
    deposit_ = WriteItem({.itemType = 9, .date = Day(3, 10), .amount = 200.00});
    withdrawal_ = WriteItem({.itemType = 5, .date = Day(3, 20), .amount = 30.00, .payee = "ATM"});
    QVERIFY(check_.sequence != 0 && deposit_.sequence != 0 && withdrawal_.sequence != 0);
    // One test object serves all tests, so the initial values of the members hold for the first
    // one alone. Whatever a test may change has to be set again here.
    statement_ = st::Statement{};
    statement_.accountId = "123456";
    statement_.closingDate = Day(3, 28);
    statement_.hasClosingBalance = true;
    statement_.closingBalance = 1030.00;
    // T1 belongs to the check and T2 to the deposit, each a day later than in the register. T3 has
    // no item and stays unmatched.
    statement_.lines = {Line("T1", Day(3, 6), -50.00, 101, "HARDWARE"),
                        Line("T2", Day(3, 11), 200.00), Line("T3", Day(3, 27), -2.50, 0, "FEE")};
    chosen_ = QStringLiteral("/statements/march.ofx");
    kind_ = st::FileKind::kOfx;
    readError_ = st::ImportError{};
    haveMapping_ = true;
    importedBefore_.clear();
    saved_.clear();
    saves_ = 0;
  }
  void cleanup() {
    // The dialog works on the store's document, so it has to be gone before the store is stopped.
    dialog_.reset();
    QCOMPARE(StopStore(), QStringList());
  }

  void theStatementFillsDateAndBalance_data();
  void theStatementFillsDateAndBalance();
  void aRefusedImportChangesNothing_data();
  void aRefusedImportChangesNothing();
  void matchedItemsAreClearedOnlyWhenConfirmed();
  void theImportReachesBalanceAndOkKeepsItsIds();
  void cancelAndAnotherAccountForgetTheStatement();
  void anUnmatchedLineIsEnteredWithItsValues_data();
  void anUnmatchedLineIsEnteredWithItsValues();
  void theEntryDialogShowsTheProposal();
  void theCsvMappingIsCheckedOnOk_data();
  void theCsvMappingIsCheckedOnOk();

 private:
  void Open() {
    dialog_ = std::make_unique<CVor8Dialog>(store_->document());
    // The services go in before anything can be pressed, so no test opens a real file dialog or
    // reads a real file. A QVERIFY that fails in a helper like this leaves the helper alone, and
    // the calling test goes on.
    dialog_->SetStatementServices(Services());
    dialog_->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog_.get()));
  }
  StatementServices Services() {
    StatementServices services;
    // The functions look at the members when they are called and not when they are made. A test
    // sets the members to choose what the file dialog, the reader and the id store will answer.
    services.chooseFile = [this](QWidget*) { return chosen_; };
    services.detect = [this](const std::string&) { return kind_; };
    services.readOfx = [this](const std::string&, st::Statement* statement, st::ImportError* error,
                              const st::Progress& progress) {
      // The progress function may be empty, and calling an empty std::function throws. Its answer
      // is ignored here.
      if (progress) (void)progress(100);
      // An error without a message stands for a file that reads well, which is what init sets.
      if (!readError_.message.empty()) {
        *error = readError_;
        return false;
      }
      *statement = statement_;
      return true;
    };
    // The mapping is left as it came in; false stands for the mapping dialog being cancelled.
    services.chooseMapping = [this](QWidget*, const std::string&, int16_t, st::CsvMapping*) {
      return haveMapping_;
    };
    services.readCsv = [this](const std::string&, const st::CsvMapping&, st::Statement* statement,
                              st::ImportError* error, const st::Progress&) {
      if (!readError_.message.empty()) {
        *error = readError_;
        return false;
      }
      *statement = statement_;
      // A CSV statement is handed over without an account number and a closing balance. They are
      // removed from the copy, so statement_ keeps both.
      statement->accountId.clear();
      statement->hasClosingBalance = false;
      return true;
    };
    services.match = MatchByAmount;
    services.loadImportedIds = [this](int16_t) { return importedBefore_; };
    // Counts the calls besides keeping the ids, because an empty saved_ alone could not tell "not
    // saved" from "saved without ids".
    services.saveImportedIds = [this](int16_t, const std::set<std::string>& ids) {
      ++saves_;
      saved_ = ids;
      return true;
    };
    return services;
  }
  QLineEdit* Field(int id) { return Control<QLineEdit>(dialog_.get(), id); }
  void Click(int id) { QTest::mouseClick(Control<QPushButton>(dialog_.get(), id), Qt::LeftButton); }
  void Run(QWidget* window, int command) {
    // Actions are found by the object name made from the command number, so this takes the menu's
    // way to a command and not the button's.
    auto* action = window->findChild<QAction*>(vor::CommandName(command));
    QVERIFY(action);
    action->trigger();
  }
  // Presses Clear Items... and runs act in the uncleared-items list it opens.
  void ClearItemsWith(const std::function<void(CVor9Dialog&)>& act) {
    // The click does not return while the list is open. Each act passed in therefore ends by
    // pressing button 1 or 2 in the list, which closes it and lets the reconciliation go on.
    QVERIFY(vortest::RunWithModal([this] { Click(ids::kClearItems); },
                                  [act](QDialog& box) {
                                    auto* list = qobject_cast<CVor9Dialog*>(&box);
                                    QVERIFY(list);
                                    act(*list);
                                  }));
  }
  static void Press(QWidget* window, int button) {
    QTest::mouseClick(Control<QPushButton>(window, button), Qt::LeftButton);
  }
  static QStringList ListTexts(QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
  }

  std::unique_ptr<CVor8Dialog> dialog_;
  HistoryRecord check_{}, deposit_{}, withdrawal_{};
  st::Statement statement_;
  QString chosen_ = QStringLiteral("/statements/march.ofx");
  st::FileKind kind_ = st::FileKind::kOfx;
  st::ImportError readError_;
  bool haveMapping_ = true;
  std::set<std::string> importedBefore_, saved_;
  int saves_ = 0;
};

void StatementImportTest::theStatementFillsDateAndBalance_data() {
  QTest::addColumn<QString>("fileAccount");
  QTest::addColumn<double>("closingBalance");
  // 0 stands for no question expected, so no answer is prepared.
  QTest::addColumn<int>("answer");  // to the account question, when asked
  QTest::addColumn<std::vector<int>>("messages");
  QTest::addColumn<QString>("date");
  QTest::addColumn<QString>("balance");
  const std::vector<int> none;
  const std::vector<int> asked{ids::kTextOtherAccount};
  QTest::newRow("same number, other punctuation")
      << "123456" << 1030.00 << 0 << none << "03/28/1994"
      << "1,030.00";
  QTest::newRow("no number in the file") << "" << 1030.00 << 0 << none << "03/28/1994"
                                         << "1,030.00";
  QTest::newRow("another account, Yes")
      << "999" << 1030.00 << int(vor::kAnswerYes) << asked << "03/28/1994"
      << "1,030.00";
  // No drops the import as a whole: the date stays at the dialog's own 03/31/1994, and the balance
  // stays empty even though the file had one.
  QTest::newRow("another account, No")
      << "999" << 1030.00 << int(vor::kAnswerNo) << asked << "03/31/1994"
      << "";
  QTest::newRow("overdrawn: unsigned, as typed") << "123456" << -12.34 << 0 << none << "03/28/1994"
                                                 << "12.34";
}

void StatementImportTest::theStatementFillsDateAndBalance() {
  QFETCH(QString, fileAccount);
  QFETCH(double, closingBalance);
  QFETCH(int, answer);
  QFETCH(std::vector<int>, messages);
  QFETCH(QString, date);
  QFETCH(QString, balance);
  statement_.accountId = fileAccount.toStdString();
  statement_.closingBalance = closingBalance;
  Open();
  // Taken after the dialog has opened, so that what is compared later is the import alone.
  const FileBytes before = AllBytes();
  // Prepared before the click, because the question comes up and is answered while the click is
  // still running.
  if (answer != 0) presenter_->Answer(answer);
  Click(ids::kImportStatementButton);
  QCOMPARE(Messages(), messages);
  QCOMPARE(Field(ids::kStatementDate)->text(), date);
  QCOMPARE(Field(ids::kStatementBalance)->text(), balance);
  // In this table an empty balance marks the one row where the import is dropped. The dialog must
  // then hold no statement and count as unchanged, so that closing it has nothing to ask about.
  QCOMPARE(dialog_->imported().has_value(), !balance.isEmpty());
  QCOMPARE(dialog_->changed(), !balance.isEmpty());
  // The import changes only what is shown.
  QVERIFY(AllBytes() == before);
  QCOMPARE(saves_, 0);
}

void StatementImportTest::aRefusedImportChangesNothing_data() {
  QTest::addColumn<bool>("account");
  QTest::addColumn<QString>("chosen");
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("readError");
  QTest::addColumn<int>("errorLine");
  QTest::addColumn<bool>("mapping");
  // 0 means that no message may appear, as when the user cancels one of the dialogs on the way.
  QTest::addColumn<int>("message");
  QTest::addColumn<QString>("shown");  // a part of the message's text
  const int ofx = int(st::FileKind::kOfx);
  const int csv = int(st::FileKind::kCsv);
  QTest::newRow("no account") << false << "/s.ofx" << ofx << "" << 0 << true
                              << int(ids::kTextBankRequired) << "";
  QTest::newRow("file dialog cancelled") << true << "" << ofx << "" << 0 << true << 0 << "";
  QTest::newRow("not a statement") << true << "/notes.txt" << int(st::FileKind::kUnknown) << "" << 0
                                   << true << int(ids::kTextNotAStatement) << "/notes.txt";
  QTest::newRow("truncated OFX") << true << "/s.ofx" << ofx << "The file ends inside a transaction"
                                 << 0 << true << int(ids::kTextNotRead)
                                 << "The file ends inside a transaction";
  QTest::newRow("CSV date with its line")
      << true << "/s.csv" << csv << "\"31/31/94\" is not a date" << 7 << true
      << int(ids::kTextNotRead) << "Line 7: \"31/31/94\" is not a date";
  QTest::newRow("CSV mapping cancelled") << true << "/s.csv" << csv << "" << 0 << false << 0 << "";
}

void StatementImportTest::aRefusedImportChangesNothing() {
  QFETCH(bool, account);
  QFETCH(QString, chosen);
  QFETCH(int, kind);
  QFETCH(QString, readError);
  QFETCH(int, errorLine);
  QFETCH(bool, mapping);
  QFETCH(int, message);
  QFETCH(QString, shown);
  // The dialog takes its account from the document when it opens, so this has to come before Open.
  if (!account) store_->document().currentBank.clear();
  chosen_ = chosen;
  kind_ = static_cast<st::FileKind>(kind);
  readError_ = {readError.toStdString(), errorLine};
  haveMapping_ = mapping;
  Open();
  // A value typed by hand, so that a refused import that cleared or overwrote the field would be
  // noticed.
  Retype(Field(ids::kStatementBalance), QStringLiteral("77"));
  const FileBytes before = AllBytes();
  // Goes through the command, where the other tests press the button, so both ways to the import
  // are covered.
  Run(dialog_.get(), ids::kImportStatement);
  QCOMPARE(Messages(), message == 0 ? std::vector<int>() : std::vector<int>({message}));
  if (!shown.isEmpty()) {
    const QString text = presenter_->Requests()[0].text;
    QVERIFY2(text.contains(shown), qPrintable(text));
  }
  QCOMPARE(Field(ids::kStatementDate)->text(), QStringLiteral("03/31/1994"));
  QCOMPARE(Field(ids::kStatementBalance)->text(), QStringLiteral("77"));
  QVERIFY(!dialog_->imported().has_value());
  QVERIFY(AllBytes() == before);
}

void StatementImportTest::matchedItemsAreClearedOnlyWhenConfirmed() {
  // The line T0 is on the statement but its id is already known. It must show up neither among the
  // matches nor among the unmatched lines, where only the fee remains.
  importedBefore_ = {"T0"};
  statement_.lines.push_back(Line("T0", Day(3, 2), 30.00));  // cleared by an earlier import
  Open();
  Click(ids::kImportStatementButton);
  QCOMPARE(Messages(), std::vector<int>());
  // Taken after the import and before the list is opened, so it covers the opening of the list,
  // the marking of the matches and the No.
  const FileBytes before = AllBytes();
  QStringList seen;
  // The figures are gathered in seen and compared after the list has closed. A comparison that
  // fails in here leaves only this function, before the list's Cancel is pressed.
  ClearItemsWith([&](CVor9Dialog& list) {
    namespace un = vor::uncleared;
    // Matched and shown, nothing written yet.
    QCOMPARE(list.matchedKeys(),
             std::vector<vor::reg::HistoryKey>({KeyOf(check_), KeyOf(deposit_)}));
    QCOMPARE(ListTexts(list.unmatchedLines()),
             QStringList({QStringLiteral("03/27/1994  -2.50  FEE")}));
    QVERIFY(AllBytes() == before);
    seen << FieldText(&list, un::kAdjustedBalance);
    // No to the question clears nothing.
    presenter_->Answer(vor::kAnswerNo);
    Press(&list, un::kClearMatched);
    QVERIFY(AllBytes() == before);
    // The three items are still listed, so No has not even taken them out of view.
    QCOMPARE(list.rowKeys().size(), size_t(3));
    // Yes clears both through Clear Item: the totals move and Undo takes the last back.
    presenter_->Answer(vor::kAnswerYes);
    Press(&list, un::kClearMatched);
    QCOMPARE(list.rowKeys(), std::vector<vor::reg::HistoryKey>({KeyOf(withdrawal_)}));
    QVERIFY(list.matchedKeys().empty());
    // With no matches left the button has nothing to do, and it must not ask again.
    QVERIFY(!Control<QPushButton>(&list, un::kClearMatched)->isEnabled());
    seen << FieldText(&list, un::kAdjustedBalance) << FieldText(&list, un::kUnclearedDeposits)
         << FieldText(&list, un::kUnclearedChecks);
    // The items are stored as cleared at once, while the list is still open, and Undo writes the
    // deposit back the same way. Closing the list is not what saves them.
    QCOMPARE(StoredItem(KeyOf(check_)).cleared, int16_t(1));
    QCOMPARE(StoredItem(KeyOf(deposit_)).cleared, int16_t(1));
    Run(&list, vor::command::kUndo);
    QCOMPARE(StoredItem(KeyOf(deposit_)).cleared, int16_t(0));
    seen << FieldText(&list, un::kAdjustedBalance);
    Press(&list, 2);
  });
  QCOMPARE(Messages(), std::vector<int>({vor::uncleared::kTextClearMatchedAsk,
                                         vor::uncleared::kTextClearMatchedAsk}));
  // 1030 + 200 - 50 - 30; then with the check and the deposit cleared; then the deposit back.
  QCOMPARE(seen, QStringList({"1,150.00", "1,000.00", "0.00", "30.00", "1,200.00"}));
  // The ids are kept by the reconciliation's OK and not by the clearing. If they were saved here,
  // a reconciliation given up later could not import the same lines again.
  QCOMPARE(saves_, 0);
}

void StatementImportTest::theImportReachesBalanceAndOkKeepsItsIds() {
  importedBefore_ = {"T0"};
  // The fee is on the statement but not in the register: the statement balance leaves it out
  // here, the fee's entry being the user's.
  Open();
  Click(ids::kImportStatementButton);
  ClearItemsWith([this](CVor9Dialog& list) {
    presenter_->Answer(vor::kAnswerYes);
    Press(&list, vor::uncleared::kClearMatched);
    Press(&list, 1);
  });
  QCOMPARE(Messages(), std::vector<int>({vor::uncleared::kTextClearMatchedAsk}));
  QCOMPARE(Field(ids::kAccountBalance)->text(), QStringLiteral("1,000.00"));
  // 1,030.00 on the statement less the withdrawal of 30.00 that is still open gives the same
  // 1,000.00 as the account, so OK can accept it.
  QCOMPARE(Field(ids::kAdjustedBalance)->text(), QStringLiteral("1,000.00"));
  QCOMPARE(saves_, 0);
  Click(1);
  // The messages are still the one question from the list, so OK went through without a word.
  QCOMPARE(Messages(), std::vector<int>({vor::uncleared::kTextClearMatchedAsk}));
  const BankRecord bank = ReadBank(1);
  QCOMPARE(bank.statementDate, Day(3, 28));
  // QCOMPARE allows doubles a small difference; a plain == in QVERIFY asks for the exact amount.
  QVERIFY(bank.statementBalance == 1030.00);
  QCOMPARE(StoredItem(KeyOf(withdrawal_)).cleared, int16_t(0));
  QCOMPARE(saves_, 1);
  // The ids of the earlier import are kept and those of this statement added. T3 is among them
  // although no item matched it, so it counts as imported next time.
  QCOMPARE(saved_, std::set<std::string>({"T0", "T1", "T2", "T3"}));
  QVERIFY(!dialog_->imported().has_value());
}

void StatementImportTest::cancelAndAnotherAccountForgetTheStatement() {
  BankRecord savings = MakeBank(2, "Savings", 2);
  QVERIFY(Write(savings));
  Open();
  Click(ids::kImportStatementButton);
  QVERIFY(dialog_->imported().has_value());
  Pick(Control<QComboBox>(dialog_.get(), ids::kAccount), QStringLiteral("2-Savings"));
  // A statement belongs to the account it was read for. Kept after the change, its date, balance
  // and ids could be saved with the other account.
  QVERIFY(!dialog_->imported().has_value());
  QCOMPARE(Field(ids::kStatementBalance)->text(), QString());
  // Cancel after an import asks first, like typed statement data, and keeps no ids.
  Pick(Control<QComboBox>(dialog_.get(), ids::kAccount), QStringLiteral("1-First National"));
  // Choosing the first account again does not bring the statement back, so it has to be imported
  // once more before Cancel can be tried.
  Click(ids::kImportStatementButton);
  presenter_->Answer(vor::kAnswerYes);
  Click(2);
  // One message in the whole test: neither the imports nor the change of account asked anything.
  QCOMPARE(Messages(), std::vector<int>({ids::kTextStatementEntered}));
  QCOMPARE(saves_, 0);
}

void StatementImportTest::anUnmatchedLineIsEnteredWithItsValues_data() {
  QTest::addColumn<double>("amount");
  QTest::addColumn<int>("check");
  QTest::addColumn<int>("kind");
  QTest::addColumn<int>("itemType");
  QTest::newRow("a charge is a withdrawal")
      << -2.50 << 0 << int(vor::reg::EntryKind::kWithdrawal) << 5;
  QTest::newRow("money paid in is a deposit")
      << 4.75 << 0 << int(vor::reg::EntryKind::kDeposit) << 9;
  // The check number decides before the sign does. The same -2.50 is a withdrawal without a number
  // and a check with 1077.
  QTest::newRow("a check number is a check")
      << -2.50 << 1077 << int(vor::reg::EntryKind::kCheck) << 2;
}

void StatementImportTest::anUnmatchedLineIsEnteredWithItsValues() {
  QFETCH(double, amount);
  QFETCH(int, check);
  QFETCH(int, kind);
  QFETCH(int, itemType);
  // Takes the place of the fee, so this line is again the one without an item; the first two still
  // match.
  statement_.lines[2] = Line("T3", Day(3, 27), amount, check, "FEE");
  // The closing balance moves with the line, since the entry will move the account too. For -2.50
  // the statement closes at 1,027.50, less the open 30.00 is 997.50, which is 1,000.00 - 2.50.
  statement_.closingBalance = 1030.00 + amount;
  Open();
  Click(ids::kImportStatementButton);
  std::vector<int> kinds;
  vor::reg::EntryProposal proposed;
  QStringList after;
  bool moved = true;
  ClearItemsWith([&](CVor9Dialog& list) {
    namespace un = vor::uncleared;
    list.SetProposedEntryRunner([&](CVorDoc&, QWidget*, vor::reg::EntryKind entryKind,
                                    BankRecord& bank, const vor::reg::EntryProposal& proposal,
                                    std::vector<vor::reg::HistoryKey>* keys) {
      // Collected in a list and not in a single value, so that the comparison with one kind also
      // proves that the dialog was run once.
      kinds.push_back(int(entryKind));
      proposed = proposal;
      // The entry as the dialog would write it, the account moved with it.
      const HistoryRecord item = WriteItem({.itemType = int16_t(itemType),
                                            .date = proposal.date,
                                            .amount = proposal.amount,
                                            .checkNumber = proposal.checkNumber,
                                            .payee = "FEE"});
      // QVERIFY returns without a value when it fails, which a function that must return one
      // cannot do. The outcome is kept in moved and checked after the list has closed.
      moved = moved && ChangeBank(1, [&](BankRecord& stored) {
                stored.balance += itemType == 9 ? proposal.amount : -proposal.amount;
              });
      // The list gets the new balance through this buffer, so it is read again after the account
      // has been changed.
      bank = ReadBank(1);
      keys->push_back(KeyOf(item));
      return false;
    });
    // The first line is chosen from the start.
    QCOMPARE(list.unmatchedLines()->currentRow(), 0);
    Press(&list, un::kEnterLine);
    // The line has left the unmatched ones (0), and its new item has joined the three from init
    // (4).
    after << QString::number(list.unmatchedLines()->count())
          << QString::number(list.rowKeys().size());
    presenter_->Answer(vor::kAnswerYes);
    // The entered line is on the statement: Clear Matched clears it with the others, and the
    // list then balances with the one item the statement does not hold (the ATM withdrawal).
    Press(&list, un::kClearMatched);
    after << FieldText(&list, un::kAccountBalance) << FieldText(&list, un::kAdjustedBalance)
          << QString::number(list.rowKeys().size());
    Press(&list, 1);
  });
  QCOMPARE(Messages(), std::vector<int>({vor::uncleared::kTextClearMatchedAsk}));
  QVERIFY(moved);
  QCOMPARE(kinds, std::vector<int>({kind}));
  QVERIFY(proposed.amount == std::fabs(amount));
  QCOMPARE(proposed.date, Day(3, 27));
  QCOMPARE(proposed.payee, QStringLiteral("FEE"));
  QCOMPARE(proposed.checkNumber, int32_t(check));
  const QString balance = FormatAmount(1000.00 + amount);
  QCOMPARE(after, QStringList({"0", "4", balance, balance, "1"}));
  // OK stores the statement only if the two balances agree, so the saved balance and the one
  // saving of ids below also prove that the entered line counted.
  Click(1);
  QVERIFY(ReadBank(1).statementBalance == 1030.00 + amount);
  QCOMPARE(saves_, 1);
}

void StatementImportTest::theEntryDialogShowsTheProposal() {
  namespace entry = vor::register_entry;
  BankRecord bank = ReadBank(1);
  vor::reg::EntryProposal proposal;
  proposal.amount = 2.50;
  proposal.date = Day(3, 27);
  proposal.payee = QStringLiteral("Monthly Account Fee");
  QStringList shown;
  std::vector<vor::reg::HistoryKey> keys;
  // The box exists only while the call runs, so its texts are read inside and compared afterwards.
  QVERIFY(vortest::RunWithModal(
      [&] {
        (void)vor::reg::RunProposedEntry(store_->document(), nullptr,
                                         vor::reg::EntryKind::kWithdrawal, bank, proposal, &keys);
      },
      [&](QDialog& box) {
        // The entry dialogs number their controls from a base for each template plus a common
        // offset. The base has to belong to the kind run here, the withdrawal.
        const int base = entry::kWithdrawalTemplate;
        shown << FieldText(&box, base + entry::kAmountOffset)
              << FieldText(&box, base + entry::kDateOffset)
              << FieldText(&box, base + entry::kDescriptionOffset);
        QTest::mouseClick(Control<QPushButton>(&box, 2), Qt::LeftButton);
      }));
  QCOMPARE(shown, QStringList({"2.50", "03/27/1994", "Monthly Account Fee"}));
  // Button 2 leaves the dialog without writing, so a proposal that was only looked at adds no
  // item.
  QVERIFY(keys.empty());
}

void StatementImportTest::theCsvMappingIsCheckedOnOk_data() {
  // The columns chosen (0 is none, 1 the first column), the date format; the message of OK, and
  // the mapping it gives as "date amount debit credit check payee".
  QTest::addColumn<QList<int>>("columns");
  QTest::addColumn<QString>("format");
  QTest::addColumn<int>("message");
  QTest::addColumn<QString>("mapping");
  namespace m = vor::csv_mapping;
  // The choices stand in the order date, amount, debit, credit, check, payee. The mapping counts
  // from 0 with -1 for none, so each choice is lowered by one: 1 3 0 0 2 4 becomes 0 2 -1 -1 1 3.
  QTest::newRow("signed amount") << QList<int>{1, 3, 0, 0, 2, 4} << "dd.MM.yyyy" << 0
                                 << "0 2 -1 -1 1 3";
  // The amount may be left out when both a debit and a credit column are chosen. Column 5 can be
  // chosen although the preview has four columns.
  QTest::newRow("debit and credit")
      << QList<int>{2, 0, 4, 5, 0, 3} << "MM/dd/yyyy" << 0 << "1 -1 3 4 -1 2";
  QTest::newRow("no date column") << QList<int>{0, 3, 0, 0, 0, 0} << "MM/dd/yyyy"
                                  << int(m::kTextColumnsNeeded) << "";
  // Half a pair is not enough: without the credit column the money paid in would be lost, so this
  // counts as missing columns.
  QTest::newRow("a debit without a credit")
      << QList<int>{1, 0, 4, 0, 0, 0} << "MM/dd/yyyy" << int(m::kTextColumnsNeeded) << "";
  // A format of blanks counts as none. The columns are complete here, so the message can only
  // concern the format.
  QTest::newRow("no date format") << QList<int>{1, 3, 0, 0, 0, 0} << " "
                                  << int(m::kTextFormatNeeded) << "";
}

void StatementImportTest::theCsvMappingIsCheckedOnOk() {
  QFETCH(QList<int>, columns);
  QFETCH(QString, format);
  QFETCH(int, message);
  QFETCH(QString, mapping);
  namespace m = vor::csv_mapping;
  st::CsvMapping kept;
  // Neither separator is touched by the test after this, so finding both in the mapping at the end
  // shows that they passed through the dialog unchanged.
  kept.decimalSeparator = ',';
  kept.fieldSeparator = ';';
  const std::vector<std::vector<std::string>> preview = {
      {"Date", "Check", "Amount", "Payee"}, {"03.05.1994", "101", "-50,00", "Hardware"}};
  vor::reg::CsvMappingDialog dialog(kept, preview);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  // The file's first lines are shown to choose by, and the kept separators are chosen.
  auto* table = dialog.findChild<QTableWidget*>(ControlName(m::kPreview));
  QVERIFY(table);
  // Table rows and columns count from 0, so this is the amount in the second line. It is shown as
  // the file has it, with its decimal comma.
  QCOMPARE(table->item(1, 2)->text(), QStringLiteral("-50,00"));
  QCOMPARE(Control<QComboBox>(&dialog, m::kDecimal)->currentText(), QStringLiteral(","));
  QCOMPARE(Control<QComboBox>(&dialog, m::kField)->currentText(), QStringLiteral(";"));
  // In the order of the columns table. Reordering one without the other would put the choices into
  // the wrong boxes.
  const int ids[] = {m::kDate, m::kAmount, m::kDebit, m::kCredit, m::kCheck, m::kPayee};
  for (int i = 0; i < 6; ++i) Control<QComboBox>(&dialog, ids[i])->setCurrentIndex(columns[i]);
  Retype(Control<QLineEdit>(&dialog, m::kDateFormat), format);
  QTest::mouseClick(Control<QPushButton>(&dialog, 1), Qt::LeftButton);
  QCOMPARE(Messages(), message == 0 ? std::vector<int>() : std::vector<int>({message}));
  QCOMPARE(dialog.result(), message == 0 ? int(QDialog::Accepted) : int(QDialog::Rejected));
  // The result of a dialog that has not been closed is also Rejected. Visibility is what tells a
  // refused OK, which leaves the dialog open for correction, from one that closed it.
  QCOMPARE(dialog.isVisible(), message != 0);
  if (message == 0) {
    const st::CsvMapping& chosen = dialog.mapping();
    QCOMPARE(QStringLiteral("%1 %2 %3 %4 %5 %6")
                 .arg(chosen.dateColumn)
                 .arg(chosen.amountColumn)
                 .arg(chosen.debitColumn)
                 .arg(chosen.creditColumn)
                 .arg(chosen.checkColumn)
                 .arg(chosen.payeeColumn),
             mapping);
    QCOMPARE(QString::fromStdString(chosen.dateFormat), format);
    QCOMPARE(chosen.decimalSeparator, ',');
    QCOMPARE(chosen.fieldSeparator, ';');
  }
  dialog.close();
}

QTEST_MAIN(StatementImportTest)
#include "statement_import_gui_test.moc"
