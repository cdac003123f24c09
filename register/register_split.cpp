// The register's split dialog, on the split dialog of bill entry.
#include "register/register_split.h"

#include "masters/category_windows.h"
#include "register/register_entry_ids.h"
#include "resources/strings.h"

namespace vor::reg {

CVor36Dialog::CVor36Dialog(HistoryRecord& item, int16_t categoryType, bool showSplit,
                           QWidget* parent)
    : SplitCategoriesDialog(vor::register_split::kTemplate,
                            LoadText(vor::register_split::kTotal, "Total"), item.amount,
                            item.splits, PostableCategoryNames(categoryType), showSplit, parent) {}

}  // namespace vor::reg
