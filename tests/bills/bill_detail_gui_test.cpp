// Bill Detail (1500) and Bill Categories (1600) on a real store: changes of a bill's due date,
// amount, dispute and split and its delete, with the company's figures afterwards; every refused
// input leaves the files as they were; a bill changed meanwhile, in this program or by a second
// running copy, gives the concurrency message and writes nothing.
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <cstring>

#include "../masters/masters_test_support.h"
#include "bills/bill_categories.h"
#include "bills/bill_detail.h"
#include "bills_by_company_support.h"
#include "shell/conversions.h"
#include "shell/record_text.h"

using billstest::Bill;
using billstest::CompanyFigures;
using billstest::Day;
using billstest::EnterBill;
using masterstest::Control;
using masterstest::Retype;

// The invoice file among the files the master-file helpers compare byte by byte.
namespace masterstest {
// The members are compile-time constants, so a template helper such as
// StoredBytes<InvoiceRecord>() picks the store's five invoice functions by record type alone. The
// specialization has to stand before the first use of the helpers with InvoiceRecord in this file.
template <>
struct Exports<InvoiceRecord> {
  static constexpr auto read = READINV;
  static constexpr auto write = WRITEINV;
  static constexpr auto update = UPDATEINV;
  static constexpr auto start = STARTINV;
  static constexpr auto next = NEXTINV;
};
}  // namespace masterstest

namespace {

// kAcme owns the three bills under test. kOther has one bill that must still read the same after
// each row of ChangesKeepTheCompanyInStep, which catches a change that reaches the wrong company.
const QString kAcme = QStringLiteral("Acme Power");
const QString kOther = QStringLiteral("Other Co");

// A stored bill as the tables compare it: "04/01/1995#1 50.00 Utilities=30.00+Phone=20.00",
// with " disputed 10.00" for a disputed bill.
QString Describe(const InvoiceRecord& bill) {
  QStringList parts;
  // Slots with a zero amount are left out, so a bill with two used slots gives two parts, joined
  // by a plus sign in slot order. Slot order counts: "Phone=10.00+Utilities=40.00" and the same
  // parts swapped are different texts.
  for (const CategorySplit& slot : bill.splits) {
    double amount = 0;
    // The amount is copied byte by byte into a local double, which makes no demand on how the
    // field is aligned inside the record.
    std::memcpy(&amount, &slot.splitAmount, sizeof amount);
    if (AmountIsZero(amount)) continue;
    parts << FromRecordText(slot.splitCategory) + QLatin1Char('=') + FormatAmount(amount);
  }
  // The joined parts go in with the last arg call, so a percent mark in a category name cannot be
  // taken for a place marker.
  QString text = QStringLiteral("%1#%2 %3 %4")
                     .arg(FormatDate(bill.dueDate))
                     .arg(bill.sequence)
                     .arg(FormatAmount(bill.amountDue))
                     .arg(parts.join(QLatin1Char('+')));
  // The dispute date marks a disputed bill, not the amount: a dispute of 0.00 with a date would
  // still show as disputed.
  if (bill.disputeDate != 0)
    text += QStringLiteral(" disputed ") + FormatAmount(bill.disputedAmount);
  return text;
}

// The texts keep the order in which StoredBills returns the bills. The tables expect due date
// first and then sequence, so "04/01/1995#2" stands after "04/01/1995#1".
QStringList DescribeStored(const QString& company) {
  QStringList texts;
  for (const InvoiceRecord& bill : billstest::StoredBills(company)) texts << Describe(bill);
  return texts;
}

// The hints received as "ven2:15" and "inv3:15:03/01/1995#1".
QStringList DescribeHints(const masterstest::HintRecorder& recorder) {
  // The first number is the hint code and the second the sender, so "ven2:15" is code 2 from
  // dialog 1500's sender 15. The order of arrival is kept. Hints of other types add nothing to the
  // list, and the company's name is not part of the text.
  QStringList texts;
  for (const auto& received : recorder.received) {
    if (const auto* company = std::get_if<CVorDocVenHint>(&received.hint)) {
      texts << QStringLiteral("ven%1:%2").arg(received.code).arg(company->sender);
    } else if (const auto* invoice = std::get_if<CVorDocInvHint>(&received.hint)) {
      texts << QStringLiteral("inv%1:%2:%3#%4")
                   .arg(received.code)
                   .arg(invoice->sender)
                   .arg(FormatDate(invoice->dueDate))
                   .arg(invoice->sequence);
    }
  }
  return texts;
}

// Fills the rows of the open categories dialog ("Utilities=35.00") and presses Change.
vortest::ModalScript::Action SplitRows(const QStringList& rows) {
  // The rows are captured by value because the action runs later, once the modal dialog is up,
  // when the caller's list may be gone.
  return [rows](QDialog& dialog) {
    // The three controls of a row lie four ids apart: row 0 has category 1603, amount 1607 and
    // percent 1611, and row 3 has 1606, 1610 and 1614.
    for (int r = 0; r < 4; ++r) {
      auto* category = dialog.findChild<QComboBox*>(masterstest::ControlName(1603 + r));
      auto* amount = dialog.findChild<QLineEdit*>(masterstest::ControlName(1607 + r));
      auto* percent = dialog.findChild<QLineEdit*>(masterstest::ControlName(1611 + r));
      // A failed check returns from this lambda only, so Change is then not pressed and the
      // calling test goes on to its own comparisons.
      QVERIFY(category && amount && percent);
      // The percent is emptied before the amount is typed, which leaves the amount as the last
      // entry made in the row.
      Retype(percent, QString());
      if (r < rows.size()) {
        const QStringList parts = rows[r].split(QLatin1Char('='));
        masterstest::Pick(category, parts[0]);
        Retype(amount, parts[1]);
      } else {
        // Rows beyond the given ones are emptied too. With two rows given, rows 2 and 3 lose
        // whatever the stored split had put there, so the dialog holds exactly the split of the
        // table.
        category->setCurrentIndex(-1);
        Retype(amount, QString());
      }
    }
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("c1619")), Qt::LeftButton);
  };
}

}  // namespace

