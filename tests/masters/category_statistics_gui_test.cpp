// The Category Statistics window: what it shows. What the three statistics windows share (the
// Adjust commands, the update right, delete, hints) is tested in statistics_windows_gui_test.cpp.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "masters/category_ids.h"
#include "masters/category_statistics.h"
#include "masters_test_support.h"
#include "modal_helper.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "shell/conversions.h"

using namespace masterstest;
namespace cat = vor::category;
namespace cmd = vor::command;

class CategoryStatisticsTest : public QObject, public WindowsTest<CVor2Form> {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void showsTotalsAndLatestActivity_data();
  void showsTotalsAndLatestActivity();
  void adjustMenuListsTheFourTotals();
};

void CategoryStatisticsTest::init() { QVERIFY(StartStore({.presenterAfterStore = true})); }

void CategoryStatisticsTest::cleanup() { QCOMPARE(StopStore(), QStringList()); }

void CategoryStatisticsTest::showsTotalsAndLatestActivity_data() {
  QTest::addColumn<bool>("summaryOnly");
  QTest::addColumn<double>("amount");
  QTest::addColumn<int>("bankId");
  QTest::addColumn<int>("checkNumber");
  QTest::addColumn<QStringList>("activity");  // name, amount, date, check #
  const int date = 728000;
  const QString day = FormatDate(date);
  QTest::newRow("check from a bank")
      << false << 43.1 << 2 << 1043 << QStringList{"Landlord", "43.10", day, "2-1043"};
  QTest::newRow("bank without check")
      << false << 1250.0 << 2 << 0 << QStringList{"Landlord", "1,250.00", day, "Bank 2"};
  QTest::newRow("cash") << false << 5.0 << 0 << 0 << QStringList{"Landlord", "5.00", day, "Cash"};
  QTest::newRow("voided payment") << false << -43.1 << 2 << 1043
                                  << QStringList{"Landlord", "-43.10", day, "2-1043"};
  QTest::newRow("no amount") << false << 0.0 << 2 << 1043 << QStringList{"", "", "", ""};
  QTest::newRow("less than a cent") << false << 0.004 << 2 << 1043 << QStringList{"", "", "", ""};
  QTest::newRow("summary") << true << 43.1 << 2 << 1043 << QStringList{"Landlord", "", day, ""};
}

void CategoryStatisticsTest::showsTotalsAndLatestActivity() {
  QFETCH(bool, summaryOnly);
  QFETCH(double, amount);
  QFETCH(int, bankId);
  QFETCH(int, checkNumber);
  QFETCH(QStringList, activity);
  CategoryRecord rent = Category(QStringLiteral("Rent"), QStringLiteral("Apartment"));
  rent.summaryOnly = summaryOnly ? 1 : 0;
  rent.thisMonthTotal = 1234.5;
  rent.lastMonthTotal = 0.25;
  rent.thisYearTotal = 9876543.21;
  rent.lastYearTotal = 0;
  ToRecordText(QStringLiteral("Landlord"), rent.lastActivityName);
  rent.lastActivityAmount = amount;
  rent.lastActivityDate = 728000;
  rent.lastActivityBankId = static_cast<int16_t>(bankId);
  rent.lastActivityCheckNumber = checkNumber;
  QVERIFY(Write(rent));
  auto* window = OpenWindow();
  QCOMPARE(FieldText(window, cat::kStatsDescriptionId), QStringLiteral("Apartment"));
  QCOMPARE((QStringList{
               FieldText(window, cat::kStatsThisMonthId), FieldText(window, cat::kStatsLastMonthId),
               FieldText(window, cat::kStatsThisYearId), FieldText(window, cat::kStatsLastYearId)}),
           (QStringList{"1,234.50", "0.25", "9,876,543.21", "0.00"}));
  QCOMPARE((QStringList{FieldText(window, cat::kStatsActivityNameId),
                        FieldText(window, cat::kStatsActivityAmountId),
                        FieldText(window, cat::kStatsActivityDateId),
                        FieldText(window, cat::kStatsActivityCheckId)}),
           activity);
  for (int id = cat::kStatsDescriptionId; id <= cat::kStatsActivityCheckId; ++id) {
    QVERIFY2(Control<QLineEdit>(window, id)->isReadOnly(), qPrintable(QString::number(id)));
  }
}

void CategoryStatisticsTest::adjustMenuListsTheFourTotals() {
  auto* window = OpenWindow();
  const std::vector<CVorView::Menu> menus = window->windowMenus();
  QCOMPARE(menus.size(), size_t{2});
  QCOMPARE(menus[0].title, QStringLiteral("&Edit"));
  QCOMPARE(menus[1].title, QStringLiteral("&Adjust"));
  QStringList entries;
  for (const CVorView::MenuItem& item : menus[1].items) {
    QVERIFY(item.submenu.empty());
    entries << QStringLiteral("%1 %2").arg(item.commandId).arg(item.text);
  }
  QCOMPARE(entries,
           (QStringList{"9047 Total Activity &This Month", "9048 Total Activity &Last Month",
                        "9049 Total Activity This &Year", "9050 Total Activity Last Y&ear"}));
  for (const CVorView::MenuItem& item : menus[0].items) {
    QVERIFY(item.commandId != cmd::kClearFields);
  }
}

QTEST_MAIN(CategoryStatisticsTest)
#include "category_statistics_gui_test.moc"
