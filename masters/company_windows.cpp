// Registration of the company windows and the pieces they share.
#include "masters/company_windows.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "masters/company_ids.h"
#include "masters/company_information.h"
#include "masters/company_special_options.h"
#include "masters/company_statistics.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/conversions.h"
#include "shell/document.h"

void RegisterCompanyWindows(WindowCatalog& catalog) {
  catalog.views[vor::window::kCompanyInformation] = [](CVorDoc& document) -> CVorView* {
    return new CVor3Form(document);
  };
  catalog.views[vor::window::kCompanySpecialOptions] = [](CVorDoc& document) -> CVorView* {
    return new CVor4Form(document);
  };
  catalog.views[vor::window::kCompanyStatistics] = [](CVorDoc& document) -> CVorView* {
    return new CVor5Form(document);
  };
}

RecordWindowSpec CompanyWindowSpec(int templateNumber) {
  RecordWindowSpec spec;
  spec.templateNumber = templateNumber;
  spec.kind = RecordKind::kCompany;
  spec.updateRight = vor::right::kCompany;
  spec.messages.unsavedChanges = vor::company::kUnsavedChangesText;
  spec.messages.deleteConfirm = vor::company::kDeleteConfirmText;
  spec.messages.saveFailed = vor::company::kNotUpdatedText;
  spec.messages.nothingSelected = vor::company::kNothingSelectedText;
  spec.messages.hasActivity = vor::company::kHasActivityText;
  spec.messages.emptyList = vor::company::kEmptyListText;
  spec.messages.noPrevious = vor::company::kNoPreviousText;
  spec.messages.noNext = vor::company::kNoNextText;
  const bool information = templateNumber == vor::window::kCompanyInformation;
  const bool statistics = templateNumber == vor::window::kCompanyStatistics;
  spec.hasOkButton = !statistics;
  spec.selectorAcceptsTyping = information;
  // The information window adds the names it saves itself; the others learn of them by hints.
  spec.addsKeyOnAddedHint = !information;
  spec.menuNoun = QStringLiteral("Company");
  spec.deleteMenuText = QStringLiteral("&Delete Company");
  return spec;
}

bool CompanyHasActivity(const CompanyRecord& company) {
  return company.currentDueCount != 0 || company.disputedCount != 0 ||
         !AmountIsZero(company.thisMonthTotal) || !AmountIsZero(company.thisYearTotal);
}

QString CompanyWindowTitle(int templateNumber) {
  switch (templateNumber) {
    case vor::window::kCompanySpecialOptions:
      return TitleText(vor::text::kCompanySpecialOptionsTitle);
    case vor::window::kCompanyStatistics:
      return TitleText(vor::text::kCompanyStatisticsTitle);
    default:
      return TitleText(vor::text::kCompanyInformationTitle);
  }
}

QLineEdit* MakeCompanyField(QWidget* parent, int id, const QString& labelText, int maxLength,
                            QLabel** label) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QStringLiteral("c%1").arg(id));
  edit->setAccessibleName(labelText);
  if (maxLength > 0) {
    edit->setMaxLength(maxLength);
    // Room for the whole entry (plus a little for the frame), never narrower than a short number.
    const int characters = std::max(maxLength, 4) + 1;
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * characters + 12);
  }
  if (label) {
    *label = new QLabel(labelText, parent);
    (*label)->setBuddy(edit);
  }
  return edit;
}
