// A day's work in the check register with every window real: checks (one split) entered from the
// register, a deposit and a withdrawal, a check voided and a withdrawal corrected from the item
// detail, the month reconciled from the bank account window (items cleared, an undo, a deposit
// entered and a check corrected from the uncleared list), the stored figures checked after each
// step; the register following what the reconciliation's list entered, a split corrected, a void
// in any month, a forced reconciliation, and a void or correction refused with the concurrency
// message when another copy changed the item.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "masters/bank_account_information.h"
#include "masters/bank_ids.h"
#include "modal_helper.h"
#include "postings/posting_texts.h"
#include "register/item_detail.h"
#include "register/reconcile_ids.h"
#include "register/register_entry_ids.h"
#include "register/register_window.h"
#include "register/register_window_ids.h"
#include "register/register_windows.h"
#include "register/uncleared_items.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "shell/control_names.h"
#include "shell/conversions.h"
#include "shell/document.h"
#include "shell/grid_control.h"
#include "shell/main_frame.h"
#include "support/entry_support.h"
#include "support/register_support.h"

using masterstest::Control;
using masterstest::FieldText;
using masterstest::ReadBank;
using vor::reg::HistoryKey;
namespace reg = vor::check_register;
namespace detail = vor::item_detail;
namespace entry = vor::register_entry;
namespace split = vor::register_split;
namespace correct = vor::correct_item;
namespace rec = vor::reconcile;
namespace uncl = vor::uncleared;

Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// The statement comes at the end of March 1994; the register opens on 03/01/1994.
const QDate kToday(1994, 3, 31);

DayNumber March(int day) { return masterstest::Day(3, day, 1994); }

QString Money(double amount) { return entrytest::Money(amount); }

// The account's figures: "balance 1000.00 checks 100.00 withdrawals 0.00 deposits 500.00 high
// 1204".
QString BankFigures() {
  const BankRecord bank = ReadBank(1);
  return QStringLiteral("balance %1 checks %2 withdrawals %3 deposits %4 high %5")
      .arg(Money(bank.balance), Money(bank.checksThisMonth), Money(bank.withdrawalsThisMonth),
           Money(bank.depositsThisMonth))
      .arg(bank.highManualCheck);
}

// What the reconciliation stores in the account: "statement 03/31/1994 1182.50 5.00 0.00 2.50 |
// year 5.00 0.00 2.50".
QString StatementFigures() {
  const BankRecord bank = ReadBank(1);
  return QStringLiteral("statement %1 %2 %3 %4 %5 | year %6 %7 %8")
      .arg(bank.statementDate == 0 ? QStringLiteral("0") : FormatDate(bank.statementDate),
           Money(bank.statementBalance), Money(bank.statementServiceCharges),
           Money(bank.statementMiscCharges), Money(bank.statementInterest),
           Money(bank.serviceChargesThisYear), Money(bank.miscChargesThisYear),
           Money(bank.interestThisYear));
}

// The month and year totals of the four categories: "Rent 400.00/1200.00 | ...".
QString CategoryTotals() {
  QStringList totals;
  for (const char* name : {"Rent", "Utilities", "Groceries", "Salary"}) {
    const CategoryRecord category = masterstest::StoredCategory(QString::fromLatin1(name));
    totals << QStringLiteral("%1 %2/%3")
                  .arg(QLatin1String(name), Money(category.thisMonthTotal),
                       Money(category.thisYearTotal));
  }
  return totals.join(QStringLiteral(" | "));
}

// Every item of the history file: "MM/DD/YYYY check type | payee | description | amount |
// Slot=amount;... | cleared voided-date".
QStringList History() {
  QStringList items;
  for (const HistoryRecord& item : entrytest::AllHistory()) {
    const QStringList fields = entrytest::ItemText(item).split(QStringLiteral(" | "));
    // Date, bank, check, type and sequence | key | payee | description | amount | tax | entered |
    // splits | cleared voided | changeCount: the date, check and type, payee, description,
    // amount, splits, the marks.
    const QStringList head = fields[0].split(QLatin1Char(' '));
    items << QStringLiteral("%1 %2 %3 | %4 | %5 | %6 | %7 | %8")
                 .arg(head[0], head[2], head[3], fields[2], fields[3], fields[4], fields[7],
                      fields[8]);
  }
  return items;
}

// The first row of the grid whose text ("date|check|type|amount|payee|description") begins with
// start; 0 when none does.
int RowStarting(const GridControl* grid, const QString& start) {
  const QStringList rows = registertest::Rows(grid);
  for (qsizetype row = 0; row < rows.size(); ++row) {
    if (rows[row].startsWith(start)) return static_cast<int>(row) + 1;
  }
  return 0;
}

void Click(QWidget* window, int id) {
  auto* button = Control<QPushButton>(window, id);
  QVERIFY2(button, qPrintable(QStringLiteral("no button %1").arg(id)));
  QTest::mouseClick(button, Qt::LeftButton);
}

void Trigger(QWidget* window, int command) {
  auto* action = window->findChild<QAction*>(vor::CommandName(command));
  QVERIFY2(action, qPrintable(QStringLiteral("no command %1").arg(command)));
  action->trigger();
}

// A check typed in Enter a Check and posted with OK; with a split the split dialog takes the
// rows and OK.
struct Check {
  QString number, amount, date, name, description, category;
  std::vector<std::pair<QString, QString>> rows{};  // the split's categories and amounts
};

