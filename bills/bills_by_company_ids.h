// Control, command and text numbers of Display Bills by Company (dialog 1400).
#ifndef ORVANA_BILLS_BILLS_BY_COMPANY_IDS_H
#define ORVANA_BILLS_BILLS_BY_COMPANY_IDS_H

#include <cstdint>

namespace vor::bills_by_company {

inline constexpr int kTemplate = 1400;
inline constexpr int16_t kSender = 14;

// Controls.
inline constexpr int kCompany = 1401;        // the company list
inline constexpr int kTotalDue = 1402;       // the company's currentDueAmount
inline constexpr int kTotalDisputed = 1403;  // the company's disputedAmount
inline constexpr int kGrid = 1404;           // the company's unpaid bills
inline constexpr int kCancel = 2;
inline constexpr int kShowDetail = 1405;

// The most bills the grid shows; the one after them stops the filling with kTooManyBillsText.
inline constexpr int kMaximumRows = 100;

// Messages.
inline constexpr int kTooManyBillsText = 9365;    // "Maximum items exceeded, not all bills ..."
inline constexpr int kNoBillSelectedText = 9298;  // "A bill must be selected to show details"
inline constexpr int kEmptyListText = 9226;       // "There are no company records to select"
inline constexpr int kNoPreviousText = 9227;
inline constexpr int kNoNextText = 9228;

// Labels, group titles and buttons.
inline constexpr int kTextNameLabel = 61301;           // "&Name"
inline constexpr int kTextTotalDueLabel = 61302;       // "Total Due"
inline constexpr int kTextTotalDisputedLabel = 61303;  // "Total Disputed"
inline constexpr int kTextShowDetailButton = 61305;    // "Show &Detail..."
inline constexpr int kTextSelectGroup = 61310;         // "Select Company"
inline constexpr int kTextTotalsGroup = 61311;         // "Company Totals"
inline constexpr int kTextBillsGroup = 61312;          // "Outstanding Bills"

}  // namespace vor::bills_by_company

#endif  // ORVANA_BILLS_BILLS_BY_COMPANY_IDS_H
