// Control, command and text numbers of Pay Bills (dialog 2000) and Select Bills To Pay (2100).
#ifndef ORVANA_PAYING_PAY_BILLS_IDS_H
#define ORVANA_PAYING_PAY_BILLS_IDS_H

#include <cstdint>

namespace vor::pay_bills {

inline constexpr int kTemplate = 2000;
inline constexpr int16_t kSender = 20;
inline constexpr int kPrintChecksTemplate = 2400;
inline constexpr int kTitleText = 15;  // "Pay Bills" and the document name

// Controls of Pay Bills.
inline constexpr int kCompany = 2001;         // companies not on hold, then "All Companies"
inline constexpr int kCategory = 2002;        // expense categories, then "All Categories"
inline constexpr int kCutoffDate = 2003;      // bills due on or before it are considered
inline constexpr int kAccount = 2004;         // checking accounts as "%-i-%s"
inline constexpr int kBalance = 2005;         // the chosen account's balance
inline constexpr int kAmountSelected = 2006;  // shown while a selection exists
inline constexpr int kNewBalance = 2007;      // balance minus the amount selected
inline constexpr int kSelect = 2008;
inline constexpr int kPay = 2009;
inline constexpr int kCancel = 2;

// The menu command that resets every mark of the window.
inline constexpr int kClearSelectionsCommand = 57632;

inline constexpr int kCutoffDateLength = 10;

// Messages.
inline constexpr int kNoCompanyText = 9224;
inline constexpr int kNoCategoryText = 9211;
inline constexpr int kBadCutoffText = 9314;
inline constexpr int kNoAccountText = 9315;
inline constexpr int kResetAllText = 9311;
inline constexpr int kNothingSelectedText = 9312;
inline constexpr int kExceedsBalanceText = 9313;

// Labels, buttons and the box shown while the check run is not part of the program.
inline constexpr int kTextCompanyLabel = 62301;         // "C&ompany"
inline constexpr int kTextCategoryLabel = 62302;        // "C&ategory"
inline constexpr int kTextCutoffLabel = 62303;          // "C&ut-off Date"
inline constexpr int kTextAccountLabel = 62304;         // "Acc&ount"
inline constexpr int kTextBalanceLabel = 62305;         // "Balance"
inline constexpr int kTextAmountSelectedLabel = 62306;  // "Amount Selected"
inline constexpr int kTextNewBalanceLabel = 62307;      // "New Balance"
inline constexpr int kTextSelectButton = 62308;         // "&Select..."
inline constexpr int kTextPayButton = 62309;            // "&Pay..."
inline constexpr int kTextClearSelections = 62310;      // "&Clear Selections"
inline constexpr int kTextSelectionMenu = 62311;        // "&Selection"
inline constexpr int kTextCheckRunMissing = 62312;      // the check run is not available yet
inline constexpr int kTextCheckRunCaption = 62313;      // "Pay Bills"

}  // namespace vor::pay_bills

namespace vor::select_bills {

inline constexpr int kTemplate = 2100;
inline constexpr int16_t kSender = 21;
inline constexpr int kDetailTemplate = 2200;
inline constexpr int kCategoriesTemplate = 2300;

inline constexpr int kAccount = 2101;
inline constexpr int kAmountSelected = 2102;
inline constexpr int kNewBalance = 2103;
inline constexpr int kGrid = 2104;
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kDoNotPay = 2105;
inline constexpr int kShowDetails = 2106;
inline constexpr int kCategories = 2107;

// The most rows the grid holds; the walk stops at the next bill that would need a row.
inline constexpr int kMaximumRows = 500;

// Grid columns (1-based) drawn red.
inline constexpr int kDateColumn = 1;
inline constexpr int kPaymentColumn = 2;

inline constexpr int kResetSelectionText = 9316;
inline constexpr int kNoBillText = 9317;
inline constexpr int kUnbalancedText = 9318;

inline constexpr int kTextTitle = 62320;             // "Select Bills To Pay"
inline constexpr int kTextAccountLabel = 62321;      // "Account"
inline constexpr int kTextDoNotPayButton = 62322;    // "Do &Not Pay"
inline constexpr int kTextDetailsButton = 62323;     // "Show &Details..."
inline constexpr int kTextCategoriesButton = 62324;  // "Cate&gories..."
inline constexpr int kTextBillsGroup = 62325;        // "Bills To Pay"
inline constexpr int kTextNotAvailable = 62326;      // the change dialogs are not available yet

}  // namespace vor::select_bills

#endif  // ORVANA_PAYING_PAY_BILLS_IDS_H
