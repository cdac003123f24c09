// Control and text numbers of the register's entry dialogs (Enter a Check 3300, Enter a
// Withdrawal 3400, Enter a Deposit 3500), their split (Enter Split Categories 3600) and the
// correction of an item (Check Register - Correct Detail 3700).
#ifndef ORVANA_REGISTER_REGISTER_ENTRY_IDS_H
#define ORVANA_REGISTER_REGISTER_ENTRY_IDS_H

namespace vor::register_entry {

inline constexpr int kCheckTemplate = 3300;       // also the caption's text
inline constexpr int kWithdrawalTemplate = 3400;  // also the caption's text
inline constexpr int kDepositTemplate = 3500;     // also the caption's text
inline constexpr int kCheckSender = 33;
inline constexpr int kWithdrawalSender = 34;
inline constexpr int kDepositSender = 35;
// The entry that brings the keys handed back to this many closes the dialog with OK.
inline constexpr int kMostKeys = 20;

// Enter a Check.
inline constexpr int kCheckNumber = 3301;
inline constexpr int kCheckAmount = 3302;
inline constexpr int kCheckDate = 3303;
inline constexpr int kCheckName = 3304;
inline constexpr int kCheckDescription = 3305;
inline constexpr int kCheckCategory = 3306;
inline constexpr int kCheckTaxDeductible = 3307;
inline constexpr int kCheckSplit = 3308;
inline constexpr int kCheckVoid = 3309;

// Enter a Withdrawal and Enter a Deposit number their controls from the template: 3401 / 3501 the
// amount and so on.
inline constexpr int kAmountOffset = 1;
inline constexpr int kDateOffset = 2;
inline constexpr int kDescriptionOffset = 3;
inline constexpr int kCategoryOffset = 4;
inline constexpr int kSplitOffset = 5;

inline constexpr int kCheckNumberLimit = 6;
inline constexpr int kAmountLimit = 12;
inline constexpr int kDateLimit = 10;
inline constexpr int kNameLimit = 30;
inline constexpr int kDescriptionLimit = 30;

// Messages.
inline constexpr int kTextCheckUnsaved = 9377;       // "Check fields were entered, are you sure?"
inline constexpr int kTextWithdrawalUnsaved = 9382;  // "Withdrawal fields were entered, ..."
inline constexpr int kTextDepositUnsaved = 9387;     // "Deposit fields were entered, ..."

}  // namespace vor::register_entry

namespace vor::register_split {

inline constexpr int kTemplate = 3600;  // also the caption's text; the controls follow 1100's
inline constexpr int kTotal = 3601;     // also the total's caption
inline constexpr int kEntered = 3602;
inline constexpr int kFirstCategory = 3603;  // rows 1 to 4: 3603 to 3606
inline constexpr int kFirstAmount = 3607;    // 3607 to 3610
inline constexpr int kFirstPercent = 3611;   // 3611 to 3614
inline constexpr int kFirstRest = 3615;      // row 1 has none: rows 2 to 4 are 3616 to 3618
inline constexpr int kCompute = 3619;
inline constexpr int16_t kIncome = 1;   // the category type a deposit's split offers
inline constexpr int16_t kExpense = 2;  // the category type of a check's or withdrawal's

}  // namespace vor::register_split

namespace vor::correct_item {

inline constexpr int kTemplate = 3700;  // also the caption's text
inline constexpr int kSender = 37;
inline constexpr int kCheckNumber = 3701;
inline constexpr int kType = 3702;
inline constexpr int kAmount = 3703;
inline constexpr int kDate = 3704;
inline constexpr int kName = 3705;
inline constexpr int kDescription = 3706;
inline constexpr int kTaxDeductible = 3707;
inline constexpr int kChangeCategories = 3708;
inline constexpr int kAmountLimit = 12;
inline constexpr int kNameLimit = 30;
inline constexpr int kDescriptionLimit = 30;

inline constexpr int kTextUnsaved = 9391;      // "Corrections were entered, are you sure?"
inline constexpr int kTextChangeSplit = 9302;  // "OK to change category split amounts?"

}  // namespace vor::correct_item

#endif  // ORVANA_REGISTER_REGISTER_ENTRY_IDS_H
