// Control, command and text numbers of Display Bills - Show Categories (dialog 1600).
#ifndef ORVANA_BILLS_BILL_CATEGORIES_IDS_H
#define ORVANA_BILLS_BILL_CATEGORIES_IDS_H

#include <cstdint>

namespace vor::bill_categories {

inline constexpr int kTemplate = 1600;
inline constexpr int16_t kSender = 16;
inline constexpr int kRows = 4;

// Controls: row r (0 to 3) has its category list, amount and percent at the first id plus r; the
// "Rest" box of rows 1 to 3 (the second to the fourth) at kFirstRest plus r - 1.
inline constexpr int kAmountDue = 1601;  // read-only
inline constexpr int kEntered = 1602;    // read-only, the total of the rows
inline constexpr int kFirstCategory = 1603;
inline constexpr int kFirstAmount = 1607;
inline constexpr int kFirstPercent = 1611;
inline constexpr int kFirstRest = 1616;
inline constexpr int kCancel = 2;
inline constexpr int kChange = 1619;
inline constexpr int kCompute = 1620;

// Entry limits.
inline constexpr int kAmountLimit = 12;
inline constexpr int kPercentLimit = 6;

// Messages.
inline constexpr int kAmountInvalidText = 9281;   // "Amount to split is not a valid amount"
inline constexpr int kPercentInvalidText = 9282;  // "Percent to split is not a valid percent"
inline constexpr int kUnbalancedText = 9283;      // "Amount entered does not balance with ..."
inline constexpr int kChangedQuestionText =
    9304;  // "Category split info was changed, are you sure?"
inline constexpr int kNotUpdatedText =
    9305;  // "Category split info not updated, due to previous ..."

// Labels, headings, buttons and the title.
inline constexpr int kTextAmountDueLabel = 61501;   // "Amount Due"
inline constexpr int kTextEnteredLabel = 61502;     // "Entered"
inline constexpr int kTextCategoryHeading = 61503;  // "Category"
inline constexpr int kTextAmountHeading = 61504;    // "Amount"
inline constexpr int kTextPercentHeading = 61505;   // "Percent"
inline constexpr int kTextRestBox = 61516;          // "Rest"
inline constexpr int kTextChangeButton = 61519;     // "C&hange"
inline constexpr int kTextComputeButton = 61520;    // "Co&mpute"
inline constexpr int kTextTitle = 61522;            // "Display Bills - Show Categories"
inline constexpr int kTextRowName = 61523;          // "Row %1" (accessible names of a row's fields)

}  // namespace vor::bill_categories

#endif  // ORVANA_BILLS_BILL_CATEGORIES_IDS_H