// QObject has to be the first base class for moc, and the .moc include at the end of the file
// belongs to Q_OBJECT in a .cpp file. The tests share no data: init builds a new store with the
// same four bills for each test and each table row.
class BillDetailTest : public QObject, public masterstest::StoreTest {
  Q_OBJECT

 private:
  // The three bills of Acme Power and one of another company, entered as bill entry does:
  // 03/01 100.00 Utilities; 04/01 50.00 split Utilities 30 / Phone 20; 05/01 40.00 disputed 10.00.
  void EnterBills() {
    // Categories and companies are written before the bills that name them. A failed check leaves
    // this helper only, not the function that called it.
    QVERIFY(masterstest::WriteCategory(QStringLiteral("Utilities"), 2));
    QVERIFY(masterstest::WriteCategory(QStringLiteral("Phone"), 2));
    QVERIFY(masterstest::Write(masterstest::NewCompany(kAcme)));
    QVERIFY(masterstest::Write(masterstest::NewCompany(kOther)));
    // ChangedBySecondRunningCopy runs this a second time in one test. Without the clear, indexes 0
    // to 2 would still name the records of the store that was stopped.
    bills_.clear();
    // The record returned by EnterBill is kept, since it carries the sequence given on entry. Its
    // place in bills_ is the index that the "bill" columns and OpenDetail use.
    bills_.push_back(EnterBill(Bill(kAcme, Day(1995, 3, 1), 100.00)));
    InvoiceRecord split = Bill(kAcme, Day(1995, 4, 1), 50.00);
    billstest::SetSplit(split,
                        {{QStringLiteral("Utilities"), 30.00}, {QStringLiteral("Phone"), 20.00}});
    bills_.push_back(EnterBill(split));
    InvoiceRecord disputed = Bill(kAcme, Day(1995, 5, 1), 40.00);
    billstest::SetDispute(disputed, 10.00, Day(1995, 3, 10), QStringLiteral("wrong meter"));
    bills_.push_back(EnterBill(disputed));
    QVERIFY(EnterBill(Bill(kOther, Day(1995, 2, 1), 70.00)).sequence == 1);
    // 100.00 + 50.00 + 40.00 gives 190.00 due, with 03/01 the earliest of three dates. The 70.00
    // of the other company, although due earlier, must not show in these figures.
    QCOMPARE(CompanyFigures(kAcme),
             QStringLiteral("due 190.00 count 3 date 03/01/1995 disputed 10.00 count 1"));
  }

  std::unique_ptr<CVor15Dialog> OpenDetail(int index) {
    // The dialog is shown without exec, so a test can type into it and call its methods directly.
    // It starts from the record in bills_ rather than from a fresh read by the test; the tests of
    // concurrent changes and of the selection round depend on that.
    auto dialog = std::make_unique<CVor15Dialog>(store_->document(), bills_[index]);
    dialog->show();
    return dialog;
  }

  // The text numbers of the boxes shown so far.
  QList<int> ShownMessages() const {
    // The boxes come back as a std::vector, while the table columns are QList<int>; the conversion
    // lets QCOMPARE take both sides.
    const std::vector<int> shown = Messages();
    return QList<int>(shown.begin(), shown.end());
  }
  // Copies of the records as they were on entry. Changes written later, by a dialog or from
  // elsewhere, are not brought back into them.
  std::vector<InvoiceRecord> bills_;

