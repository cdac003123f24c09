// Registration of the category windows and the summarization dialog, and their shared settings.
#include "masters/category_windows.h"

#include "maintenance/category_summarization.h"
#include "masters/category_ids.h"
#include "masters/category_information.h"
#include "masters/category_statistics.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/document.h"
#include "shell/record_text.h"
#include "shell/settings.h"
#include "voriobt.h"

// The window factories create a new window on each call and give it no parent, so whoever calls
// them has to take it over.
void RegisterCategoryWindows(WindowCatalog& catalog) {
  catalog.views[vor::window::kCategoryInformation] = [](CVorDoc& document) -> CVorView* {
    return new CVor1Form(document);
  };
  catalog.views[vor::window::kCategoryStatistics] = [](CVorDoc& document) -> CVorView* {
    return new CVor2Form(document);
  };
  // The dialog lives on the stack: exec returns once it is closed, and its result is not passed
  // on.
  catalog.dialogs[vor::window::kCategorySummarization] = [](CVorDoc& document, QWidget* owner) {
    CVor45Dialog dialog(document, owner);
    dialog.exec();
  };
}

// Any number other than kCategoryStatistics gets the Category Information settings.
RecordWindowSettings CategoryWindowSettings(int templateNumber) {
  const bool statistics = templateNumber == vor::window::kCategoryStatistics;
  return {.templateNumber = templateNumber,
          .titleText = statistics ? vor::text::kCategoryStatisticsTitle
                                  : vor::text::kCategoryInformationTitle,
          .kind = RecordKind::kCategory,
          .updateRight = vor::right::kCategory,
          .messages = vor::category::kCategoryMessages,
          .hasOkButton = !statistics,
          .selectorAcceptsTyping = !statistics,
          .addsKeyOnAddedHint = statistics,
          .menuNoun = LoadText(vor::text::kRecordNounCategory)};
}

// Type 2 with summaryOnly 0 gives true; an income category (type 1) or any summary gives false.
// PostableCategoryNames applies the same test for type 2, so the two must change together.
bool TakesCharges(const CategoryRecord& category) {
  constexpr int16_t kExpenseCategory = 2;
  return category.categoryType == kExpenseCategory && category.summaryOnly == 0;
}

QStringList ChargeableCategoryNames() {
  constexpr int16_t kExpenseCategory = 2;
  return PostableCategoryNames(kExpenseCategory);
}

// Walks the whole category file and keeps the matching names in the order read. Any nonzero status
// ends the walk, so an empty file yields no names.
QStringList PostableCategoryNames(int16_t categoryType) {
  QStringList names;
  CategoryRecord category{};
  for (int16_t status = STARTCAT(&category, 0, 0); status == 0; status = NEXTCAT(&category, 0, 0)) {
    if (category.categoryType == categoryType && category.summaryOnly == 0) {
      names << FromRecordText(category.name);
    }
  }
  // The setting is read on each call, so a changed choice shows in the next list built. The text
  // comes last and is added for either category type, even when no category matched.
  if (ReadSettingInt(vor::setting::kNoCategory, vor::setting::kDefaultNoCategory) != 0) {
    names << LoadText(vor::text::kNoCategory);
  }
  return names;
}
