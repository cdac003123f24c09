// Control, command and text numbers of Display Check Register (dialog 3000), of its item detail
// (dialog 3100) and of the detail's categories (dialog 3200).
#ifndef ORVANA_REGISTER_REGISTER_WINDOW_IDS_H
#define ORVANA_REGISTER_REGISTER_WINDOW_IDS_H

namespace vor::check_register {

inline constexpr int kTemplate = 3000;
inline constexpr int kBankAccount = 3001;      // every account, "%-i-%s" of id and description
inline constexpr int kStartingDate = 3002;     // at most 10 characters
inline constexpr int kShowDeposits = 3003;     // the deposits instead of the checks
inline constexpr int kShowVoids = 3004;        // the voided items too
inline constexpr int kBalance = 3005;          // read-only
inline constexpr int kLastCheck = 3006;        // read-only: the highest manual check number
inline constexpr int kGrid = 3007;             // the items
inline constexpr int kShowDetails = 3008;      // the active row's item in dialog 3100
inline constexpr int kEnterCheck = 3009;       // Enter a Check (3300)
inline constexpr int kEnterWithdrawal = 3010;  // Enter a Withdrawal (3400)
inline constexpr int kEnterDeposit = 3011;     // Enter a Deposit (3500)

inline constexpr int kStartingDateLength = 10;

// The menu command of the window's own.
inline constexpr int kSetMaximumDays = 3051;

// The setting that keeps the span's length across runs and windows, its default and its range.
inline constexpr const char* kMaxDaysSetting = "CheckMaxDays";
inline constexpr int kDefaultMaxDays = 90;
inline constexpr int kLeastMaxDays = 1;
inline constexpr int kMostMaxDays = 999;
// The input box takes five characters (blanks around the number are allowed); its length counts
// the terminating zero.
inline constexpr int kMaxDaysInputLength = 6;
// The span opens this many days before today.
inline constexpr int kDaysBeforeToday = 30;

inline constexpr int kTitleText = 16;                  // "Display Check Register"
inline constexpr int kTextNoBankSelected = 9251;       // "A bank id must be selected ..."
inline constexpr int kTextInvalidStartingDate = 9367;  // "Starting date is not a valid date"
inline constexpr int kTextPressOkFirst = 9368;         // "A new bank account was selected, ..."
inline constexpr int kTextNotChecking = 9369;          // "Bank account is not a checking account"
inline constexpr int kTextNoItemSelected = 9370;       // "An item must be selected to show ..."
inline constexpr int kTextTooManyItems = 9371;         // "Maximum items exceeded, not all ..."
inline constexpr int kTextMaxDaysCaption = 9372;       // "Maximum Days to Display"
inline constexpr int kTextMaxDaysPrompt = 9373;        // "Enter new maximum number of days"
inline constexpr int kTextInvalidMaxDays = 9374;       // "Input is not a valid number of days"

// The window's own words.
inline constexpr int kTextBankAccount = 63300;        // "&Bank Account"
inline constexpr int kTextStartingDate = 63301;       // "&Starting Date"
inline constexpr int kTextShowDeposits = 63302;       // "Show &Deposits"
inline constexpr int kTextShowVoids = 63303;          // "Show &Voids"
inline constexpr int kTextBalance = 63304;            // "Balance"
inline constexpr int kTextLastCheck = 63305;          // "Last Check #"
inline constexpr int kTextItems = 63306;              // "Register Items"
inline constexpr int kTextShowDetailsButton = 63307;  // "Show &Details..."
inline constexpr int kTextEnterCheck = 63308;         // "Enter &Check..."
inline constexpr int kTextEnterWithdrawal = 63309;    // "Enter &Withdrawal..."
inline constexpr int kTextEnterDeposit = 63310;       // "Enter D&eposit..."
inline constexpr int kTextClearFields = 63312;        // "&Clear Fields"
inline constexpr int kTextSelectGroup = 63313;        // "Select Account"

}  // namespace vor::check_register

namespace vor::item_detail {

inline constexpr int kTemplate = 3100;
inline constexpr int kCheckNumber = 3101;  // types 1 and 2 only
inline constexpr int kType = 3102;
inline constexpr int kAmount = 3103;
inline constexpr int kDate = 3104;
inline constexpr int kName = 3105;
inline constexpr int kDescription = 3106;
inline constexpr int kDateEntered = 3107;
inline constexpr int kDateVoided = 3118;  // empty for an item never voided
inline constexpr int kTaxDeductible = 3109;
inline constexpr int kCleared = 3110;
inline constexpr int kCategories = 3111;  // opens dialog 3200

// The commands of the dialog's Edit menu.
inline constexpr int kVoidItem = 9042;
inline constexpr int kDeleteItem = 9041;
inline constexpr int kCorrectItem = 3151;
inline constexpr int kUnclearItem = 3152;

inline constexpr int kTextItemCleared = 9307;     // "This item has been cleared"
inline constexpr int kTextAlreadyVoided = 9308;   // "This item is already voided"
inline constexpr int kTextConfirmVoid = 9309;     // "This item will be voided, are you sure?"
inline constexpr int kTextConfirmDelete = 9310;   // "This item will be deleted, are you sure?"
inline constexpr int kTextNotCorrectable = 9375;  // "Computer generated items can not be ..."
inline constexpr int kTextAskCleared = 9376;      // "Has this item cleared the bank?"

inline constexpr int kTextTitle = 63400;          // "Display Check Register - Show Detail"
inline constexpr int kTextCheckNumber = 63401;    // "Check #"
inline constexpr int kTextType = 63402;           // "Type"
inline constexpr int kTextAmount = 63403;         // "Amount"
inline constexpr int kTextDate = 63404;           // "Date"
inline constexpr int kTextName = 63405;           // "Name"
inline constexpr int kTextDescription = 63406;    // "Description"
inline constexpr int kTextDateEntered = 63407;    // "Date Entered"
inline constexpr int kTextDateVoided = 63408;     // "Date Voided"
inline constexpr int kTextTaxDeductible = 63409;  // "Tax Deductable"
inline constexpr int kTextCleared = 63410;        // "Cleared"
inline constexpr int kTextCategories = 63411;     // "C&ategories..."
inline constexpr int kTextEditMenu = 63412;       // "&Edit"
inline constexpr int kTextVoidItem = 63413;       // "&Void Item"
inline constexpr int kTextDeleteItem = 63414;     // "&Delete Item"

}  // namespace vor::item_detail

namespace vor::item_categories {

inline constexpr int kTemplate = 3200;
inline constexpr int kTotalAmount = 3201;
inline constexpr int kFirstName = 3202;    // 3202 to 3205: the categories with an amount
inline constexpr int kFirstAmount = 3206;  // 3206 to 3209: their amounts

inline constexpr int kTextTitle = 63450;        // "Display Check Register - Show Categories"
inline constexpr int kTextTotalAmount = 63451;  // "Total Amount"
inline constexpr int kTextCategory = 63452;     // "Category"
inline constexpr int kTextAmount = 63453;       // "Amount"

}  // namespace vor::item_categories

#endif  // ORVANA_REGISTER_REGISTER_WINDOW_IDS_H