void EnterCheck(QDialog& dialog, const Check& check) {
  using entrytest::Type;
  Type(dialog, entry::kCheckNumber, check.number);
  Type(dialog, entry::kCheckAmount, check.amount);
  Type(dialog, entry::kCheckDate, check.date);
  Type(dialog, entry::kCheckName, check.name);
  Type(dialog, entry::kCheckDescription, check.description);
  // No category (a split check): the list's choice cleared.
  entrytest::Choose(dialog, entry::kCheckCategory,
                    check.category.isEmpty() ? QString() : check.category);
  entrytest::Tick(dialog, entry::kCheckSplit, !check.rows.empty());
  if (check.rows.empty()) {
    entrytest::Press(dialog, 1);
    return;
  }
  vortest::ModalScript rows([&check](QDialog& splitDialog) {
    QCOMPARE(splitDialog.objectName(), QStringLiteral("d%1").arg(split::kTemplate));
    for (size_t row = 0; row < check.rows.size(); ++row) {
      const int offset = static_cast<int>(row);
      entrytest::Choose(splitDialog, split::kFirstCategory + offset, check.rows[row].first);
      entrytest::Type(splitDialog, split::kFirstAmount + offset, check.rows[row].second);
    }
    entrytest::Press(splitDialog, 1);
  });
  entrytest::Press(dialog, 1);
  QVERIFY(rows.Ran());
}

// A withdrawal or deposit typed in its dialog (template 3400 or 3500) and posted with OK.
void EnterAmount(QDialog& dialog, int base, const QString& amount, const QString& date,
                 const QString& description, const QString& category) {
  QCOMPARE(dialog.objectName(), QStringLiteral("d%1").arg(base));
  entrytest::Type(dialog, base + entry::kAmountOffset, amount);
  entrytest::Type(dialog, base + entry::kDateOffset, date);
  entrytest::Type(dialog, base + entry::kDescriptionOffset, description);
  entrytest::Choose(dialog, base + entry::kCategoryOffset, category);
  entrytest::Press(dialog, 1);
}

// Types the new amount in the correction dialog and presses OK.
vortest::ModalScript::Action CorrectAmount(const QString& amount) {
  return [amount](QDialog& dialog) {
    QCOMPARE(dialog.objectName(), QStringLiteral("d%1").arg(correct::kTemplate));
    entrytest::Type(dialog, correct::kAmount, amount);
    entrytest::Press(dialog, 1);
  };
}

}  // namespace

class RegisterFlowTest : public QObject, public masterstest::StoreTest {
  Q_OBJECT

 private slots:
  void cleanup() {
    bankWindow_.reset();
    register_.reset();
    QCOMPARE(StopStore(), QStringList());
  }

  void aDaysWork_data();
  void aDaysWork();
  void aChangeOfAnItemChangedByAnotherCopyWritesNothing_data();
  void aChangeOfAnItemChangedByAnotherCopyWritesNothing();
  void theRegisterFollowsWhatTheReconciliationEntered();
  void aSplitCheckCorrectedFromItsDetailIsSplitAgain();
  void aReconciliationForcedInBalanceAfterTheListRefusedOk();
  void anItemEnteredAndVoidedLeavesTheFiguresAsTheyWere_data();
  void anItemEnteredAndVoidedLeavesTheFiguresAsTheyWere();

 private:
  // The data set: account 1 "First National" (checking, 1,000.00, checks 100.00 and deposits
  // 500.00 this month, highest manual check 1204) with its uncleared deposit of 03/02 (500.00,
  // Salary) and manual check 1204 of 03/03 (100.00, Rent); the expense categories Rent, Utilities
  // and Groceries and the income category Salary.
  bool Start(bool multiUser);
  // Opens the register on account 1 and shows the items from 03/01/1994.
  void OpenRegister();
  // Sets the boxes and presses OK.
  void Show(bool deposits, bool voids);
  GridControl* Grid() const { return register_->grid(); }
  QStringList Rows() const { return registertest::Rows(Grid()); }
  // Shows the details of the row that begins with start and runs action in the detail dialog.
  void WithDetailOf(const QString& start, const vortest::ModalScript::Action& action);

  std::unique_ptr<CVor30Form> register_;
  std::unique_ptr<CVor6Form> bankWindow_;
};

bool RegisterFlowTest::Start(bool multiUser) {
  if (!StartStore({.today = kToday, .multiUser = multiUser, .presenterAfterStore = true})) {
    return false;
  }
  BankRecord bank = masterstest::MakeBank(1, "First National");
  bank.balance = 1000;
  bank.checksThisMonth = 100;
  bank.depositsThisMonth = 500;
  bank.highManualCheck = 1204;
  bank.statementDate = March(1);
  bank.statementBalance = 600;
  return masterstest::Write(bank) &&
         entrytest::WriteCategory(QStringLiteral("Rent"), 2, false, false, 400, 1200) &&
         entrytest::WriteCategory(QStringLiteral("Utilities"), 2, false, false, 200, 900) &&
         entrytest::WriteCategory(QStringLiteral("Groceries"), 2, false, false, 0, 100) &&
         entrytest::WriteCategory(QStringLiteral("Salary"), 1, false, false, 500, 3000) &&
         entrytest::WriteItem(9, 1, 0, March(2), 500, QStringLiteral("Deposit"),
                              {{QStringLiteral("Salary"), 500}})
                 .sequence == 1 &&
         entrytest::WriteItem(2, 1, 1204, March(3), 100, QStringLiteral("Landlord"),
                              {{QStringLiteral("Rent"), 100}})
                 .sequence == 1;
}

