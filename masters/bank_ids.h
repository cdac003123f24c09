// Control, command and text numbers of the two bank account windows (information and statistics).
#ifndef ORVANA_MASTERS_BANK_IDS_H
#define ORVANA_MASTERS_BANK_IDS_H

#include "masters/record_messages.h"

namespace vor::bank {

// Bank Account Information, dialog 600. Each control's object name is "c" and its number.
inline constexpr int kBankIdSelector = 601;
inline constexpr int kDescription = 602;
inline constexpr int kAccountId = 603;
inline constexpr int kChecking = 604;
inline constexpr int kSavings = 605;
inline constexpr int kCreditCard = 606;
inline constexpr int kOther = 607;
inline constexpr int kOverdraftAllowed = 608;
inline constexpr int kMaximumAmount = 609;
inline constexpr int kStartingCheck = 610;
inline constexpr int kStartingBalance = 611;
inline constexpr int kShowStats = 613;
inline constexpr int kReconcile = 614;

// Bank Account Information: label texts (20000 and the control id) and group titles.
inline constexpr int kTextBankIdLabel = 20601;            // "&Bank ID"
inline constexpr int kTextDescriptionLabel = 20602;       // "&Description"
inline constexpr int kTextAccountIdLabel = 20603;         // "A&ccount ID"
inline constexpr int kTextCheckingLabel = 20604;          // "Checki&ng"
inline constexpr int kTextSavingsLabel = 20605;           // "&Savings"
inline constexpr int kTextCreditCardLabel = 20606;        // "C&redit Card"
inline constexpr int kTextOtherLabel = 20607;             // "O&ther"
inline constexpr int kTextOverdraftAllowedLabel = 20608;  // "&Overdraft Allowed"
inline constexpr int kTextMaximumAmountLabel = 20609;     // "&Maximum Amount"
inline constexpr int kTextStartingCheckLabel = 20610;     // "Starting Chec&k #"
inline constexpr int kTextStartingBalanceLabel = 20611;   // "Starting Ba&lance"
inline constexpr int kTextRequiredGroup = 20650;          // "Required Fields"
inline constexpr int kTextAccountTypeGroup = 20651;       // "Account Type"
inline constexpr int kTextOverdraftGroup = 20652;         // "Overdraft Information"
inline constexpr int kTextNewAccountGroup = 20653;        // "New Account Information"

// Bank Account Statistics, dialog 700.
inline constexpr int kAccountSelector = 701;
inline constexpr int kChecksThisMonth = 702;
inline constexpr int kChecksLastMonth = 703;
inline constexpr int kWithdrawalsThisMonth = 704;
inline constexpr int kWithdrawalsLastMonth = 705;
inline constexpr int kDepositsThisMonth = 706;
inline constexpr int kDepositsLastMonth = 707;
inline constexpr int kServiceChargesThisYear = 708;
inline constexpr int kServiceChargesLastYear = 709;
inline constexpr int kMiscChargesThisYear = 710;
inline constexpr int kMiscChargesLastYear = 711;
inline constexpr int kInterestThisYear = 712;
inline constexpr int kInterestLastYear = 713;
inline constexpr int kLastActivityName = 714;
inline constexpr int kLastActivityAmount = 715;
inline constexpr int kLastActivityDate = 716;
inline constexpr int kLastActivityCheck = 717;

// The statistics window's Adjust commands: 751 to 762 the twelve totals in control order (702 to
// 713), then the two high check numbers and the balance.
inline constexpr int kAdjustChecksThisMonth = 751;
inline constexpr int kAdjustChecksLastMonth = 752;
inline constexpr int kAdjustWithdrawalsThisMonth = 753;
inline constexpr int kAdjustWithdrawalsLastMonth = 754;
inline constexpr int kAdjustDepositsThisMonth = 755;
inline constexpr int kAdjustDepositsLastMonth = 756;
inline constexpr int kAdjustServiceChargesThisYear = 757;
inline constexpr int kAdjustServiceChargesLastYear = 758;
inline constexpr int kAdjustMiscChargesThisYear = 759;
inline constexpr int kAdjustMiscChargesLastYear = 760;
inline constexpr int kAdjustInterestThisYear = 761;
inline constexpr int kAdjustInterestLastYear = 762;
inline constexpr int kAdjustHighManualCheck = 763;
inline constexpr int kAdjustHighRegularCheck = 764;
inline constexpr int kAdjustBalance = 765;

// Bank Account Statistics: label texts (20000 and the control id; the column headings at their
// this-period control, the row labels from 20720), group titles and the Adjust submenus. The menu
// words of the commands are the texts of their command numbers (751 to 765).
inline constexpr int kTextAccountLabel = 20701;           // "Acco&unt"
inline constexpr int kTextChecksHeading = 20702;          // "Chec&ks"
inline constexpr int kTextWithdrawalsHeading = 20704;     // "Withdrawal&s"
inline constexpr int kTextDepositsHeading = 20706;        // "De&posits"
inline constexpr int kTextServiceChargesHeading = 20708;  // "Serv. Char&ges"
inline constexpr int kTextMiscChargesHeading = 20710;     // "M&isc. Charges"
inline constexpr int kTextInterestHeading = 20712;        // "I&nterest Paid"
inline constexpr int kTextActivityNameLabel = 20714;      // "Na&me"
inline constexpr int kTextActivityAmountLabel = 20715;    // "Am&ount"
inline constexpr int kTextActivityDateLabel = 20716;      // "&Date"
inline constexpr int kTextActivityCheckLabel = 20717;     // "&Check #"
inline constexpr int kTextThisMonthRow = 20720;           // "&This Month"
inline constexpr int kTextLastMonthRow = 20721;           // "&Last Month"
inline constexpr int kTextThisYearRow = 20722;            // "This &Year"
inline constexpr int kTextLastYearRow = 20723;            // "Last Yea&r"
inline constexpr int kTextSelectGroup = 20750;            // "Select Bank Account"
inline constexpr int kTextCurrentGroup = 20751;           // "Current Statistics"
inline constexpr int kTextYearlyGroup = 20752;            // "Yearly Statistics"
inline constexpr int kTextActivityGroup = 20753;          // "Last Activity"
inline constexpr int kTextCurrentSubmenu = 20760;         // "Adjust &Current Statistics"
inline constexpr int kTextYearlySubmenu = 20761;          // "Adjust &Yearly Statistics"
inline constexpr int kTextCheckNumbersSubmenu = 20762;    // "Adjust &Check Numbers"

// The reconciliation dialog the information window leads on to.
inline constexpr int kReconcileDialog = 800;

// Messages of both windows.
inline constexpr int kInfoChanged = 9240;
inline constexpr int kDeleteConfirm = 9241;
inline constexpr int kNotUpdated = 9242;
inline constexpr int kBankIdRange = 9243;
inline constexpr int kBankIdUsed = 9244;
inline constexpr int kDescriptionRequired = 9245;
inline constexpr int kOverdraftNotAllowed = 9246;
inline constexpr int kMaximumNotValid = 9247;
inline constexpr int kStartingCheckNotValid = 9248;
inline constexpr int kStartingCheckCheckingOnly = 9249;
inline constexpr int kStartingBalanceNotValid = 9250;
inline constexpr int kNothingSelected = 9251;
inline constexpr int kHasActivity = 9252;
inline constexpr int kEmptyList = 9253;
inline constexpr int kNoPrevious = 9254;
inline constexpr int kNoNext = 9255;
inline constexpr int kAdjustStatisticsCaption = 9256;
inline constexpr int kAdjustStatisticsPrompt = 9257;
inline constexpr int kAdjustBalanceCaption = 9258;
inline constexpr int kAdjustBalancePrompt = 9259;
inline constexpr int kAdjustCheckCaption = 9260;
inline constexpr int kAdjustCheckPrompt = 9261;
inline constexpr int kCheckNumberNotValid = 9262;

// The record window messages of both windows.
inline constexpr RecordMessages kBankMessages{.unsavedChanges = kInfoChanged,
                                              .deleteConfirm = kDeleteConfirm,
                                              .saveFailed = kNotUpdated,
                                              .nothingSelected = kNothingSelected,
                                              .hasActivity = kHasActivity,
                                              .emptyList = kEmptyList,
                                              .noPrevious = kNoPrevious,
                                              .noNext = kNoNext};

// accountType values.
inline constexpr int kTypeChecking = 1;
inline constexpr int kTypeSavings = 2;
inline constexpr int kTypeCreditCard = 3;
inline constexpr int kTypeOther = 9;

}  // namespace vor::bank

#endif  // ORVANA_MASTERS_BANK_IDS_H
