// Registration of the company windows and the pieces they share.
#include "masters/company_windows.h"

#include "masters/company_ids.h"
#include "masters/company_information.h"
#include "masters/company_special_options.h"
#include "masters/company_statistics.h"
#include "masters/form_layout.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/conversions.h"
#include "shell/document.h"

// Connects the company windows to the main frame's catalog and gives them their common settings
// and delete rule. Each catalog entry is a factory that runs only when it is called, so
// registering builds no window, and the view it makes with new is handed to the caller.
// CompanyWindowSettings works out the differences between the windows from the template number
// alone. CompanyHasActivity judges nothing but the record passed in.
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

namespace {

// A number without a case here falls back to the Company Information title.
int TitleTextOf(int templateNumber) {
  switch (templateNumber) {
    case vor::window::kCompanySpecialOptions:
      return vor::text::kCompanySpecialOptionsTitle;
    case vor::window::kCompanyStatistics:
      return vor::text::kCompanyStatisticsTitle;
    default:
      return vor::text::kCompanyInformationTitle;
  }
}

}  // namespace

RecordWindowSettings CompanyWindowSettings(int templateNumber) {
  const bool information = templateNumber == vor::window::kCompanyInformation;
  const bool statistics = templateNumber == vor::window::kCompanyStatistics;
  // For template 400 both flags are false, which gives an OK button, a selector without typing and
  // names added on hints.
  return {.templateNumber = templateNumber,
          .titleText = TitleTextOf(templateNumber),
          .kind = RecordKind::kCompany,
          .updateRight = vor::right::kCompany,
          .messages = vor::company::kCompanyMessages,
          .hasOkButton = !statistics,
          .selectorAcceptsTyping = information,
          // The information window adds the names it saves itself; the others learn of them by
          // hints.
          .addsKeyOnAddedHint = !information,
          .menuNoun = LoadText(vor::text::kRecordNounCompany)};
}

// One non-zero value is enough, and a negative count blocks as well as a positive one.
bool CompanyHasActivity(const CompanyRecord& company) {
  return company.currentDueCount != 0 || company.disputedCount != 0 ||
         !AmountIsZero(company.thisMonthTotal) || !AmountIsZero(company.thisYearTotal);
}