void RegisterFlowTest::OpenRegister() {
  store_->document().currentBank = QStringLiteral("1-First National");
  register_ = std::make_unique<CVor30Form>(store_->document());
  register_->show();
  QVERIFY(QTest::qWaitForWindowExposed(register_.get()));
  QCOMPARE(FieldText(register_.get(), reg::kStartingDate), QStringLiteral("03/01/1994"));
  Show(false, false);
  QCOMPARE(register_->shownBankId(), int16_t{1});
}

void RegisterFlowTest::Show(bool deposits, bool voids) {
  Control<QCheckBox>(register_.get(), reg::kShowDeposits)->setChecked(deposits);
  Control<QCheckBox>(register_.get(), reg::kShowVoids)->setChecked(voids);
  Click(register_.get(), 1);
}

void RegisterFlowTest::WithDetailOf(const QString& start,
                                    const vortest::ModalScript::Action& action) {
  const int row = RowStarting(Grid(), start);
  QVERIFY2(row > 0, qPrintable(Rows().join(QLatin1Char('\n'))));
  Grid()->SetActiveRow(row);
  QVERIFY(vortest::RunWithModal([this] { Click(register_.get(), reg::kShowDetails); }, action));
}

void RegisterFlowTest::aDaysWork_data() {
  QTest::addColumn<bool>("multiUser");
  QTest::newRow("one user") << false;
  QTest::newRow("multi-user") << true;
}

