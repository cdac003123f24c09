// Helpers of the master-file window tests: the set-ups the test classes share (a sandbox store,
// a scripted presenter, a clock, the windows under test), records written, read and changed
// through the store exports as another window or workstation would, the windows' controls by id,
// typing and picking as a user does, the input box answered, and a view that records the hints it
// receives.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "modal_helper.h"
#include "scripted_presenter.h"
#include "shell/clock.h"
#include "shell/document.h"
#include "shell/hints.h"
#include "shell/record_text.h"
#include "shell/view.h"
#include "store_sandbox.h"
#include "voriobt.h"

namespace masterstest {

// ---- Controls -----------------------------------------------------------------------------------

// The object name of the control with the given id: "c101".
inline QString ControlName(int id) { return QStringLiteral("c%1").arg(id); }

// A control of window by its id; null when there is none.
template <typename Widget = QWidget>
Widget* Control(const QWidget* window, int id) {
  return window->findChild<Widget*>(ControlName(id));
}
template <typename Widget = QWidget>
Widget* Control(const QWidget& window, int id) {
  return Control<Widget>(&window, id);
}

inline QString FieldText(const QWidget* window, int id) {
  const auto* edit = Control<QLineEdit>(window, id);
  return edit ? edit->text() : QStringLiteral("(no control c%1)").arg(id);
}

// Replaces a line edit's text as the user does: select all, then type.
inline void Retype(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  if (!text.isEmpty()) QTest::keyClicks(edit, text);
}

// The entries of a selector, in the order it lists them.
inline QStringList Entries(const QComboBox* combo) {
  QStringList entries;
  for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
  return entries;
}

// Picks an entry as the user does from the drop-down list.
inline void Pick(QComboBox* combo, const QString& entry) {
  const int index = combo->findText(entry, Qt::MatchExactly | Qt::MatchCaseSensitive);
  QVERIFY2(index >= 0, qPrintable(entry));
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}

// The object name of the control of window that has (or, in a window not active now, would get
// back) the focus ("c101"); a control's inner widgets (the line edit of a combo box) count as the
// control.
inline QString FocusedControl(const QWidget* window) {
  for (QWidget* widget = window->focusWidget(); widget; widget = widget->parentWidget()) {
    const QString name = widget->objectName();
    if (name.size() > 1 && name.startsWith(QLatin1Char('c')) && name.at(1).isDigit()) return name;
  }
  return QStringLiteral("(none)");
}

// The object name of the application's focus widget (a combo box for its line edit).
inline QString ApplicationFocusName() {
  QWidget* focus = QApplication::focusWidget();
  if (!focus) return QString();
  if (focus->objectName().isEmpty() && focus->parentWidget()) {
    return focus->parentWidget()->objectName();
  }
  return focus->objectName();
}

// Makes a window of the document, sized to its hint, shown and active as the frame would show it,
// so that the focus can be checked; warns when it does not become active.
template <typename Window>
std::unique_ptr<Window> ShowActiveWindow(CVorDoc& document) {
  auto window = std::make_unique<Window>(document);
  window->resize(window->sizeHint());
  window->show();
  window->activateWindow();
  if (!QTest::qWaitForWindowActive(window.get())) {
    qWarning("window %s did not become active", qPrintable(window->objectName()));
  }
  return window;
}

// ---- The input box ------------------------------------------------------------------------------

// Types text into the open input box and presses OK, keeping the text the box proposed.
inline vortest::ModalScript::Action TypeAndOk(const QString& text, QString* proposed = nullptr) {
  return [text, proposed](QDialog& box) {
    auto* value = box.findChild<QLineEdit*>(QStringLiteral("c8102"));
    QVERIFY(value);
    if (proposed) *proposed = value->text();
    value->selectAll();
    QTest::keyClicks(value, text);
    QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("c1")), Qt::LeftButton);
  };
}

// Presses Cancel in the open input box, keeping the text the box proposed.
inline vortest::ModalScript::Action PressCancel(QString* proposed = nullptr) {
  return [proposed](QDialog& box) {
    if (proposed) *proposed = box.findChild<QLineEdit*>(QStringLiteral("c8102"))->text();
    QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("c2")), Qt::LeftButton);
  };
}

// ---- Records of any master file -----------------------------------------------------------------

// The store exports of one record type.
template <typename Record>
struct Exports;

#define MASTERSTEST_EXPORTS(CODE, RECORD)        \
  template <>                                    \
  struct Exports<RECORD> {                       \
    static constexpr auto read = READ##CODE;     \
    static constexpr auto write = WRITE##CODE;   \
    static constexpr auto update = UPDATE##CODE; \
    static constexpr auto start = START##CODE;   \
    static constexpr auto next = NEXT##CODE;     \
  }