 private slots:
  void init() {
    // The fixed day lies after the first due date, 03/01, and before the other two of Acme Power.
    // It is also the entered date expected of a bill moved to a new due date.
    QVERIFY(StartStore({.today = QDate(1995, 3, 15)}));
    EnterBills();
  }
  // StopStore's list has to be empty, so a test whose own checks passed can still fail here.
  void cleanup() { QCOMPARE(StopStore(), QStringList()); }

  void ChangesKeepTheCompanyInStep_data() {
    QTest::addColumn<int>("bill");
    QTest::addColumn<QString>("amount");     // retyped when not empty
    QTest::addColumn<QString>("date");       // retyped when not empty
    // An empty text is a real input here, as it drops the dispute, so "-" has to stand for a field
    // that is left alone.
    QTest::addColumn<QString>("dispute");    // retyped when not "-"
    QTest::addColumn<QStringList>("split");  // rows of dialog 1600 (Categories... or the question)
    QTest::addColumn<bool>("remove");
    QTest::addColumn<QString>("figures");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("hints");
    // The texts of the three bills as entered. Each row repeats those it does not touch, so a side
    // effect on a neighbouring bill shows up as well.
    const QString b1 = QStringLiteral("03/01/1995#1 100.00 Utilities=100.00");
    const QString b2 = QStringLiteral("04/01/1995#1 50.00 Utilities=30.00+Phone=20.00");
    const QString b3 = QStringLiteral("05/01/1995#1 40.00 Utilities=40.00 disputed 10.00");
    const QString ven = QStringLiteral("ven2:15");
    // The due date is part of the bill's key, so a move is a delete of the old key (code 3)
    // followed by an add of the new one (code 1). Of 04/01, 05/01 and 06/01 the earliest becomes
    // the company's date.
    QTest::newRow("later due date: the next bill's date is the company's")
        << 0 << ""
        << "06/01/1995"
        << "-" << QStringList() << false
        << "due 190.00 count 3 date 04/01/1995 disputed 10.00 count 1"
        << QStringList{b2, b3, "06/01/1995#1 100.00 Utilities=100.00"}
        << QStringList{ven, "inv3:15:03/01/1995#1", "inv1:15:06/01/1995#1"};
    // The year is typed with two digits on purpose: 95 has to be stored as 1995. 02/15 is now
    // earlier than 03/01 and becomes the company's date.
    QTest::newRow("earliest due date: the new date is the company's")
        << 1 << ""
        << "2/15/95"
        << "-" << QStringList() << false
        << "due 190.00 count 3 date 02/15/1995 disputed 10.00 count 1"
        << QStringList{"02/15/1995#1 50.00 Utilities=30.00+Phone=20.00", b1, b3}
        << QStringList{ven, "inv3:15:04/01/1995#1", "inv1:15:02/15/1995#1"};
    // Sequence 1 on 04/01 belongs to the split bill, so the moved bill gets 2. No answer is queued
    // for the duplicate question, which the presenter then answers with OK.
    QTest::newRow("due date of another bill: accepted duplicate takes sequence 2")
        << 0 << ""
        << "04/01/1995"
        << "-" << QStringList() << false
        << "due 190.00 count 3 date 04/01/1995 disputed 10.00 count 1"
        << QStringList{b2, "04/01/1995#2 100.00 Utilities=100.00", b3}
        << QStringList{ven, "inv3:15:03/01/1995#1", "inv1:15:04/01/1995#2"};
    // 1,234.50 + 50.00 + 40.00 gives 1,324.50. The key stays the same, so one change hint (code 2)
    // takes the place of the delete and add.
    QTest::newRow("amount: the single category follows")
        << 0 << "1,234.50"
        << ""
        << "-" << QStringList() << false
        << "due 1,324.50 count 3 date 03/01/1995 disputed 10.00 count 1"
        << QStringList{"03/01/1995#1 1,234.50 Utilities=1,234.50", b2, b3}
        << QStringList{ven, "inv2:15:03/01/1995#1"};
    // 35.00 + 25.00 matches the new 60.00, and the company goes from 190.00 to 200.00.
    QTest::newRow("amount of a split bill with its split changed to match")
        << 1 << "60.00"
        << ""
        << "-" << QStringList{"Utilities=35.00", "Phone=25.00"} << false
        << "due 200.00 count 3 date 03/01/1995 disputed 10.00 count 1"
        << QStringList{b1, "04/01/1995#1 60.00 Utilities=35.00+Phone=25.00", b3}
        << QStringList{ven, "inv2:15:04/01/1995#1"};
    // 10.00 + 40.00 is still 50.00, so no company figure moves and no company hint is due. The
    // bill's hint comes from sender 16 instead of 15, and the slots are stored in the order typed.
    QTest::newRow("split alone: the company is not touched")
        << 1 << ""
        << ""
        << "-" << QStringList{"Phone=10.00", "Utilities=40.00"} << false
        << "due 190.00 count 3 date 03/01/1995 disputed 10.00 count 1"
        << QStringList{b1, "04/01/1995#1 50.00 Phone=10.00+Utilities=40.00", b3}
        << QStringList{"inv2:16:04/01/1995#1"};
    QTest::newRow("dispute dropped") << 2 << ""
                                     << ""
                                     << "" << QStringList() << false
                                     << "due 190.00 count 3 date 03/01/1995 disputed 0.00 count 0"
                                     << QStringList{b1, b2, "05/01/1995#1 40.00 Utilities=40.00"}
                                     << QStringList{ven, "inv2:15:05/01/1995#1"};
    // The company's disputed figures add up over its bills: 10.00 + 25.00 gives 35.00 on two
    // bills, while the amount due stays at 190.00.
    QTest::newRow("dispute added")
        << 0 << ""
        << ""
        << "25.00" << QStringList() << false
        << "due 190.00 count 3 date 03/01/1995 disputed 35.00 count 2"
        << QStringList{"03/01/1995#1 100.00 Utilities=100.00 disputed 25.00", b2, b3}
        << QStringList{ven, "inv2:15:03/01/1995#1"};
    // 190.00 - 100.00 leaves 90.00, and the company's date has to move on to 04/01, the earliest
    // bill left.
    QTest::newRow("delete of the earliest bill")
        << 0 << ""
        << ""
        << "-" << QStringList() << true
        << "due 90.00 count 2 date 04/01/1995 disputed 10.00 count 1" << QStringList{b2, b3}
        << QStringList{ven, "inv3:15:03/01/1995#1"};
    // The bill takes both its 40.00 and its dispute with it: 150.00 remains due and the disputed
    // amount and count fall to zero.
    QTest::newRow("delete of a disputed bill")
        << 2 << ""
        << ""
        << "-" << QStringList() << true
        << "due 150.00 count 2 date 03/01/1995 disputed 0.00 count 0" << QStringList{b1, b2}
        << QStringList{ven, "inv3:15:05/01/1995#1"};
  }
  void ChangesKeepTheCompanyInStep() {
    QFETCH(int, bill);
    QFETCH(QString, amount);
    QFETCH(QString, date);
    QFETCH(QString, dispute);
    QFETCH(QStringList, split);
    QFETCH(bool, remove);
    QFETCH(QString, figures);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, hints);
    // The recorder starts after init has entered the bills, so only hints caused by the dialog are
    // compared.
    masterstest::HintRecorder recorder(store_->document());
    auto dialog = OpenDetail(bill);
    const bool fieldEdits = !amount.isEmpty() || !date.isEmpty() || dispute != QLatin1String("-");
    if (remove) {
      dialog->DeleteBill();
    } else {
      if (!amount.isEmpty()) Retype(Control<QLineEdit>(dialog.get(), 1502), amount);
      if (!date.isEmpty()) Retype(Control<QLineEdit>(dialog.get(), 1503), date);
      if (dispute != QLatin1String("-")) Retype(Control<QLineEdit>(dialog.get(), 1510), dispute);
      // With nothing typed in the fields, the split goes through ShowCategories, and dialog 1600
      // writes it by itself without a call of ChangeBill.
      if (!split.isEmpty() && !fieldEdits) {
        QVERIFY(vortest::RunWithModal([&] { dialog->ShowCategories(); }, SplitRows(split)));
      } else if (!split.isEmpty()) {
        // The amount no longer matches the split: 9301 / 9302 answered OK, then the rows.
        vortest::ModalScript rows(SplitRows(split));
        // ChangeBill opens dialog 1600 from within and does not return until it is closed, so the
        // script that fills the rows has to be in place before the call.
        dialog->ChangeBill();
        QVERIFY(rows.Ran());
      } else {
        dialog->ChangeBill();
      }
    }
    // A change or delete closes the dialog as accepted. The split-only row never goes through
    // ChangeBill, so no result is asked of it.
    if (fieldEdits || remove) QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(CompanyFigures(kAcme), figures);
    QCOMPARE(DescribeStored(kAcme), stored);
    QCOMPARE(DescribeStored(kOther), QStringList{"02/01/1995#1 70.00 Utilities=70.00"});
    QCOMPARE(DescribeHints(recorder), hints);
    if (!date.isEmpty()) {
      // A new due date is a new bill: entered today, out of any selection.
      InvoiceRecord now = dialog->bill();
      // The bill held by the dialog must show the test's today, 03/15/1995, as its entered date,
      // and its change count starts again at 1 like that of a newly entered bill.
      QCOMPARE(now.enteredDate, Day(1995, 3, 15));
      QCOMPARE(now.changeCount, int16_t(1));
    }
  }

  void RefusedInputWritesNothing_data() {
    QTest::addColumn<int>("bill");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("field2");  // 0: none
    QTest::addColumn<QString>("text2");
    // The answers are queued in the order in which the boxes will ask for them; an empty list
    // means that no question is expected.
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QList<int>>("messages");
    QTest::addColumn<QString>("focus");
    QTest::newRow("no amount") << 0 << 1502 << "" << 0 << "" << QList<int>{} << QList<int>{9269}
                               << "c1502";
    QTest::newRow("zero amount") << 0 << 1502 << "0.00" << 0 << "" << QList<int>{}
                                 << QList<int>{9269} << "c1502";
    QTest::newRow("three decimals")
        << 0 << 1502 << "12.345" << 0 << "" << QList<int>{} << QList<int>{9269} << "c1502";
    QTest::newRow("letters") << 0 << 1502 << "12a" << 0 << "" << QList<int>{} << QList<int>{9269}
                             << "c1502";
    // Eight digits fit into the field's limit of 12 characters, so the value check and not the
    // entry limit has to stop this amount.
    QTest::newRow("too large") << 0 << 1502 << "10000000" << 0 << "" << QList<int>{}
                               << QList<int>{9269} << "c1502";
    QTest::newRow("no date") << 0 << 1503 << "13/45/1995" << 0 << "" << QList<int>{}
                             << QList<int>{9270} << "c1503";
    // This row and the next sit one day outside the accepted years at either end: 12/31/2199 is
    // the last day before the first, 01/01/1900 the first day after the second.
    QTest::newRow("date after 2199")
        << 0 << 1503 << "01/01/2200" << 0 << "" << QList<int>{} << QList<int>{9270} << "c1503";
    QTest::newRow("date before 1900")
        << 0 << 1503 << "12/31/1899" << 0 << "" << QList<int>{} << QList<int>{9270} << "c1503";
    // The date is valid and collides with the split bill of 04/01. Cancel to the question counts
    // as a refusal, and the focus returns to the date.
    QTest::newRow("duplicate day declined")
        << 0 << 1503 << "04/01/1995" << 0 << "" << QList<int>{vor::kAnswerCancel}
        << QList<int>{9277} << "c1503";
    QTest::newRow("late amount no amount")
        << 0 << 1505 << "1x" << 0 << "" << QList<int>{} << QList<int>{9271} << "c1505";
    // Bill 0 is for 100.00. A late amount equal to it is refused, so 110.00 is used in the next
    // two rows to get past this check to the late date.
    QTest::newRow("late amount equal to the amount")
        << 0 << 1505 << "100.00" << 0 << "" << QList<int>{} << QList<int>{9273} << "c1505";
    QTest::newRow("late amount without late date")
        << 0 << 1505 << "110.00" << 1506 << "" << QList<int>{} << QList<int>{9272} << "c1506";
    // 02/28 is one day before the due date 03/01, the closest date that has to be refused.
    QTest::newRow("late date before due date") << 0 << 1505 << "110.00" << 1506 << "02/28/1995"
                                               << QList<int>{} << QList<int>{9274} << "c1506";
    QTest::newRow("dispute no amount")
        << 0 << 1510 << "1.2.3" << 0 << "" << QList<int>{} << QList<int>{9296} << "c1510";
    // One cent above the bill's 100.00, the smallest dispute that is too large.
    QTest::newRow("dispute above the amount")
        << 0 << 1510 << "100.01" << 0 << "" << QList<int>{} << QList<int>{9297} << "c1510";
    // The stored split 30.00 + 20.00 no longer meets the typed 60.00. Cancel to 9301 ends the
    // change before dialog 1600 opens.
    QTest::newRow("split no longer adds up, declined")
        << 1 << 1502 << "60.00" << 0 << "" << QList<int>{vor::kAnswerCancel} << QList<int>{9301}
        << "c1502";
  }
  void RefusedInputWritesNothing() {
    QFETCH(int, bill);
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(int, field2);
    QFETCH(QString, text2);
    QFETCH(QList<int>, answers);
    QFETCH(QList<int>, messages);
    QFETCH(QString, focus);
    // Both files are captured before the dialog opens and compared whole afterwards, so a change
    // to any record counts, not only to the bill shown.
    const auto invoices = masterstest::StoredBytes<InvoiceRecord>();
    const auto companies = masterstest::StoredBytes<CompanyRecord>();
    auto dialog = OpenDetail(bill);
    const QString storedAmount = Control<QLineEdit>(dialog.get(), 1502)->text();
    Retype(Control<QLineEdit>(dialog.get(), field), text);
    if (field2 != 0) Retype(Control<QLineEdit>(dialog.get(), field2), text2);
    // The answers have to be queued first, because ChangeBill asks its questions before it
    // returns.
    for (int answer : answers) presenter_->Answer(answer);
    dialog->ChangeBill();
    QCOMPARE(ShownMessages(), messages);
    QCOMPARE(masterstest::FocusedControl(dialog.get()), focus);
    // A refusal leaves the dialog open with the input in it, ready to be corrected.
    QVERIFY(dialog->isVisible());
    QVERIFY(masterstest::StoredBytes<InvoiceRecord>() == invoices);
    QVERIFY(masterstest::StoredBytes<CompanyRecord>() == companies);
    if (messages == QList<int>{9301}) {
      // Declining the new split puts the stored amount back.
      QCOMPARE(Control<QLineEdit>(dialog.get(), 1502)->text(), storedAmount);
    }
    presenter_->Answer(vor::kAnswerYes);  // the changed-fields question of Cancel
    dialog->reject();
  }

  // A change whose last step fails leaves everything as it was: with 99 bills due on the new
  // date no sequence is free, and the company's figures and the old bill, already changed by
  // then, come back.
  void FailedLastStepUndoesTheChange() {
    // The 99 bills take sequences 1 to 99 of 06/01, which leaves none for the bill moved there.
    for (int i = 0; i < 99; ++i)
      QVERIFY(EnterBill(Bill(kAcme, Day(1995, 6, 1), 1.00)).sequence > 0);
    const auto invoices = masterstest::StoredBytes<InvoiceRecord>();
    const auto companies = masterstest::StoredBytes<CompanyRecord>();
    auto dialog = OpenDetail(0);
    // Amount and date are both changed, so the company's sum as well as the bill's key are
    // involved in what has to be undone.
    Retype(Control<QLineEdit>(dialog.get(), 1502), QStringLiteral("120.00"));
    Retype(Control<QLineEdit>(dialog.get(), 1503), QStringLiteral("06/01/1995"));
    dialog->ChangeBill();  // the duplicate question answered OK
    // The order matters: first the duplicate question, then the two messages of the failure. A
    // sequence is looked for only after the question was accepted.
    QCOMPARE(ShownMessages(), (QList<int>{9277, 9171, 9300}));
    QVERIFY(dialog->isVisible());
    QVERIFY(masterstest::StoredBytes<InvoiceRecord>() == invoices);
    QVERIFY(masterstest::StoredBytes<CompanyRecord>() == companies);
    presenter_->Answer(vor::kAnswerYes);
    dialog->reject();
  }

  // The entry limits of the fields: what cannot be typed cannot be stored either.
  void EntryLimits() {
    auto dialog = OpenDetail(0);
    QCOMPARE(Control<QLineEdit>(dialog.get(), 1502)->maxLength(), 12);
    QCOMPARE(Control<QLineEdit>(dialog.get(), 1503)->maxLength(), 10);
    QCOMPARE(Control<QLineEdit>(dialog.get(), 1505)->maxLength(), 12);
    QCOMPARE(Control<QLineEdit>(dialog.get(), 1506)->maxLength(), 10);
    QCOMPARE(Control<QLineEdit>(dialog.get(), 1507)->maxLength(), 30);
    QCOMPARE(Control<QLineEdit>(dialog.get(), 1510)->maxLength(), 12);
    QCOMPARE(Control<QLineEdit>(dialog.get(), 1512)->maxLength(), 30);
    // Of 40 characters typed the field keeps 30, and the record must hold those 30 unchanged. The
    // due date is not edited, so the bill is found again under 03/01 and sequence 1.
    Retype(Control<QLineEdit>(dialog.get(), 1507), QString(40, QLatin1Char('x')));
    dialog->ChangeBill();
    QCOMPARE(FromRecordText(billstest::StoredBill(kAcme, Day(1995, 3, 1), 1)->description),
             QString(30, QLatin1Char('x')));
  }

  void ChangedInAnotherWindow_data() {
    QTest::addColumn<bool>("remove");
    QTest::addColumn<QList<int>>("messages");
    // A refused change gives a second message, 9300, after the concurrency message; a refused
    // delete gives its own single message.
    QTest::newRow("change") << false << QList<int>{9173, 9300};
    QTest::newRow("delete") << true << QList<int>{9174};
  }
  void ChangedInAnotherWindow() {
    QFETCH(bool, remove);
    QFETCH(QList<int>, messages);
    auto dialog = OpenDetail(0);
    // The stored record now differs from the one the open dialog was built from, although the key
    // is the same.
    QVERIFY(billstest::ChangeBillElsewhere(bills_[0], [](InvoiceRecord& bill) {
      ToRecordText(QStringLiteral("changed elsewhere"), bill.description);
    }));
    // The files are captured after the foreign change. What must survive is that change, not the
    // state in which the dialog was opened.
    const auto invoices = masterstest::StoredBytes<InvoiceRecord>();
    const auto companies = masterstest::StoredBytes<CompanyRecord>();
    // The fields are edited in the delete row too, so there it also shows that typed values do not
    // reach the files.
    Retype(Control<QLineEdit>(dialog.get(), 1502), QStringLiteral("120.00"));
    Retype(Control<QLineEdit>(dialog.get(), 1503), QStringLiteral("06/01/1995"));
    if (remove) {
      dialog->DeleteBill();
    } else {
      dialog->ChangeBill();
    }
    QCOMPARE(ShownMessages(), messages);
    QVERIFY(dialog->isVisible());
    QVERIFY(masterstest::StoredBytes<InvoiceRecord>() == invoices);
    QVERIFY(masterstest::StoredBytes<CompanyRecord>() == companies);
    presenter_->Answer(vor::kAnswerYes);
    dialog->reject();
  }

  // With "MultiUser" on, a second running copy of the program changes the bill while the dialog
  // shows it: the change and the split change are refused with 9173 and nothing is written.
  void ChangedBySecondRunningCopy() {
    // MultiUser is an option of StartStore, so the store from init has to be stopped and a new one
    // filled with the same bills.
    QCOMPARE(StopStore(), QStringList());
    QVERIFY(StartStore({.today = QDate(1995, 3, 15), .multiUser = true}));
    EnterBills();
    auto dialog = OpenDetail(1);
    QProcess peer;
    // The program starts itself with a switch that main hands to RunPeer. The key goes along as
    // directory, company, day number and sequence.
    peer.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--peer-change-bill"), store_->path(), kAcme,
                QString::number(bills_[1].dueDate), QString::number(bills_[1].sequence)});
    // The wait of up to 20 seconds fixes the order: the other copy has written and ended before
    // this dialog tries its change.
    QVERIFY(peer.waitForFinished(20000));
    QCOMPARE(QString::fromLatin1(peer.readAllStandardOutput()).trimmed(),
             QStringLiteral("changed 0"));
    const auto invoices = masterstest::StoredBytes<InvoiceRecord>();
    const auto companies = masterstest::StoredBytes<CompanyRecord>();
    // The amount is typed again with its stored value, so the split 30.00 + 20.00 still matches
    // and no split question comes ahead of the concurrency message.
    Retype(Control<QLineEdit>(dialog.get(), 1502), QStringLiteral("50.00"));
    Retype(Control<QLineEdit>(dialog.get(), 1507), QStringLiteral("mine"));
    dialog->ChangeBill();
    QCOMPARE(ShownMessages(), (QList<int>{9173, 9300}));
    // Without the clear, the two messages above would be counted again in the next comparison.
    presenter_->Clear();
    // 25.00 + 25.00 gives the bill's 50.00, so the rows themselves are valid and only the foreign
    // change can refuse them.
    QVERIFY(vortest::RunWithModal([&] { dialog->ShowCategories(); },
                                  SplitRows({"Utilities=25.00", "Phone=25.00"})));
    // The categories dialog stays open after the failure; closing it asks about its edits.
    QCOMPARE(ShownMessages(), (QList<int>{9173, 9305, 9304}));
    QVERIFY(masterstest::StoredBytes<InvoiceRecord>() == invoices);
    QVERIFY(masterstest::StoredBytes<CompanyRecord>() == companies);
    presenter_->Answer(vor::kAnswerYes);
    dialog->reject();
  }

  // Without the right to enter bills, or for a bill selected for payment, nothing can be changed;
  // a bill left out of a selection can be changed.
  void RightToChange_data() {
    QTest::addColumn<bool>("enterBillsRight");
    QTest::addColumn<int>("selectionRound");
    QTest::addColumn<bool>("changeable");
    QTest::newRow("right, not selected") << true << 0 << true;
    QTest::newRow("right, left out of selection 2") << true << -2 << true;
    QTest::newRow("right, selected by selection 1") << true << 1 << false;
    QTest::newRow("no right") << false << 0 << false;
  }
  void RightToChange() {
    QFETCH(bool, enterBillsRight);
    QFETCH(int, selectionRound);
    QFETCH(bool, changeable);
    // Right 5 is the one for entering bills. The others stay granted in each row, so the
    // difference between the rows comes from this right or from the selection.
    std::vector<int> update{0, 1, 2, 3, 4, 6};
    if (enterBillsRight) update.push_back(5);
    store_->SignOnWithRights({0, 1, 2, 3, 4, 5, 6}, update);
    // Only the copy in memory gets the selection round; the stored record stays as entered. The
    // sign matters: 1 means selected, -2 means left out of selection 2.
    bills_[0].selectionRound = static_cast<int16_t>(selectionRound);
    auto dialog = OpenDetail(0);
    QCOMPARE(Control<QPushButton>(dialog.get(), 1513)->isEnabled(), changeable);
    QCOMPARE(dialog->canChange(), changeable);
    const auto invoices = masterstest::StoredBytes<InvoiceRecord>();
    Retype(Control<QLineEdit>(dialog.get(), 1502), QStringLiteral("120.00"));
    // Only a bill in no selection at all counts edits as changes.
    QCOMPARE(dialog->fieldsChanged(), changeable && selectionRound == 0);
    // The method is called directly, without a button, so it has to refuse by itself when the bill
    // may not be changed.
    dialog->DeleteBill();
    if (!changeable) QVERIFY(masterstest::StoredBytes<InvoiceRecord>() == invoices);
    // A delete that went through may have closed the dialog already; only an open one is still to
    // be rejected, with Yes ready in case it asks.
    if (dialog->isVisible()) {
      presenter_->Answer(vor::kAnswerYes);
      dialog->reject();
    }
  }

  // Dialog 1600 refuses rows that do not parse or do not add up, and writes nothing.
  void SplitRowsRefused_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("message");
    // 25.005 has three decimals and is refused as an amount before the sum of the rows matters. In
    // the next row both amounts are valid, but 25.00 + 20.00 gives 45.00 against the bill's 50.00.
    QTest::newRow("amount with three decimals")
        << QStringList{"Utilities=25.005", "Phone=25"} << 9281;
    QTest::newRow("does not add up") << QStringList{"Utilities=25.00", "Phone=20.00"} << 9283;
  }
  void SplitRowsRefused() {
    QFETCH(QStringList, rows);
    QFETCH(int, message);
    const auto invoices = masterstest::StoredBytes<InvoiceRecord>();
    auto dialog = OpenDetail(1);
    QVERIFY(vortest::RunWithModal([&] { dialog->ShowCategories(); }, SplitRows(rows)));
    // Only the first message is compared, since closing dialog 1600 with its edits still in it can
    // bring further boxes.
    QCOMPARE(Messages().front(), message);
    QVERIFY(masterstest::StoredBytes<InvoiceRecord>() == invoices);
    dialog->reject();
  }
};