void RegisterFlowTest::aDaysWork() {
  QFETCH(bool, multiUser);
  QVERIFY(Start(multiUser));
  const QString landlord = QStringLiteral("03/03/1994|1204|Man|100.00|Landlord|");
  const QString firstDeposit = QStringLiteral("03/02/1994||Dep|500.00|Deposit|");

  // ---- Two checks from the register, the second split ----------------------------------------
  OpenRegister();
  QCOMPARE(Rows(), QStringList{landlord});
  QVERIFY(vortest::RunWithModal(
      [this] { Click(register_.get(), reg::kEnterCheck); },
      [](QDialog& dialog) {
        QCOMPARE(dialog.objectName(), QStringLiteral("d%1").arg(entry::kCheckTemplate));
        // The split check first: the grid still takes them in key order.
        EnterCheck(dialog, {.number = "1205",
                            .amount = "90",
                            .date = "3/12/94",
                            .name = "Landlord",
                            .description = "March rent",
                            .category = "",
                            .rows = {{"Rent", "50"}, {"Utilities", "40"}}});
        EnterCheck(dialog, {.number = "1206",
                            .amount = "60",
                            .date = "3/10/94",
                            .name = "City Water",
                            .description = "Water",
                            .category = "Utilities"});
        entrytest::Press(dialog, 2);
      }));
  QCOMPARE(Messages(), std::vector<int>{});
  QCOMPARE(Rows(), (QStringList{landlord, "03/10/1994|1206|Man|60.00|City Water|Water",
                                "03/12/1994|1205|Man|90.00|Landlord|March rent"}));
  QCOMPARE(FieldText(register_.get(), reg::kBalance), QStringLiteral("850.00"));
  QCOMPARE(FieldText(register_.get(), reg::kLastCheck), QStringLiteral("1206"));
  QCOMPARE(
      BankFigures(),
      QStringLiteral("balance 850.00 checks 250.00 withdrawals 0.00 deposits 500.00 high 1206"));
  QCOMPARE(CategoryTotals(), QStringLiteral("Rent 450.00/1250.00 | Utilities 300.00/1000.00 | "
                                            "Groceries 0.00/100.00 | Salary 500.00/3000.00"));
  QCOMPARE(History(),
           (QStringList{"03/02/1994 0 9 | Deposit |  | 500.00 | Salary=500.00 | 0 0",
                        "03/03/1994 1204 2 | Landlord |  | 100.00 | Rent=100.00 | 0 0",
                        "03/10/1994 1206 2 | City Water | Water | 60.00 | Utilities=60.00 | 0 0",
                        "03/12/1994 1205 2 | Landlord | March rent | 90.00 | "
                        "Rent=50.00;Utilities=40.00 | 0 0"}));

  // ---- A deposit and a withdrawal ------------------------------------------------------------
  QVERIFY(vortest::RunWithModal([this] { Click(register_.get(), reg::kEnterDeposit); },
                                [](QDialog& dialog) {
                                  EnterAmount(dialog, entry::kDepositTemplate, "250", "3/15/94",
                                              "Paycheck", "Salary");
                                  entrytest::Press(dialog, 2);
                                }));
  QVERIFY(vortest::RunWithModal([this] { Click(register_.get(), reg::kEnterWithdrawal); },
                                [](QDialog& dialog) {
                                  EnterAmount(dialog, entry::kWithdrawalTemplate, "40", "3/16/94",
                                              "Cash machine", "Groceries");
                                  entrytest::Press(dialog, 2);
                                }));
  QCOMPARE(Messages(), std::vector<int>{});
  const QString withdrawal = QStringLiteral("03/16/1994||With|40.00|Withdrawal|Cash machine");
  QCOMPARE(Rows(), (QStringList{landlord, "03/10/1994|1206|Man|60.00|City Water|Water",
                                "03/12/1994|1205|Man|90.00|Landlord|March rent", withdrawal}));
  QCOMPARE(FieldText(register_.get(), reg::kBalance), QStringLiteral("1,060.00"));
  QCOMPARE(BankFigures(),
           QStringLiteral("balance 1060.00 checks 250.00 withdrawals 40.00 deposits 750.00 "
                          "high 1206"));
  QCOMPARE(CategoryTotals(), QStringLiteral("Rent 450.00/1250.00 | Utilities 300.00/1000.00 | "
                                            "Groceries 40.00/140.00 | Salary 750.00/3250.00"));
  Show(true, false);
  QCOMPARE(Rows(), (QStringList{firstDeposit, "03/15/1994||Dep|250.00|Deposit|Paycheck"}));

  // ---- The split check voided from its detail ------------------------------------------------
  Show(false, false);
  WithDetailOf(QStringLiteral("03/12/1994|1205|"), [](QDialog& dialog) {
    QCOMPARE(FieldText(&dialog, detail::kAmount), QStringLiteral("90.00"));
    Trigger(&dialog, detail::kVoidItem);  // the confirmation takes OK
  });
  QCOMPARE(Messages(), std::vector<int>{detail::kTextConfirmVoid});
  presenter_->Clear();
  QCOMPARE(Rows(),
           (QStringList{landlord, "03/10/1994|1206|Man|60.00|City Water|Water", withdrawal}));
  QCOMPARE(FieldText(register_.get(), reg::kBalance), QStringLiteral("1,150.00"));
  QCOMPARE(BankFigures(),
           QStringLiteral("balance 1150.00 checks 160.00 withdrawals 40.00 deposits 750.00 "
                          "high 1206"));
  QCOMPARE(CategoryTotals(), QStringLiteral("Rent 400.00/1200.00 | Utilities 260.00/960.00 | "
                                            "Groceries 40.00/140.00 | Salary 750.00/3250.00"));
  QCOMPARE(History()[3], QStringLiteral("03/12/1994 1205 2 | Voided | Landlord | 0.00 | "
                                        "Rent=0.00;Utilities=0.00 | 1 03/31/1994"));
  Show(false, true);
  QCOMPARE(Rows(), (QStringList{landlord, "03/10/1994|1206|Man|60.00|City Water|Water",
                                "03/12/1994|1205|Man|0.00|Voided|Landlord", withdrawal}));

  // ---- The withdrawal corrected from its detail ----------------------------------------------
  WithDetailOf(QStringLiteral("03/16/1994||With|"), [](QDialog& dialog) {
    QVERIFY(vortest::RunWithModal([&dialog] { Trigger(&dialog, detail::kCorrectItem); },
                                  CorrectAmount(QStringLiteral("45"))));
  });
  QCOMPARE(Messages(), std::vector<int>{});
  QCOMPARE(Rows().last(), QStringLiteral("03/16/1994||With|45.00|Withdrawal|Cash machine"));
  QCOMPARE(FieldText(register_.get(), reg::kBalance), QStringLiteral("1,145.00"));
  QCOMPARE(BankFigures(),
           QStringLiteral("balance 1145.00 checks 160.00 withdrawals 45.00 deposits 750.00 "
                          "high 1206"));
  QCOMPARE(CategoryTotals(), QStringLiteral("Rent 400.00/1200.00 | Utilities 260.00/960.00 | "
                                            "Groceries 45.00/145.00 | Salary 750.00/3250.00"));

  // ---- The month reconciled from the bank account window -------------------------------------
  // The statement: 1,182.50 with a service charge of 5.00 and interest of 2.50, both posted.
  // Cleared on it: the deposits of 03/02 and 03/15, check 1204 and check 1206 for 65.00 (the
  // register had 60.00); the withdrawal and a deposit of 03/30 entered from the list are not.
  WindowCatalog catalog;
  RegisterReconcileDialogs(catalog);
  QVERIFY(catalog.dialogs.count(vor::bank::kReconcileDialog) == 1);
  std::vector<int> opened;
  store_->document().SetWindowOpener([&](int number) {
    opened.push_back(number);
    if (catalog.dialogs.count(number) == 1) {
      catalog.dialogs[number](store_->document(), bankWindow_.get());
    }
  });
  bankWindow_ = std::make_unique<CVor6Form>(store_->document());
  bankWindow_->show();
  QVERIFY(QTest::qWaitForWindowExposed(bankWindow_.get()));
  bankWindow_->onCommand(vor::command::kFirstRecord);

  QStringList listed;  // what the uncleared list shows, step by step
  QStringList totals;  // 902 to 905 (900) and 808 to 811 (800) as shown, step by step
  QStringList stored;  // figures read in the files while the dialogs are open
  auto shown = [](QWidget* dialog, int first) {
    QStringList fields;
    for (int id = first; id < first + 4; ++id) fields << FieldText(dialog, id);
    return fields.join(QStringLiteral(" | "));
  };
  QVERIFY(vortest::RunWithModal(
      [this] { Click(bankWindow_.get(), vor::bank::kReconcile); },
      [&](QDialog& reconcile) {
        QCOMPARE(reconcile.objectName(), QStringLiteral("d%1").arg(rec::kTemplate));
        entrytest::Type(reconcile, rec::kStatementDate, QStringLiteral("3/31/94"));
        entrytest::Type(reconcile, rec::kStatementBalance, QStringLiteral("1182.50"));
        entrytest::Type(reconcile, rec::kServiceCharges, QStringLiteral("5"));
        entrytest::Type(reconcile, rec::kInterestEarned, QStringLiteral("2.50"));
        entrytest::Tick(reconcile, rec::kUpdateChargesAndInterest, true);
        QVERIFY(vortest::RunWithModal(
            [&reconcile] { Click(&reconcile, rec::kClearItems); },
            [&](QDialog& box) {
              auto* list = qobject_cast<vor::reg::CVor9Dialog*>(&box);
              QVERIFY(list);
              GridControl* grid = list->grid();
              auto clear = [&](const QString& start) {
                const int row = RowStarting(grid, start);
                QVERIFY2(row > 0, qPrintable(start));
                grid->SetActiveRow(row);
                Click(list, uncl::kClearItem);
              };
              auto note = [&] {
                listed << registertest::Rows(grid).join(QStringLiteral(" / "));
                totals << shown(list, uncl::kAccountBalance);
              };
              note();
              clear(firstDeposit);
              clear(landlord);
              clear(QStringLiteral("03/10/1994|1206|"));
              note();
              Trigger(list, vor::command::kUndo);
              note();
              QVERIFY(vortest::RunWithModal([&] { Trigger(list, uncl::kEnterDeposit); },
                                            [](QDialog& dialog) {
                                              EnterAmount(dialog, entry::kDepositTemplate, "75",
                                                          "3/30/94", "Tax refund", "Salary");
                                              entrytest::Press(dialog, 2);
                                            }));
              note();
              grid->SetActiveRow(RowStarting(grid, QStringLiteral("03/10/1994|1206|")));
              QVERIFY(vortest::RunWithModal([&] { Trigger(list, uncl::kCorrectItem); },
                                            CorrectAmount(QStringLiteral("65"))));
              note();
              stored << BankFigures();
              clear(QStringLiteral("03/10/1994|1206|"));
              clear(QStringLiteral("03/15/1994||Dep|"));
              note();
              Click(list, 1);
              QVERIFY(!list->isVisible());
            }));
        totals << shown(&reconcile, rec::kAccountBalance);
        Click(&reconcile, 1);
        stored << BankFigures() << StatementFigures();
        // The form is cleared for the next account: Cancel closes without a question.
        Click(&reconcile, 2);
      }));
  QCOMPARE(Messages(), std::vector<int>{});
  QCOMPARE(opened, std::vector<int>{vor::bank::kReconcileDialog});

  const QString deposit15 = QStringLiteral("03/15/1994||Dep|250.00|Deposit|Paycheck");
  const QString water60 = QStringLiteral("03/10/1994|1206|Man|60.00|City Water|Water");
  const QString water65 = QStringLiteral("03/10/1994|1206|Man|65.00|City Water|Water");
  const QString cash = QStringLiteral("03/16/1994||With|45.00|Withdrawal|Cash machine");
  const QString refund = QStringLiteral("03/30/1994||Dep|75.00|Deposit|Tax refund");
  QCOMPARE(listed, (QStringList{
                       QStringList{firstDeposit, landlord, water60, deposit15, cash}.join(" / "),
                       QStringList{deposit15, cash}.join(" / "),
                       QStringList{water60, deposit15, cash}.join(" / "),
                       QStringList{water60, deposit15, cash, refund}.join(" / "),
                       QStringList{water65, deposit15, cash, refund}.join(" / "),
                       QStringList{cash, refund}.join(" / "),
                   }));
  // Account balance | adjusted balance | uncleared deposits | uncleared checks.
  QCOMPARE(totals, (QStringList{
                       "1,142.50 | 1,727.50 | 750.00 | 205.00",
                       "1,142.50 | 1,387.50 | 250.00 | 45.00",
                       "1,142.50 | 1,327.50 | 250.00 | 105.00",
                       "1,217.50 | 1,402.50 | 325.00 | 105.00",
                       "1,212.50 | 1,397.50 | 325.00 | 110.00",
                       "1,212.50 | 1,212.50 | 75.00 | 45.00",
                       "1,212.50 | 1,212.50 | 75.00 | 45.00",
                   }));
  QCOMPARE(stored, (QStringList{
                       "balance 1215.00 checks 165.00 withdrawals 45.00 deposits 825.00 high 1206",
                       "balance 1212.50 checks 165.00 withdrawals 45.00 deposits 825.00 high 1206",
                       "statement 03/31/1994 1182.50 5.00 0.00 2.50 | year 5.00 0.00 2.50",
                   }));
  QCOMPARE(BankFigures(), stored[1]);
  QCOMPARE(CategoryTotals(), QStringLiteral("Rent 400.00/1200.00 | Utilities 265.00/965.00 | "
                                            "Groceries 45.00/145.00 | Salary 825.00/3325.00"));
  QCOMPARE(History(),
           (QStringList{
               "03/02/1994 0 9 | Deposit |  | 500.00 | Salary=500.00 | 1 0",
               "03/03/1994 1204 2 | Landlord |  | 100.00 | Rent=100.00 | 1 0",
               "03/10/1994 1206 2 | City Water | Water | 65.00 | Utilities=65.00 | 1 0",
               "03/12/1994 1205 2 | Voided | Landlord | 0.00 | Rent=0.00;Utilities=0.00 | 1 "
               "03/31/1994",
               "03/15/1994 0 9 | Deposit | Paycheck | 250.00 | Salary=250.00 | 1 0",
               "03/16/1994 0 5 | Withdrawal | Cash machine | 45.00 | Groceries=45.00 | 0 0",
               "03/30/1994 0 9 | Deposit | Tax refund | 75.00 | Salary=75.00 | 0 0",
               "03/31/1994 0 5 | Service Charge | Statement 03/31/1994 | 5.00 | "
               "No Category=5.00 | 1 0",
               "03/31/1994 0 9 | Interest Earned | Statement 03/31/1994 | 2.50 | "
               "No Category=2.50 | 1 0",
           }));

  // The bank account window took up the reconciled account: a change saved there keeps the
  // reconciled figures.
  presenter_->Clear();
  masterstest::Retype(Control<QLineEdit>(bankWindow_.get(), vor::bank::kAccountId),
                      QStringLiteral("00-123"));
  Click(bankWindow_.get(), 1);
  QCOMPARE(Messages(), std::vector<int>{});
  QCOMPARE(QString::fromLatin1(ReadBank(1).accountId), QStringLiteral("00-123"));
  QCOMPARE(BankFigures(), stored[1]);
  QCOMPARE(StatementFigures(), stored[2]);

  // The register, open all the while, let go of the account when it was reconciled; on OK it
  // shows the statement's charge with the checks and its interest with the deposits.
  QCOMPARE(FieldText(register_.get(), reg::kBalance), QString());
  QCOMPARE(Rows(), QStringList{});
  Show(false, false);
  QCOMPARE(FieldText(register_.get(), reg::kBalance), QStringLiteral("1,212.50"));
  QCOMPARE(Rows(), (QStringList{landlord, water65, cash,
                                "03/31/1994||With|5.00|Service Charge|Statement 03/31/1994"}));
  Show(true, false);
  QCOMPARE(Rows(), (QStringList{firstDeposit, deposit15, refund,
                                "03/31/1994||Dep|2.50|Interest Earned|Statement 03/31/1994"}));
}

