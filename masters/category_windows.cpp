// Registration of the category windows and the summarization dialog.
#include "masters/category_windows.h"

#include "maintenance/category_summarization.h"
#include "masters/category_information.h"
#include "masters/category_statistics.h"
#include "resources/command_ids.h"

void RegisterCategoryWindows(WindowCatalog& catalog) {
  catalog.views[vor::window::kCategoryInformation] = [](CVorDoc& document) -> CVorView* {
    return new CVor1Form(document);
  };
  catalog.views[vor::window::kCategoryStatistics] = [](CVorDoc& document) -> CVorView* {
    return new CVor2Form(document);
  };
  catalog.dialogs[vor::window::kCategorySummarization] = [](CVorDoc& document, QWidget* owner) {
    CVor45Dialog dialog(document, owner);
    dialog.exec();
  };
}