// The second running copy: opens the data set of the directory with its own store and changes the
// bill's description, as another workstation would. Prints "changed" and the update's result.
static int RunPeer(int argc, char** argv) {
  // Six arguments are needed: program, switch, directory, company, day number and sequence. The
  // directory is made the current one before the store opens its files. With an early return
  // nothing is printed, so the caller's check of the output fails.
  if (argc < 6 || chdir(argv[2]) != 0) return 2;
  if (IOINIT() != 0 || OPENINV() != 0) return 3;
  InvoiceRecord bill{};
  // The record starts as zeros and gets just the three key parts. The whole record is then read,
  // so the update puts the other fields back with their stored values.
  std::snprintf(bill.companyName, sizeof bill.companyName, "%s", argv[3]);
  bill.dueDate = std::atoi(argv[4]);
  bill.sequence = static_cast<int16_t>(std::atoi(argv[5]));
  int16_t result = READINV(&bill, 1);
  if (result == 0) {
    std::snprintf(bill.description, sizeof bill.description, "%s", "changed by peer");
    bill.changeCount = static_cast<int16_t>(bill.changeCount + 1);
    result = UPDATEINV(&bill, 1);
  }
  // A failed read prints its code here as well. The caller goes by this text, as the exit code is
  // 0 even when the update failed.
  std::printf("changed %d\n", result);
  (void)CLOSEINV();
  (void)IODEINIT();
  return 0;
}

int main(int argc, char** argv) {
  // The switch is handled before QApplication exists, so the second copy needs no window system
  // and runs none of the tests.
  if (argc > 1 && std::strcmp(argv[1], "--peer-change-bill") == 0) return RunPeer(argc, argv);
  QApplication app(argc, argv);
  BillDetailTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "bill_detail_gui_test.moc"