// Another copy of the program (multi-user) changes the check while its detail is open: the void,
// or the correction typed in full, is refused with the concurrency message and nothing is written;
// the register still lists the item, and its detail opened afresh voids it.
void RegisterFlowTest::aChangeOfAnItemChangedByAnotherCopyWritesNothing_data() {
  QTest::addColumn<bool>("correction");
  QTest::addColumn<std::vector<int>>("messages");
  QTest::newRow("void") << false << std::vector<int>{vor::text::kFileUpdateConcurrencyError};
  QTest::newRow("correction") << true
                              << std::vector<int>{vor::text::kFileUpdateConcurrencyError,
                                                  vor::postings::text::kCorrectionNotMade};
}

void RegisterFlowTest::aChangeOfAnItemChangedByAnotherCopyWritesNothing() {
  QFETCH(bool, correction);
  QVERIFY(Start(true));
  OpenRegister();
  const QString landlord = QStringLiteral("03/03/1994|1204|Man|100.00|Landlord|");
  QCOMPARE(Rows(), QStringList{landlord});
  const HistoryRecord key = vor::reg::RecordOfKey(register_->rowKeys().front());
  const QString figures = BankFigures() + CategoryTotals();
  registertest::FileBytes before;
  bool detailOpen = false;
  WithDetailOf(landlord, [&](QDialog& dialog) {
    QVERIFY(registertest::ChangeItemElsewhere(key));
    before = registertest::AllBytes();
    if (correction) {
      QVERIFY(vortest::RunWithModal([&dialog] { Trigger(&dialog, detail::kCorrectItem); },
                                    CorrectAmount(QStringLiteral("120"))));
    } else {
      Trigger(&dialog, detail::kVoidItem);
    }
    detailOpen = dialog.isVisible();
    dialog.reject();
  });
  QTEST(Messages(), "messages");
  QCOMPARE(presenter_->Requests().front().secondTextNumber, int(vor::text::kHistoryFileError));
  QVERIFY(detailOpen);
  QVERIFY(registertest::AllBytes() == before);
  QCOMPARE(BankFigures() + CategoryTotals(), figures);
  QCOMPARE(Rows(), QStringList{landlord});

  presenter_->Clear();
  WithDetailOf(landlord, [](QDialog& dialog) {
    QCOMPARE(FieldText(&dialog, detail::kDescription), QStringLiteral("changed elsewhere"));
    Trigger(&dialog, detail::kVoidItem);
  });
  QCOMPARE(Messages(), std::vector<int>{detail::kTextConfirmVoid});
  QCOMPARE(Rows(), QStringList{});
  QCOMPARE(
      BankFigures(),
      QStringLiteral("balance 1100.00 checks 0.00 withdrawals 0.00 deposits 500.00 high 1204"));
  QCOMPARE(CategoryTotals(), QStringLiteral("Rent 300.00/1100.00 | Utilities 200.00/900.00 | "
                                            "Groceries 0.00/100.00 | Salary 500.00/3000.00"));
}

