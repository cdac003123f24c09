// Window tests of Company Statistics: what its groups show and its Adjust menu. What the three
// statistics windows share (the Adjust commands, delete, hints) is tested in
// statistics_windows_gui_test.cpp.
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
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

// The store is started and stopped around each test, so a test shows only the companies it writes
// itself; the menu test writes none.
class CompanyStatisticsTest : public QObject, public StoreTest {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void showsGroupsOnlyWithAnAmount();
  void showsLatestActivityOfVoidWithNegativeAmount();
  void adjustMenuListsEveryCommand();

 private:
  std::unique_ptr<CVor5Form> OpenWindow();
};

void CompanyStatisticsTest::init() { QVERIFY(StartStore({.presenterAfterStore = true})); }

void CompanyStatisticsTest::cleanup() { QCOMPARE(StopStore(), QStringList()); }

// No current company is set first: the tests that look at figures write a single company, and the
// window is expected to show that one.
std::unique_ptr<CVor5Form> CompanyStatisticsTest::OpenWindow() {
  return ShowActiveWindow<CVor5Form>(store_->document());
}

// ---- Display -------------------------------------------------------------------------------

void CompanyStatisticsTest::showsGroupsOnlyWithAnAmount() {
  CompanyRecord company = StatisticsCompany("Acme Water");
  company.currentDueAmount = 0.004;  // nothing to the cent
  // The count is deliberately not zero. Its field must still be blank, which shows that the amount
  // alone decides whether the group appears: 0.004 comes to 0.00 at two decimals.
  company.currentDueCount = 3;
  QVERIFY(Write(company));
  auto window = OpenWindow();
  struct Shown {
    int control;
    const char* text;
  };
  // Apart from the current due group, the expected texts are the figures of StatisticsCompany.
  // "1,500.00" pins the thousands separator, and "3-1042" shows bank and check number joined in
  // one field.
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
    // QVERIFY2 is used for its message: it gives the control id and the text found, which tells
    // the loop's rounds apart when one fails.
    QVERIFY2(edit->text() == QString::fromLatin1(shown.text),
             qPrintable(QStringLiteral("c%1: %2").arg(shown.control).arg(edit->text())));
  }
}

void CompanyStatisticsTest::showsLatestActivityOfVoidWithNegativeAmount() {
  CompanyRecord company = StatisticsCompany("Acme Water");
  // A negative amount is still an amount, so the group is shown, with its sign, and not blanked
  // like one that rounds to zero.
  company.lastActivityAmount = -45.00;
  // With bank and check number both 0 there is no check to name, and the field reads "Cash"
  // instead.
  company.lastActivityBankId = 0;
  company.lastActivityCheckNumber = 0;
  QVERIFY(Write(company));
  auto window = OpenWindow();
  QCOMPARE(Control<QLineEdit>(*window, ids::kLastActivityAmount)->text(), QStringLiteral("-45.00"));
  QCOMPARE(Control<QLineEdit>(*window, ids::kLastActivityCheck)->text(), QStringLiteral("Cash"));
}

void CompanyStatisticsTest::adjustMenuListsEveryCommand() {
  auto window = OpenWindow();
  // Held in a variable for the whole test, because adjust points to an element inside it. The loop
  // runs by reference for the same reason.
  const auto menus = window->windowMenus();
  const CVorView::Menu* adjust = nullptr;
  for (const auto& menu : menus) {
    if (menu.title == QStringLiteral("&Adjust")) adjust = &menu;
  }
  QVERIFY(adjust);
  // The three submenus, each as "text: command text, ...".
  QStringList entries;
  for (const auto& item : adjust->items) {
    QStringList commands;
    for (const auto& inner : item.submenu) {
      commands << QStringLiteral("%1 %2").arg(inner.commandId).arg(inner.text);
    }
    // An entry that only opens a submenu has no command of its own, hence 0.
    QCOMPARE(item.commandId, 0);
    entries << item.text + QStringLiteral(": ") + commands.join(QStringLiteral(", "));
  }
  // The whole list is compared, so command numbers, texts, the & marks and the order are all fixed
  // here, and a command added to the menu has to be added to this list too.
  QCOMPARE(entries,
           (QStringList{"Adjust &Statistics: 9047 Total Activity &This Month, "
                        "9048 Total Activity &Last Month, 9049 Total Activity This &Year, "
                        "9050 Total Activity Last Y&ear",
                        "Adjust &Current Due Info: 550 Current Due &Amount, 551 Current Due &Date, "
                        "552 Current Due &Count",
                        "Adjust &Disputed Bills Info: 553 Current Disputed &Amount, "
                        "554 Current Disputed &Date, 555 Current Disputed &Count"}));
  // No Clear Fields in a window without OK.
  for (const auto& menu : menus) {
    for (const auto& item : menu.items) QVERIFY(item.commandId != vor::command::kClearFields);
  }
}

QTEST_MAIN(CompanyStatisticsTest)

#include "company_statistics_gui_test.moc"
