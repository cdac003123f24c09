// Helpers of the company window tests: companies and categories written and read through the store
// exports, a view that records the hints it receives, and the window's controls by id.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <QTest>
#include <QWidget>
#include <cstring>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "shell/document.h"
#include "shell/hints.h"
#include "shell/record_text.h"
#include "shell/view.h"
#include "voriobt.h"

namespace companytest {

// A company as the information window makes it: the name, usuallyDueDay 1, changeCount 1.
inline CompanyRecord NewCompany(const char* name) {
  CompanyRecord company{};
  ToRecordText(QString::fromLatin1(name), company.name);
  company.usuallyDueDay = 1;
  company.changeCount = 1;
  return company;
}

inline bool WriteCompany(CompanyRecord company) { return WRITEVEN(&company) == 0; }

inline std::optional<CompanyRecord> ReadCompany(const char* name) {
  CompanyRecord company{};
  ToRecordText(QString::fromLatin1(name), company.name);
  if (READVEN(&company, 0) != 0) return std::nullopt;
  return company;
}

// Another writer's change: the record read with a lock, changed and updated with the next
// changeCount, as a second window or workstation would.
template <typename Change>
bool ChangeCompanyElsewhere(const char* name, Change change) {
  CompanyRecord company{};
  ToRecordText(QString::fromLatin1(name), company.name);
  if (READVEN(&company, 1) != 0) return false;
  change(company);
  company.changeCount = static_cast<int16_t>(company.changeCount + 1);
  return UPDATEVEN(&company, 1) == 0;
}

inline bool DeleteCompanyElsewhere(const char* name) {
  CompanyRecord company{};
  ToRecordText(QString::fromLatin1(name), company.name);
  return READVEN(&company, 1) == 0 && DELETEVEN(&company) == 0;
}

inline QByteArray Bytes(const CompanyRecord& company) {
  return QByteArray(reinterpret_cast<const char*>(&company), sizeof company);
}

// Every company's bytes by name: what a test compares to say "nothing was written".
inline std::map<QString, QByteArray> AllCompanies() {
  std::map<QString, QByteArray> companies;
  CompanyRecord company{};
  for (int16_t result = STARTVEN(&company, 0, 0); result == 0; result = NEXTVEN(&company, 0, 0)) {
    companies[FromRecordText(company.name)] = Bytes(company);
  }
  return companies;
}

inline bool WriteCategory(const char* name, int16_t categoryType, bool summaryOnly = false) {
  CategoryRecord category{};
  ToRecordText(QString::fromLatin1(name), category.name);
  category.categoryType = categoryType;
  category.summaryOnly = summaryOnly ? 1 : 0;
  category.changeCount = 1;
  return WRITECAT(&category) == 0;
}

template <typename Change>
bool ChangeCategory(const char* name, Change change) {
  CategoryRecord category{};
  ToRecordText(QString::fromLatin1(name), category.name);
  if (READCAT(&category, 1) != 0) return false;
  change(category);
  category.changeCount = static_cast<int16_t>(category.changeCount + 1);
  return UPDATECAT(&category, 1) == 0;
}

inline CVorDocCatHint CategoryHint(const QString& name, int16_t sender = 1) {
  CVorDocCatHint hint;
  hint.sender = sender;
  ToRecordText(name, hint.name);
  return hint;
}

// Another window of the program: it records the hints the document gives it.
class HintRecorder : public CVorView {
 public:
  explicit HintRecorder(CVorDoc& document) : CVorView(document, 9900) {}
  void OnUpdate(CVorView*, int code, const Hint& hint) override {
    received.emplace_back(code, hint);
  }
  // The company hints received, as (code, sender, name).
  struct CompanyHint {
    int code;
    int16_t sender;
    QString name;
    bool operator==(const CompanyHint&) const = default;
  };
  std::vector<CompanyHint> CompanyHints() const {
    std::vector<CompanyHint> hints;
    for (const auto& [code, hint] : received) {
      if (const auto* company = std::get_if<CVorDocVenHint>(&hint)) {
        hints.push_back({code, company->sender, FromRecordText(company->name)});
      }
    }
    return hints;
  }
  std::vector<std::pair<int, Hint>> received;
};

template <typename Control>
Control* Find(QWidget& window, int id) {
  return window.findChild<Control*>(QStringLiteral("c%1").arg(id));
}

// Shows the window as the frame would and makes it active, so the focus can be checked.
inline bool ShowActive(QWidget& window) {
  window.resize(window.sizeHint());
  window.show();
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}

// The object name of the widget with the focus (a combo box for its line edit).
inline QString FocusName() {
  QWidget* focus = QApplication::focusWidget();
  if (!focus) return QString();
  if (focus->objectName().isEmpty() && focus->parentWidget()) {
    return focus->parentWidget()->objectName();
  }
  return focus->objectName();
}

}  // namespace companytest