// The register stays open on the account while the reconciliation, cancelled at the end, enters a
// check and a deposit and corrects a check from its list with the register's own dialogs: the
// register lets go of what it showed, then shows the account and its items as stored, and its next
// check takes the number after the one entered there.
void RegisterFlowTest::theRegisterFollowsWhatTheReconciliationEntered() {
  QVERIFY(Start(false));
  OpenRegister();
  const QString landlord = QStringLiteral("03/03/1994|1204|Man|100.00|Landlord|");
  WindowCatalog catalog;
  RegisterReconcileDialogs(catalog);
  QVERIFY(vortest::RunWithModal(
      [&] { catalog.dialogs[vor::bank::kReconcileDialog](store_->document(), register_.get()); },
      [&](QDialog& reconcile) {
        entrytest::Type(reconcile, rec::kStatementBalance, QStringLiteral("1000"));
        QVERIFY(vortest::RunWithModal(
            [&reconcile] { Click(&reconcile, rec::kClearItems); },
            [&](QDialog& box) {
              auto* list = qobject_cast<vor::reg::CVor9Dialog*>(&box);
              QVERIFY(list);
              QVERIFY(vortest::RunWithModal([&] { Trigger(list, uncl::kEnterCheck); },
                                            [](QDialog& dialog) {
                                              EnterCheck(dialog, {.number = "1205",
                                                                  .amount = "30",
                                                                  .date = "3/20/94",
                                                                  .name = "Hardware",
                                                                  .description = "Paint",
                                                                  .category = "Groceries"});
                                              entrytest::Press(dialog, 2);
                                            }));
              QVERIFY(vortest::RunWithModal([&] { Trigger(list, uncl::kEnterDeposit); },
                                            [](QDialog& dialog) {
                                              EnterAmount(dialog, entry::kDepositTemplate, "75",
                                                          "3/21/94", "Tax refund", "Salary");
                                              entrytest::Press(dialog, 2);
                                            }));
              list->grid()->SetActiveRow(RowStarting(list->grid(), landlord));
              QVERIFY(vortest::RunWithModal([&] { Trigger(list, uncl::kCorrectItem); },
                                            CorrectAmount(QStringLiteral("110"))));
              Click(list, 2);
            }));
        presenter_->Answer(vor::kAnswerYes);
        Click(&reconcile, 2);
      }));
  QCOMPARE(
      BankFigures(),
      QStringLiteral("balance 1035.00 checks 140.00 withdrawals 0.00 deposits 575.00 high 1205"));
  // The account changed elsewhere: the register shows nothing of it until OK.
  QCOMPARE(FieldText(register_.get(), reg::kBalance), QString());
  QCOMPARE(Rows(), QStringList{});
  Show(false, false);
  QCOMPARE(FieldText(register_.get(), reg::kBalance), QStringLiteral("1,035.00"));
  QCOMPARE(FieldText(register_.get(), reg::kLastCheck), QStringLiteral("1205"));
  QCOMPARE(Rows(), (QStringList{"03/03/1994|1204|Man|110.00|Landlord|",
                                "03/20/1994|1205|Man|30.00|Hardware|Paint"}));
  QString proposed;
  QVERIFY(vortest::RunWithModal([this] { Click(register_.get(), reg::kEnterCheck); },
                                [&proposed](QDialog& dialog) {
                                  proposed = FieldText(&dialog, entry::kCheckNumber);
                                  entrytest::Press(dialog, 2);
                                }));
  QCOMPARE(proposed, QStringLiteral("1206"));
}

