// Enter Split Categories (dialog 3600): a register item's amount divided over up to four
// categories, for a new entry or for the correction of an item.
#ifndef ORVANA_REGISTER_REGISTER_SPLIT_H
#define ORVANA_REGISTER_REGISTER_SPLIT_H

#include <cstdint>

#include "bills/split_categories.h"
#include "voriobt.h"

namespace vor::reg {

class CVor36Dialog : public vor::bills::SplitCategoriesDialog {
  Q_OBJECT

 public:
  // item's amount is the total to split; OK stores the split into its slots (nothing else of it
  // changes, nothing is written to a file). The rows offer the categories of categoryType (1
  // income, 2 expense) that are not summaries, with "No Category" when the setting allows it.
  // With showSplit the rows start from item's slots.
  CVor36Dialog(HistoryRecord& item, int16_t categoryType, bool showSplit,
               QWidget* parent = nullptr);
};

}  // namespace vor::reg

#endif  // ORVANA_REGISTER_REGISTER_SPLIT_H
