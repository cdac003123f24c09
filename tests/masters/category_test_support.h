// Helpers of the category window tests: category records written and read through the store,
// a view that records the hints it receives, and lookups of controls by their ids.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <cstring>
#include <optional>
#include <vector>

#include "scripted_presenter.h"
#include "shell/document.h"
#include "shell/hints.h"
#include "shell/record_text.h"
#include "shell/view.h"
#include "store_sandbox.h"
#include "voriobt.h"

namespace cattest {

// A store in a temporary directory with every box answered by a scripted presenter. The presenter
// is made after the store so that it, not the sandbox's default, answers the store's boxes.
struct Fixture {
  explicit Fixture(bool multiUser = false) : sandbox({}, multiUser) {}
  CVorDoc& document() { return sandbox.document(); }
  StoreSandbox sandbox;
  ScriptedPresenter presenter;
};

// An expense category with no statistics, as category maintenance would write it.
inline CategoryRecord Category(const QString& name, const QString& description = QString()) {
  CategoryRecord record;
  std::memset(&record, 0, sizeof record);
  ToRecordText(name, record.name);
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

// WRITECAT; true when the record was inserted.
inline bool Write(CategoryRecord record) { return WRITECAT(&record) == 0; }

// READCAT without a lock; nullopt when no category has the name.
inline std::optional<CategoryRecord> Read(const QString& name) {
  CategoryRecord record;
  std::memset(&record, 0, sizeof record);
  ToRecordText(name, record.name);
  if (READCAT(&record, 0) != 0) return std::nullopt;
  return record;
}

inline bool SameBytes(const CategoryRecord& a, const CategoryRecord& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The names in the file, in key order.
inline QStringList Names() {
  QStringList names;
  CategoryRecord record;
  std::memset(&record, 0, sizeof record);
  for (int16_t result = STARTCAT(&record, 0, 1); result == 0; result = NEXTCAT(&record, 0, 1)) {
    names << FromRecordText(record.name);
  }
  return names;
}

// What another workstation does to a category: read it with a lock, change its description, add
// 1 to changeCount and update it with release. True when the update went through.
inline bool ChangeElsewhere(const QString& name, const QString& description) {
  CategoryRecord record;
  std::memset(&record, 0, sizeof record);
  ToRecordText(name, record.name);
  if (READCAT(&record, 1) != 0) return false;
  ToRecordText(description, record.description);
  ++record.changeCount;
  return UPDATECAT(&record, 1) == 0;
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

// A control by its id.
template <typename Widget = QWidget>
Widget* Control(const QWidget* window, int id) {
  return window->findChild<Widget*>(QStringLiteral("c%1").arg(id));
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

// A window that only records the hints it receives.
class HintProbe : public CVorView {
 public:
  struct Received {
    int code;
    Hint hint;
  };
  explicit HintProbe(CVorDoc& document) : CVorView(document, 9900) {}
  void OnUpdate(CVorView*, int code, const Hint& hint) override {
    received.push_back({code, hint});
  }
  // The category hints received, as "code:sender:name".
  QStringList CategoryHints() const {
    QStringList hints;
    for (const Received& r : received) {
      if (const auto* cat = std::get_if<CVorDocCatHint>(&r.hint)) {
        hints << QStringLiteral("%1:%2:%3")
                     .arg(r.code)
                     .arg(cat->sender)
                     .arg(FromRecordText(cat->name));
      }
    }
    return hints;
  }
  std::vector<Received> received;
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

}  // namespace cattest