// A split check entered in the register and corrected from its detail to another amount: the
// correction asks to change the split, the split dialog takes the new rows, and each category moves
// by its own difference.
void RegisterFlowTest::aSplitCheckCorrectedFromItsDetailIsSplitAgain() {
  QVERIFY(Start(false));
  OpenRegister();
  QVERIFY(vortest::RunWithModal([this] { Click(register_.get(), reg::kEnterCheck); },
                                [](QDialog& dialog) {
                                  EnterCheck(dialog,
                                             {.number = "1205",
                                              .amount = "90",
                                              .date = "3/12/94",
                                              .name = "Landlord",
                                              .description = "March rent",
                                              .category = "",
                                              .rows = {{"Rent", "50"}, {"Utilities", "40"}}});
                                  entrytest::Press(dialog, 2);
                                }));
  QStringList splitShown;
  WithDetailOf(QStringLiteral("03/12/1994|1205|"), [&](QDialog& dialog) {
    QVERIFY(vortest::RunWithModal(
        [&dialog] { Trigger(&dialog, detail::kCorrectItem); },
        [&](QDialog& correction) {
          entrytest::Type(correction, correct::kAmount, QStringLiteral("100"));
          // The question to change the split takes OK, then the split dialog shows.
          vortest::ModalScript rows([&](QDialog& splitDialog) {
            QCOMPARE(splitDialog.objectName(), QStringLiteral("d%1").arg(split::kTemplate));
            for (int row = 0; row < 2; ++row) {
              splitShown << FieldText(&splitDialog, split::kFirstAmount + row);
            }
            splitShown << FieldText(&splitDialog, split::kTotal);
            entrytest::Type(splitDialog, split::kFirstAmount + 1, QStringLiteral("50"));
            entrytest::Press(splitDialog, 1);
          });
          entrytest::Press(correction, 1);
          QVERIFY(rows.Ran());
        }));
  });
  QCOMPARE(splitShown, (QStringList{"50.00", "40.00", "100.00"}));
  QCOMPARE(Messages(), std::vector<int>{vor::postings::text::kCorrectionSplitDoesNotBalance});
  QCOMPARE(presenter_->Requests().front().secondTextNumber, correct::kTextChangeSplit);
  QCOMPARE(Rows().last(), QStringLiteral("03/12/1994|1205|Man|100.00|Landlord|March rent"));
  QCOMPARE(
      BankFigures(),
      QStringLiteral("balance 900.00 checks 200.00 withdrawals 0.00 deposits 500.00 high 1205"));
  QCOMPARE(CategoryTotals(), QStringLiteral("Rent 450.00/1250.00 | Utilities 250.00/950.00 | "
                                            "Groceries 0.00/100.00 | Salary 500.00/3000.00"));
  QCOMPARE(History().last(), QStringLiteral("03/12/1994 1205 2 | Landlord | March rent | 100.00 | "
                                            "Rent=50.00;Utilities=50.00 | 0 0"));
}

void RegisterFlowTest::anItemEnteredAndVoidedLeavesTheFiguresAsTheyWere_data() {
  QTest::addColumn<QString>("date");
  QTest::addColumn<QString>("start");  // the register's starting date
  QTest::addColumn<QString>("row");    // the row the entry lists
  QTest::newRow("this month") << "3/20/94"
                              << "03/01/1994"
                              << "03/20/1994|1205|Man|45.00|Hardware|Paint";
  QTest::newRow("last month") << "2/20/94"
                              << "02/01/1994"
                              << "02/20/1994|1205|Man|45.00|Hardware|Paint";
  QTest::newRow("last year") << "12/20/93"
                             << "12/01/1993"
                             << "12/20/1993|1205|Man|45.00|Hardware|Paint";
}

