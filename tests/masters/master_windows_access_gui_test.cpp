// Window tests of how the master-file windows are reached from the keyboard and by screen readers:
// access keys on the labels that lead to their fields, none used twice in a window nor taken from
// the menus, a name of its own for every control, and short code fields wide enough for their
// longest entry.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QTest>
#include <functional>
#include <memory>

#include "masters/bank_account_information.h"
#include "masters/bank_account_statistics.h"
#include "masters/category_information.h"
#include "masters/category_statistics.h"
#include "masters/company_ids.h"
#include "masters/company_information.h"
#include "masters/company_special_options.h"
#include "masters/company_statistics.h"
#include "masters/report_definition.h"
#include "masters/user_security.h"
#include "masters_test_support.h"

using namespace masterstest;

namespace {

using Factory = std::function<std::unique_ptr<CVorView>(CVorDoc&)>;

template <typename Window>
Factory Make() {
  return [](CVorDoc& document) { return std::make_unique<Window>(document); };
}

// The access key of a text ('&' and the letter after it, "&&" standing for itself), in lower
// case; a null QChar when it has none.
QChar AccessKey(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) continue;
    if (text[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return text[i + 1].toLower();
  }
  return QChar();
}

// The frame's own menus, File, View, Window and Help, stand beside every window's.
const QString kFrameMenuKeys = QStringLiteral("fvwh");

// Where the edit draws its cursor now.
QRect CursorRect(const QLineEdit* edit) {
  return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
}

}  // namespace

class MasterWindowsAccessTest : public QObject, public StoreTest {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(StartStore()); }
  void cleanup() { QCOMPARE(StopStore(), QStringList()); }

  void windows_data();
  void labelsHaveAccessKeysOfTheirOwn_data() { windows_data(); }
  void labelsHaveAccessKeysOfTheirOwn();
  void everyControlHasANameOfItsOwn_data() { windows_data(); }
  void everyControlHasANameOfItsOwn();
  void shortCodesShowTheirLongestEntryWhole_data();
  void shortCodesShowTheirLongestEntryWhole();
};

void MasterWindowsAccessTest::windows_data() {
  QTest::addColumn<Factory>("make");
  QTest::newRow("category information") << Make<CVor1Form>();
  QTest::newRow("category statistics") << Make<CVor2Form>();
  QTest::newRow("company information") << Make<CVor3Form>();
  QTest::newRow("company special options") << Make<CVor4Form>();
  QTest::newRow("company statistics") << Make<CVor5Form>();
  QTest::newRow("bank account information") << Make<CVor6Form>();
  QTest::newRow("bank account statistics") << Make<CVor7Form>();
  QTest::newRow("user security") << Make<CVor40Form>();
  QTest::newRow("report definition") << Make<CVor44Form>();
}

void MasterWindowsAccessTest::labelsHaveAccessKeysOfTheirOwn() {
  QFETCH(Factory, make);
  std::unique_ptr<CVorView> window = make(store_->document());

  QString menuKeys = kFrameMenuKeys;
  for (const CVorView::Menu& menu : window->windowMenus()) menuKeys += AccessKey(menu.title);

  // Every access key of the window, by the control that carries it.
  QMap<QChar, QString> owners;
  auto take = [&](const QString& text, const QString& owner) {
    const QChar key = AccessKey(text);
    if (key.isNull()) return;
    QVERIFY2(!menuKeys.contains(key), qPrintable(owner + QStringLiteral(": a menu's key")));
    QVERIFY2(!owners.contains(key), qPrintable(owner + QStringLiteral(" and ") + owners.value(key) +
                                               QStringLiteral(" share ") + key));
    owners.insert(key, owner);
  };
  const QList<QLabel*> labels = window->findChildren<QLabel*>();
  for (QLabel* label : labels) {
    const QString text = label->text();
    if (!AccessKey(text).isNull()) {
      QVERIFY2(label->buddy() != nullptr, qPrintable(text + QStringLiteral(" leads nowhere")));
    }
    take(text, text);
  }
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
    take(button->text(), button->objectName());
  }
  QVERIFY(!owners.isEmpty());

  // A label that leads to a field goes without an access key only when none of its letters is
  // free.
  for (QLabel* label : labels) {
    if (label->buddy() == nullptr || !AccessKey(label->text()).isNull()) continue;
    for (QChar c : label->text().toLower()) {
      if (!c.isLetterOrNumber()) continue;
      QVERIFY2(owners.contains(c) || menuKeys.contains(c),
               qPrintable(label->text() + QStringLiteral(" could take ") + c));
    }
  }
}

void MasterWindowsAccessTest::everyControlHasANameOfItsOwn() {
  QFETCH(Factory, make);
  std::unique_ptr<CVorView> window = make(store_->document());
  QMap<QString, QString> names;  // accessible name -> control
  for (QWidget* control : window->findChildren<QWidget*>()) {
    const QString id = control->objectName();
    if (id.size() < 2 || id[0] != QLatin1Char('c') || !id[1].isDigit()) continue;
    const QString name = control->accessibleName();
    QVERIFY2(!name.isEmpty(), qPrintable(id));
    QVERIFY2(!name.contains(QLatin1Char('&')), qPrintable(id + QStringLiteral(": ") + name));
    QVERIFY2(!names.contains(name), qPrintable(id + QStringLiteral(" and ") + names.value(name) +
                                               QStringLiteral(" are both ") + name));
    names.insert(name, id);
  }
}

void MasterWindowsAccessTest::shortCodesShowTheirLongestEntryWhole_data() {
  QTest::addColumn<int>("control");
  QTest::addColumn<QString>("entry");
  QTest::newRow("state") << vor::company_information::kState << QStringLiteral("WWWWW");
  QTest::newRow("zip, digits") << vor::company_information::kZip << QStringLiteral("99999-9999");
  QTest::newRow("zip, letters") << vor::company_information::kZip << QStringLiteral("MWMWMWMWMW");
}

void MasterWindowsAccessTest::shortCodesShowTheirLongestEntryWhole() {
  QFETCH(int, control);
  QFETCH(QString, entry);
  auto window = ShowActiveWindow<CVor3Form>(store_->document());
  auto* edit = Control<QLineEdit>(window.get(), control);
  QVERIFY(edit);
  QCOMPARE(edit->maxLength(), entry.size());
  edit->setText(entry);
  edit->setCursorPosition(0);
  const int start = CursorRect(edit).center().x();
  edit->setCursorPosition(static_cast<int>(entry.size()));
  // With the cursor at the end the text has not scrolled: its first character stands where it
  // stood, and the end is inside the box.
  const QPoint atStart(start, edit->height() / 2);
  QCOMPARE(edit->cursorPositionAt(atStart), 0);
  QVERIFY2(CursorRect(edit).right() < edit->contentsRect().right(),
           qPrintable(QStringLiteral("%1 in %2").arg(CursorRect(edit).right()).arg(edit->width())));
  QCOMPARE(CursorRect(edit).center().x() - start, edit->fontMetrics().horizontalAdvance(entry));
}

QTEST_MAIN(MasterWindowsAccessTest)
#include "master_windows_access_gui_test.moc"
