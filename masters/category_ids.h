// Control, command and text numbers of the two category windows.
#ifndef ORVANA_MASTERS_CATEGORY_IDS_H
#define ORVANA_MASTERS_CATEGORY_IDS_H

#include "masters/record_messages.h"
#include "resources/command_ids.h"

namespace vor::category {

// Category Information (dialog 100): controls.
inline constexpr int kNameId = 101;  // the selector; accepts a typed new name
inline constexpr int kDescriptionId = 102;
inline constexpr int kIncomeId = 103;
inline constexpr int kExpenseId = 104;
inline constexpr int kTaxDeductibleId = 105;
inline constexpr int kMonthlyBudgetId = 106;
inline constexpr int kYearlyBudgetId = 107;
inline constexpr int kLevelId = 108;
inline constexpr int kSummaryOnlyId = 109;
inline constexpr int kShowStatsId = 110;
inline constexpr int kSummarizeId = 111;

// Category Information: the "&Options" menu's "&Allow No Category".
inline constexpr int kAllowNoCategoryCommand = 120;

// Category Information: label and button texts (20000 and the control id), group titles and the
// Options menu.
inline constexpr int kTextNameLabel = 20101;           // "&Name"
inline constexpr int kTextDescriptionLabel = 20102;    // "&Description"
inline constexpr int kTextIncomeLabel = 20103;         // "&Income"
inline constexpr int kTextExpenseLabel = 20104;        // "E&xpense"
inline constexpr int kTextTaxDeductibleLabel = 20105;  // "&Tax Deductable"
inline constexpr int kTextMonthlyLabel = 20106;        // "&Monthly"
inline constexpr int kTextYearlyLabel = 20107;         // "&Yearly"
inline constexpr int kTextLevelLabel = 20108;          // "&Level"
// Not "Summary &Only": Alt+O opens the window's Options menu.
inline constexpr int kTextSummaryOnlyLabel = 20109;    // "Summa&ry Only"
inline constexpr int kTextShowStatsButton = 20110;     // "Show &Stats..."
inline constexpr int kTextSummarizeButton = 20111;     // "S&ummarize..."
inline constexpr int kTextRequiredGroup = 20150;       // "Required Fields"
inline constexpr int kTextTypeGroup = 20151;           // "Category Type"
inline constexpr int kTextBudgetGroup = 20152;         // "Budget "
inline constexpr int kTextSummarizationGroup = 20153;  // "Report Summarization"
inline constexpr int kTextOptionsMenu = 20160;         // "&Options"
// Not the text of command 120: the numbers below 500 are the store's.
inline constexpr int kTextAllowNoCategoryMenu = 20161;  // "&Allow No Category"

// Entry limits: the record's text widths less the terminator, the parsers' lengths.
inline constexpr int kNameLength = 30;
inline constexpr int kDescriptionLength = 30;
inline constexpr int kBudgetLength = 12;
inline constexpr int kLevelLength = 4;

// Category Statistics (dialog 200): controls, all read-only but the pick list.
inline constexpr int kStatsNameId = 201;
inline constexpr int kStatsDescriptionId = 202;
inline constexpr int kStatsThisMonthId = 203;
inline constexpr int kStatsLastMonthId = 204;
inline constexpr int kStatsThisYearId = 205;
inline constexpr int kStatsLastYearId = 206;
inline constexpr int kStatsActivityNameId = 207;
inline constexpr int kStatsActivityAmountId = 208;
inline constexpr int kStatsActivityDateId = 209;
inline constexpr int kStatsActivityCheckId = 210;

// Category Statistics: the "&Adjust" menu, one command per total.
using vor::command::kAdjustLastMonth;
using vor::command::kAdjustLastYear;
using vor::command::kAdjustThisMonth;
using vor::command::kAdjustThisYear;

// Category Statistics: label texts (20000 and the control id), group titles and menu words.
inline constexpr int kTextStatsNameLabel = 20201;            // "&Name"
inline constexpr int kTextStatsDescriptionLabel = 20202;     // "Des&cription"
inline constexpr int kTextStatsThisMonthLabel = 20203;       // "&This Month"
inline constexpr int kTextStatsLastMonthLabel = 20204;       // "&Last Month"
inline constexpr int kTextStatsThisYearLabel = 20205;        // "This &Year"
inline constexpr int kTextStatsLastYearLabel = 20206;        // "La&st Year"
inline constexpr int kTextStatsActivityNameLabel = 20207;    // "Na&me"
inline constexpr int kTextStatsActivityAmountLabel = 20208;  // "Am&ount"
inline constexpr int kTextStatsActivityDateLabel = 20209;    // "&Date"
inline constexpr int kTextStatsActivityCheckLabel = 20210;   // "Chec&k #"
inline constexpr int kTextStatsSelectGroup = 20250;          // "Select Category"
inline constexpr int kTextStatsTotalsGroup = 20251;          // "Total Activity"
inline constexpr int kTextStatsActivityGroup = 20252;        // "Last Activity"
// The Adjust commands' menu words are the texts of their command numbers, 9047 to 9050
// ("Total Activity &This Month" ...), shared with Company Statistics.

// Texts of both windows.
inline constexpr int kTextUnsavedChanges = 9200;    // "Category info was changed, are you sure?"
inline constexpr int kTextDeleteConfirm = 9201;     // "This category will be deleted, ..."
inline constexpr int kTextSaveFailed = 9202;        // "Category was not updated, ..."
inline constexpr int kTextNameRequired = 9204;      // "Category name is required"
inline constexpr int kTextNameUsed = 9205;          // "Category name is already used"
inline constexpr int kTextTypeRequired = 9206;      // "Category type must be income or expense"
inline constexpr int kTextIncomeNotTax = 9207;      // "Only expense categories can be tax ..."
inline constexpr int kTextBadMonthlyBudget = 9208;  // "Monthly budget is not a valid amount"
inline constexpr int kTextBadYearlyBudget = 9209;   // "Yearly budget is not a valid amount"
inline constexpr int kTextBadLevel = 9210;          // "Summarization level is not a valid number"
inline constexpr int kTextNothingSelected = 9211;   // "A category name must be selected ..."
inline constexpr int kTextHasActivity = 9212;       // "This category has activity and can not ..."
inline constexpr int kTextEmptyList = 9213;         // "There are no category records to select"
inline constexpr int kTextNoPrevious = 9214;
inline constexpr int kTextNoNext = 9215;
inline constexpr int kTextAdjustCaption = 9216;  // "Adjust Category Statistics"
inline constexpr int kTextAdjustPrompt = 9217;   // "Enter new total payment amount"

// The record window messages of both windows.
inline constexpr RecordMessages kCategoryMessages{.unsavedChanges = kTextUnsavedChanges,
                                                  .deleteConfirm = kTextDeleteConfirm,
                                                  .saveFailed = kTextSaveFailed,
                                                  .nothingSelected = kTextNothingSelected,
                                                  .hasActivity = kTextHasActivity,
                                                  .emptyList = kTextEmptyList,
                                                  .noPrevious = kTextNoPrevious,
                                                  .noNext = kTextNoNext};

}  // namespace vor::category

#endif  // ORVANA_MASTERS_CATEGORY_IDS_H