// A check entered in the register, split, and voided from its detail: whatever month it is dated
// in, every figure of the account and of the categories is as it was before the entry.
void RegisterFlowTest::anItemEnteredAndVoidedLeavesTheFiguresAsTheyWere() {
  QFETCH(QString, date);
  QFETCH(QString, start);
  QFETCH(QString, row);
  QVERIFY(Start(false));
  OpenRegister();
  masterstest::Retype(Control<QLineEdit>(register_.get(), reg::kStartingDate), start);
  Show(false, false);
  const QString before = BankFigures() + " | " + CategoryTotals();
  QVERIFY(vortest::RunWithModal([this] { Click(register_.get(), reg::kEnterCheck); },
                                [&date](QDialog& dialog) {
                                  EnterCheck(dialog,
                                             {.number = "1205",
                                              .amount = "45",
                                              .date = date,
                                              .name = "Hardware",
                                              .description = "Paint",
                                              .category = "",
                                              .rows = {{"Rent", "20"}, {"Utilities", "25"}}});
                                  entrytest::Press(dialog, 2);
                                }));
  QCOMPARE(Messages(), std::vector<int>{});
  QVERIFY2(Rows().contains(row), qPrintable(Rows().join(QLatin1Char('\n'))));
  QCOMPARE(Money(ReadBank(1).balance), QStringLiteral("955.00"));
  WithDetailOf(row, [](QDialog& dialog) { Trigger(&dialog, detail::kVoidItem); });
  QCOMPARE(Messages(), std::vector<int>{detail::kTextConfirmVoid});
  QCOMPARE(BankFigures().replace(QStringLiteral("high 1205"), QStringLiteral("high 1204")) + " | " +
               CategoryTotals(),
           before);
}

// The statement (996.00, a service charge of 3.00 posted) is a dollar short of the register: the
// list refuses OK out of balance and is cancelled, the reconciliation is forced in balance, and
// the account takes the statement's balance once, the charge in it.
void RegisterFlowTest::aReconciliationForcedInBalanceAfterTheListRefusedOk() {
  QVERIFY(Start(false));
  store_->document().currentBank = QStringLiteral("1-First National");
  WindowCatalog catalog;
  RegisterReconcileDialogs(catalog);
  QString shownAfterList, shownForced;
  std::vector<int> refused;
  QVERIFY(vortest::RunWithModal(
      [&] { catalog.dialogs[vor::bank::kReconcileDialog](store_->document(), nullptr); },
      [&](QDialog& reconcile) {
        entrytest::Type(reconcile, rec::kStatementDate, QStringLiteral("3/31/94"));
        entrytest::Type(reconcile, rec::kStatementBalance, QStringLiteral("996"));
        entrytest::Type(reconcile, rec::kServiceCharges, QStringLiteral("3"));
        entrytest::Tick(reconcile, rec::kUpdateChargesAndInterest, true);
        QVERIFY(vortest::RunWithModal([&reconcile] { Click(&reconcile, rec::kClearItems); },
                                      [&](QDialog& box) {
                                        auto* list = qobject_cast<vor::reg::CVor9Dialog*>(&box);
                                        QVERIFY(list);
                                        while (list->grid()->RowCount() > 0) {
                                          list->grid()->SetActiveRow(1);
                                          Click(list, uncl::kClearItem);
                                        }
                                        Click(list, 1);
                                        refused = Messages();
                                        QVERIFY(list->isVisible());
                                        Click(list, 2);
                                      }));
        QStringList fields;
        for (int id = rec::kAccountBalance; id <= rec::kUnclearedChecks; ++id) {
          fields << FieldText(&reconcile, id);
        }
        shownAfterList = fields.join(QStringLiteral(" | "));
        presenter_->Clear();
        Trigger(&reconcile, rec::kForceInBalance);  // the question takes Yes
        shownForced = FieldText(&reconcile, rec::kAccountBalance);
        Click(&reconcile, 1);
        Click(&reconcile, 2);
      }));
  QCOMPARE(refused, std::vector<int>{uncl::kTextOutOfBalance});
  QCOMPARE(shownAfterList, QStringLiteral("997.00 | 996.00 | 0.00 | 0.00"));
  QCOMPARE(Messages(), std::vector<int>{rec::kTextForceChanges});
  QCOMPARE(shownForced, QStringLiteral("996.00"));
  QCOMPARE(
      BankFigures(),
      QStringLiteral("balance 996.00 checks 100.00 withdrawals 0.00 deposits 500.00 high 1204"));
  QCOMPARE(StatementFigures(),
           QStringLiteral("statement 03/31/1994 996.00 3.00 0.00 0.00 | year 3.00 0.00 0.00"));
  QCOMPARE(History(),
           (QStringList{"03/02/1994 0 9 | Deposit |  | 500.00 | Salary=500.00 | 1 0",
                        "03/03/1994 1204 2 | Landlord |  | 100.00 | Rent=100.00 | 1 0",
                        "03/31/1994 0 5 | Service Charge | Statement 03/31/1994 | 3.00 | "
                        "No Category=3.00 | 1 0"}));
}

QTEST_MAIN(RegisterFlowTest)
#include "register_flow_gui_test.moc"