MASTERSTEST_EXPORTS(CAT, CategoryRecord);
MASTERSTEST_EXPORTS(VEN, CompanyRecord);
MASTERSTEST_EXPORTS(BNK, BankRecord);
MASTERSTEST_EXPORTS(RPT, ReportRecord);
MASTERSTEST_EXPORTS(SEC, SecurityRecord);
MASTERSTEST_EXPORTS(HST, HistoryRecord);
#undef MASTERSTEST_EXPORTS

// Writes the record as it is; true when the store took it.
template <typename Record>
bool Write(Record record) {
  return Exports<Record>::write(&record) == 0;
}

// The stored record of key's key, read without a lock; nullopt when none has it.
template <typename Record>
std::optional<Record> ReadStored(Record key) {
  if (Exports<Record>::read(&key, 0) != 0) return std::nullopt;
  return key;
}

// What another window or workstation does to a record: read it with a lock, change it, add 1 to
// changeCount and update it with release. True when the update went through.
template <typename Record, typename Change>
bool ChangeStored(Record key, Change change) {
  if (Exports<Record>::read(&key, 1) != 0) return false;
  change(key);
  key.changeCount = static_cast<int16_t>(key.changeCount + 1);
  return Exports<Record>::update(&key, 1) == 0;
}

// Calls visit with every record of the file in key order, whole or (keyOnly) its keys only.
template <typename Record, typename Visit>
void ForEachStored(bool keyOnly, Visit visit) {
  Record record{};
  const int16_t only = keyOnly ? 1 : 0;
  for (int16_t result = Exports<Record>::start(&record, 0, only); result == 0;
       result = Exports<Record>::next(&record, 0, only)) {
    visit(record);
  }
}

// Every stored record's bytes in key order, to tell that nothing was written.
template <typename Record>
std::vector<std::string> StoredBytes() {
  std::vector<std::string> records;
  ForEachStored<Record>(false, [&records](const Record& record) {
    records.emplace_back(reinterpret_cast<const char*>(&record), sizeof record);
  });
  return records;
}

// Every record of the files a posting touches (banks, companies, categories, history), to tell
// that nothing was written.
struct PostingFilesBytes {
  std::vector<std::string> banks, companies, categories, history;
  bool operator==(const PostingFilesBytes&) const = default;
};

inline PostingFilesBytes PostingFiles() {
  return {StoredBytes<BankRecord>(), StoredBytes<CompanyRecord>(), StoredBytes<CategoryRecord>(),
          StoredBytes<HistoryRecord>()};
}

// What another window or workstation does to a history item: changes its description under a
// lock, one changeCount more.
inline bool ChangeItemElsewhere(const HistoryRecord& key) {
  return ChangeStored(key, [](HistoryRecord& item) {
    std::snprintf(item.description, sizeof item.description, "%s", "changed elsewhere");
  });
}

template <typename Record>
QByteArray Bytes(const Record& record) {
  return QByteArray(reinterpret_cast<const char*>(&record), sizeof record);
}

template <typename Record>
bool SameBytes(const Record& a, const Record& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// ---- Categories ---------------------------------------------------------------------------------

// A record holding only the name, to read or change the category of that name.
inline CategoryRecord CategoryKey(const QString& name) {
  CategoryRecord record{};
  ToRecordText(name, record.name);
  return record;
}

// An expense category with no statistics, as category maintenance would write it.
inline CategoryRecord Category(const QString& name, const QString& description = QString()) {
  CategoryRecord record = CategoryKey(name);
  ToRecordText(description, record.description);
  record.categoryType = 2;
  record.changeCount = 1;
  return record;
}

// A category with a summarization level and this month's total.
inline CategoryRecord Leveled(const QString& name, int16_t level, bool summaryOnly,
                              double thisMonth = 0) {
  CategoryRecord record = Category(name);
  record.summaryLevel = level;
  record.summaryOnly = summaryOnly ? 1 : 0;
  record.thisMonthTotal = thisMonth;
  record.thisYearTotal = thisMonth;
  return record;
}

// A category of the type (1 income, 2 expense) without description, written.
inline bool WriteCategory(const QString& name, int16_t categoryType, bool summaryOnly = false) {
  CategoryRecord category = Category(name);
  category.categoryType = categoryType;
  category.summaryOnly = summaryOnly ? 1 : 0;
  return Write(category);
}

// nullopt when no category has the name.
inline std::optional<CategoryRecord> ReadCategory(const QString& name) {
  return ReadStored(CategoryKey(name));
}

// The stored category; all zeros when there is none.
inline CategoryRecord StoredCategory(const QString& name) {
  return ReadCategory(name).value_or(CategoryRecord{});
}

template <typename Change>
bool ChangeCategory(const QString& name, Change change) {
  return ChangeStored(CategoryKey(name), change);
}

// The names in the file, in key order.
inline QStringList Names() {
  QStringList names;
  ForEachStored<CategoryRecord>(
      true, [&names](const CategoryRecord& record) { names << FromRecordText(record.name); });
  return names;
}

inline CVorDocCatHint CategoryHint(const QString& name, int16_t sender = 1) {
  CVorDocCatHint hint;
  hint.sender = sender;
  ToRecordText(name, hint.name);
  return hint;
}

// ---- Companies ----------------------------------------------------------------------------------

inline CompanyRecord CompanyKey(const QString& name) {
  CompanyRecord company{};
  ToRecordText(name, company.name);
  return company;
}

// A company as the information window makes it: the name, usuallyDueDay 1, changeCount 1.
inline CompanyRecord NewCompany(const QString& name) {
  CompanyRecord company = CompanyKey(name);
  company.usuallyDueDay = 1;
  company.changeCount = 1;
  return company;
}

// The day number of a date (month 1 to 12), 0 when the date is not valid.
inline int32_t Day(int month, int day, int year) {
  int32_t dayNumber = 0;
  DATEENCODE(static_cast<int16_t>(month), static_cast<int16_t>(day), static_cast<int16_t>(year),
             &dayNumber);
  return dayNumber;
}

// A company with every statistics group filled, so each control of a statistics window shows a
// field of its own.
inline CompanyRecord StatisticsCompany(const QString& name) {
  CompanyRecord company = NewCompany(name);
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

inline std::optional<CompanyRecord> ReadCompany(const QString& name) {
  return ReadStored(CompanyKey(name));
}

// The stored company; all zeros when there is none.
inline CompanyRecord StoredCompany(const QString& name) {
  return ReadCompany(name).value_or(CompanyRecord{});
}

template <typename Change>
bool ChangeCompanyElsewhere(const QString& name, Change change) {
  return ChangeStored(CompanyKey(name), change);
}

inline bool DeleteCompanyElsewhere(const QString& name) {
  CompanyRecord company = CompanyKey(name);
  return READVEN(&company, 1) == 0 && DELETEVEN(&company) == 0;
}

// ---- Bank accounts ------------------------------------------------------------------------------

inline BankRecord MakeBank(int16_t bankId, const char* description, int16_t accountType = 1) {
  BankRecord bank{};
  bank.bankId = bankId;
  std::snprintf(bank.description, sizeof bank.description, "%s", description);
  bank.accountType = accountType;
  bank.changeCount = 1;
  return bank;
}

inline BankRecord BankKey(int16_t bankId) {
  BankRecord bank{};
  bank.bankId = bankId;
  return bank;
}

// The stored account of the id; bankId 0 in the result when there is none.
inline BankRecord ReadBank(int16_t bankId) {
  return ReadStored(BankKey(bankId)).value_or(BankRecord{});
}

// Rewrites a stored account through fn (as another window would), one changeCount more.
template <typename Change>
bool ChangeBank(int16_t bankId, Change fn) {
  return ChangeStored(BankKey(bankId), fn);
}

// The ids of every account, in key order.
inline std::vector<int16_t> BankIds() {
  std::vector<int16_t> ids;
  ForEachStored<BankRecord>(true, [&ids](const BankRecord& bank) { ids.push_back(bank.bankId); });
  return ids;
}

// ---- Hints --------------------------------------------------------------------------------------

// Another window of the program: it records the hints the document gives it.
class HintRecorder : public CVorView {
 public:
  struct Received {
    int code;
    Hint hint;
  };
  // A hint of a file keyed by a name.
  struct NamedHint {
    int code;
    int sender;
    QString name;
    bool operator==(const NamedHint&) const = default;
  };

  explicit HintRecorder(CVorDoc& document) : CVorView(document, 9900) {}
  void OnUpdate(CVorView*, int code, const Hint& hint) override {
    received.push_back({code, hint});
  }

  // The hints of one class received (CVorDocCatHint, CVorDocVenHint, CVorDocRptHint,
  // CVorDocSecHint), oldest first.
  template <typename HintType>
  std::vector<NamedHint> NamedHints() const {
    std::vector<NamedHint> hints;
    for (const Received& r : received) {
      if (const auto* typed = std::get_if<HintType>(&r.hint)) {
        hints.push_back({r.code, typed->sender, FromRecordText(typed->name)});
      }
    }
    return hints;
  }
  std::vector<NamedHint> CompanyHints() const { return NamedHints<CVorDocVenHint>(); }
  // The category hints received, as "code:sender:name".
  QStringList CategoryHints() const {
    QStringList hints;
    for (const NamedHint& hint : NamedHints<CVorDocCatHint>()) {
      hints << QStringLiteral("%1:%2:%3").arg(hint.code).arg(hint.sender).arg(hint.name);
    }
    return hints;
  }

  std::vector<Received> received;
};

// ---- Set-ups ------------------------------------------------------------------------------------

struct StoreOptions {
  std::optional<QDate> today{};           // a clock standing on this day, made first
  std::map<QString, QString> settings{};  // more keys of the settings file
  bool multiUser = false;
  // Made after the store, the presenter's hook, not the sandbox's, answers (and records) the
  // store's own boxes.
  bool presenterAfterStore = false;
  bool signOn = true;  // a user with every right signed on
};

// The set-up of a test class (a second base after QObject): init() calls StartStore, cleanup()
// compares StopStore() with an empty list. The presenter, the clock and the store are made in the
// order the options say and go in the reverse order.
class StoreTest {
 protected:
  // False when the store did not open (nothing is signed on then).
  [[nodiscard]] bool StartStore(const StoreOptions& options = {}) {
    presenterAfterStore_ = options.presenterAfterStore;
    if (!presenterAfterStore_) presenter_ = std::make_unique<ScriptedPresenter>();
    if (options.today) {
      clock_ = std::make_unique<vor::FixedClock>(*options.today);
      clockScope_ = std::make_unique<vor::ScopedClock>(*clock_);
    }
    store_ = std::make_unique<StoreSandbox>(options.settings, options.multiUser);
    if (!store_->ok()) return false;
    if (presenterAfterStore_) presenter_ = std::make_unique<ScriptedPresenter>();
    if (options.signOn) store_->SignOnWithAllRights();
    return true;
  }

  // Ends what StartStore made; returns the top-level windows still visible then.
  QStringList StopStore() {
    if (presenterAfterStore_) presenter_.reset();
    store_.reset();
    clockScope_.reset();
    clock_.reset();
    presenter_.reset();
    return vortest::VisibleTopLevelWindows();
  }

  // The text numbers of the boxes shown so far.
  std::vector<int> Messages() const { return presenter_->TextNumbers(); }

  std::unique_ptr<ScriptedPresenter> presenter_;
  std::unique_ptr<vor::FixedClock> clock_;
  std::unique_ptr<vor::ScopedClock> clockScope_;
  std::unique_ptr<StoreSandbox> store_;

 private:
  bool presenterAfterStore_ = false;
};

// The set-up of a test of one window at a time, window_, closed before the store.
template <typename Window>
class WindowTest : public StoreTest {
 protected:
  QStringList StopStore() {
    window_.reset();
    return StoreTest::StopStore();
  }

  // Makes and shows the window and checks that it becomes active (or, untilActive false, only
  // exposed).
  void OpenWindow(bool untilActive = true) {
    window_ = std::make_unique<Window>(store_->document());
    window_->show();
    if (untilActive) {
      QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    } else {
      QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
  }

  // A control of window (window_ when null) that must exist.
  template <typename T>
  T* Control(int id, QWidget* window = nullptr) {
    T* control = masterstest::Control<T>(window ? window : window_.get(), id);
    if (!control) qFatal("no control %d", id);
    return control;
  }

  void ClickOk() { QTest::mouseClick(Control<QPushButton>(1), Qt::LeftButton); }

  // The object name of the window's focus widget (a combo box stands for its line edit).
  QString FocusName() const {
    QWidget* focus = window_->focusWidget();
    return focus ? focus->objectName() : QString();
  }

  std::unique_ptr<Window> window_;
};

// The set-up of a test of several windows at once, all closed before the store.
template <typename DefaultWindow>
class WindowsTest : public StoreTest {
 protected:
  QStringList StopStore() {
    windows_.clear();
    return StoreTest::StopStore();
  }

  template <typename Window = DefaultWindow>
  Window* OpenWindow() {
    auto* window = new Window(store_->document());
    windows_.emplace_back(window);
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) qWarning("window not active");
    return window;
  }

  void ClickOk(QWidget* window) {
    QTest::mouseClick(masterstest::Control<QPushButton>(window, 1), Qt::LeftButton);
  }

  std::vector<std::unique_ptr<QWidget>> windows_;
};

#ifdef VOR_CATEGORY_PEER_PATH
// Runs the peer workstation on the sandbox's data set with the given commands and returns the
// lines it printed; a peer that does not end in time gives "(peer timed out)" as its last line.
inline QStringList RunPeer(const QString& directory, const QStringList& commands) {
  QProcess peer;
  peer.start(QStringLiteral(VOR_CATEGORY_PEER_PATH), QStringList{directory} + commands);
  QStringList lines;
  if (!peer.waitForStarted(10000)) return {QStringLiteral("(peer did not start)")};
  const bool ended = peer.waitForFinished(20000);
  lines = QString::fromLocal8Bit(peer.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  if (!ended) {
    peer.kill();
    peer.waitForFinished();
    lines << QStringLiteral("(peer timed out)");
  }
  return lines;
}
#endif

}  // namespace masterstest
