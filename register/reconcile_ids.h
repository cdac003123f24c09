// Control, command and text numbers of Reconcile Bank Account (dialog 800) and of Reconcile
// Uncleared Items (dialog 900).
#ifndef ORVANA_REGISTER_RECONCILE_IDS_H
#define ORVANA_REGISTER_RECONCILE_IDS_H

#include <cstdint>

namespace vor::reconcile {

inline constexpr int kTemplate = 800;
inline constexpr int kAccount = 801;  // drop-down list of every account, "%-i-%s", sorted by text
inline constexpr int kStatementDate = 802;
inline constexpr int kStatementBalance = 803;
inline constexpr int kServiceCharges = 804;
inline constexpr int kMiscCharges = 805;
inline constexpr int kInterestEarned = 806;
inline constexpr int kUpdateChargesAndInterest = 807;
inline constexpr int kAccountBalance = 808;  // read-only, like 809 to 811
inline constexpr int kAdjustedBalance = 809;
inline constexpr int kUnclearedDeposits = 810;
inline constexpr int kUnclearedChecks = 811;
inline constexpr int kClearItems = 812;             // the default button: runs dialog 900
inline constexpr int kImportStatementButton = 813;  // reads the bank's statement file

inline constexpr int kDateLimit = 10;
inline constexpr int kAmountLimit = 12;

// The commands of the dialog's menu (Clear Fields is the shared 57632).
inline constexpr int kForceInBalance = 851;
inline constexpr int kImportStatement = 852;

// The hints' sender.
inline constexpr int16_t kSender = 8;

inline constexpr int kTextStatementEntered = 9453;  // "Statement data was entered, are you sure?"
inline constexpr int kTextNotReconciled = 9454;    // "Account not reconciled due to previous error"
inline constexpr int kTextClearItemsFirst = 9455;  // "You must clear items first, then use OK"
inline constexpr int kTextOutOfBalance = 9456;  // "Account balance does not equal adjusted balance"
inline constexpr int kTextOverdraftAllowed = 9457;      // "Overdraft allowed for this bank account"
inline constexpr int kTextBalanceNegative = 9458;       // "Is the statement balance negative?"
inline constexpr int kTextDateInvalid = 9459;           // "Statement date is not a valid date"
inline constexpr int kTextBalanceInvalid = 9460;        // "Statement balance is not a valid amount"
inline constexpr int kTextServiceChargeInvalid = 9461;  // "Service charge amount is not ..."
inline constexpr int kTextMiscChargeInvalid = 9462;     // "Misc charge amount is not ..."
inline constexpr int kTextInterestInvalid = 9463;       // "Interest earned amount is not ..."
inline constexpr int kTextForceChanges =
    9464;                                    // "Account balance will changed to adjusted balance"
inline constexpr int kTextForceSure = 9465;  // "Are you sure you want to force?"
inline constexpr int kTextBankRequired = 9315;  // "A bank account must be selected"

inline constexpr int kTextTitle = 63900;                   // "Reconcile Bank Account"
inline constexpr int kTextAccountLabel = 63901;            // "&Account"
inline constexpr int kTextStatementDateLabel = 63902;      // "Statement &Date"
inline constexpr int kTextStatementBalanceLabel = 63903;   // "Statement &Balance"
inline constexpr int kTextServiceChargesLabel = 63904;     // "&Service Charges"
inline constexpr int kTextMiscChargesLabel = 63905;        // "&Misc Charges"
inline constexpr int kTextInterestEarnedLabel = 63906;     // "&Interest Earned"
inline constexpr int kTextUpdateLabel = 63907;             // "&Update Charges and Interest"
inline constexpr int kTextAccountBalanceLabel = 63908;     // "Account Balance"
inline constexpr int kTextAdjustedBalanceLabel = 63909;    // "Adjusted Balance"
inline constexpr int kTextUnclearedDepositsLabel = 63910;  // "Uncleared Deposits"
inline constexpr int kTextUnclearedChecksLabel = 63911;    // "Uncleared Checks"
inline constexpr int kTextClearItems = 63912;              // "C&lear Items..."
inline constexpr int kTextAccountGroup = 63913;            // "Select Bank Account"
inline constexpr int kTextStatementGroup = 63914;          // "Statement Data"
inline constexpr int kTextReconciliationGroup = 63915;     // "Reconciliation"
inline constexpr int kTextClearFieldsMenu = 63916;         // "&Clear Fields"
inline constexpr int kTextAdjustMenu = 63917;              // "&Adjust"
inline constexpr int kTextForceInBalanceMenu = 63918;      // "&Force In Balance"

inline constexpr int kTextImportStatement = 64300;  // "I&mport Statement..."
inline constexpr int kTextImportTitle = 64301;      // "Import Statement"
inline constexpr int kTextImportFilter = 64302;     // "Bank statements (*.ofx *.qfx *.csv ..."
inline constexpr int kTextNotAStatement = 64303;    // "The file is not a bank statement ..."
inline constexpr int kTextNotRead = 64304;          // "The statement was not read ..."
inline constexpr int kTextOtherAccount = 64305;     // "The statement is for another account ..."
inline constexpr int kTextImportAnyway = 64306;     // "Import it all the same?"
inline constexpr int kTextReading = 64308;          // "Reading the statement..."
inline constexpr int kTextLine = 64309;             // "Line %1: "
inline constexpr int kTextIdsNotKept = 64310;       // "The statement's transaction ids ..."
inline constexpr int kTextAccountNumbers = 64311;   // "File: %1, account: %2"

}  // namespace vor::reconcile

namespace vor::uncleared {

inline constexpr int kTemplate = 900;
inline constexpr int kBankAccount = 901;  // read-only, like 902 to 905: "%-i-%s"
inline constexpr int kAccountBalance = 902;
inline constexpr int kAdjustedBalance = 903;
inline constexpr int kUnclearedDeposits = 904;
inline constexpr int kUnclearedChecks = 905;
inline constexpr int kGrid = 906;
inline constexpr int kClearItem = 907;
inline constexpr int kClearMatched = 908;    // clears the items an imported statement matched
inline constexpr int kUnmatchedLines = 909;  // the statement's lines that match no listed item
inline constexpr int kEnterLine = 910;       // enters the selected unmatched line

// The commands of the dialog's menu (Undo Last Clear is the shared 57643).
inline constexpr int kCorrectItem = 951;
inline constexpr int kEnterCheck = 952;
inline constexpr int kEnterWithdrawal = 953;
inline constexpr int kEnterDeposit = 954;

// The hints' sender.
inline constexpr int16_t kSender = 9;

// The most clearings Undo Last Clear takes back.
inline constexpr int kUndoDepth = 10;

inline constexpr int kTextNotChecking = 9369;     // "Bank account is not a checking account"
inline constexpr int kTextMaximumItems = 9371;    // "Maximum items exceeded, not all items ..."
inline constexpr int kTextNotCorrectable = 9375;  // "Computer generated items can not be ..."
inline constexpr int kTextOutOfBalance = 9456;    // "Account balance does not equal adjusted ..."
inline constexpr int kTextSelectItem = 9466;      // "An item must be selected prior to this ..."
inline constexpr int kTextNothingToUndo = 9467;   // "There are no cleared items to undo"

inline constexpr int kTextTitle = 64000;                   // "Reconcile Uncleared Items"
inline constexpr int kTextBankAccountLabel = 64001;        // "Bank Account"
inline constexpr int kTextAccountBalanceLabel = 64002;     // "Account Balance"
inline constexpr int kTextAdjustedBalanceLabel = 64003;    // "Adjusted Balance"
inline constexpr int kTextUnclearedDepositsLabel = 64004;  // "Uncleared Deposits"
inline constexpr int kTextUnclearedChecksLabel = 64005;    // "Uncleared Checks"
inline constexpr int kTextItemsGroup = 64006;              // "Uncleared Items"
inline constexpr int kTextClearItem = 64007;               // "Clear &Item"
inline constexpr int kTextEditMenu = 64008;                // "&Edit"
inline constexpr int kTextUndoLastClearMenu = 64009;       // "&Undo Last Clear"
inline constexpr int kTextAdjustMenu = 64010;              // "&Adjust"
inline constexpr int kTextCorrectItemMenu = 64011;         // "&Correct Item..."
inline constexpr int kTextEnterCheckMenu = 64012;          // "&Enter Check..."
inline constexpr int kTextEnterWithdrawalMenu = 64013;     // "Enter &Withdrawal..."
inline constexpr int kTextEnterDepositMenu = 64014;        // "Enter &Deposit..."

inline constexpr int kTextClearMatched = 64320;     // "Clear &Matched"
inline constexpr int kTextClearMatchedAsk = 64321;  // "Clear the items the statement matches?"
inline constexpr int kTextMatchedCount = 64322;     // "%1 items"
inline constexpr int kTextUnmatchedGroup = 64323;   // "Statement Lines Not in the Register"
inline constexpr int kTextNothingMatched = 64324;   // "No listed item matches the statement"
inline constexpr int kTextEnterLine = 64325;        // "E&nter Line..."

}  // namespace vor::uncleared

namespace vor::csv_mapping {

inline constexpr int kTemplate = 860;
inline constexpr int kDate = 861;  // 861 to 867: a column each, "(none)" first
inline constexpr int kAmount = 862;
inline constexpr int kDebit = 863;
inline constexpr int kCredit = 864;
inline constexpr int kCheck = 865;
inline constexpr int kPayee = 866;
inline constexpr int kMemo = 867;
inline constexpr int kDateFormat = 868;
inline constexpr int kDecimal = 869;
inline constexpr int kField = 870;
inline constexpr int kHeaderLines = 871;
inline constexpr int kPreview = 872;

inline constexpr int kTextTitle = 64340;          // "CSV Statement Columns"
inline constexpr int kTextDate = 64341;           // "&Date"
inline constexpr int kTextAmount = 64342;         // "&Amount"
inline constexpr int kTextDebit = 64343;          // "De&bit"
inline constexpr int kTextCredit = 64344;         // "C&redit"
inline constexpr int kTextCheck = 64345;          // "C&heck Number"
inline constexpr int kTextColumnsNeeded = 64346;  // "Choose the date column and the amount ..."
inline constexpr int kTextFormatNeeded = 64347;   // "A date format is required"
inline constexpr int kTextPayee = 64348;          // "&Payee"
inline constexpr int kTextMemo = 64349;           // "&Memo"
inline constexpr int kTextDateFormat = 64350;     // "Date &Format"
inline constexpr int kTextDecimal = 64351;        // "Decimal &Separator"
inline constexpr int kTextField = 64352;          // "Field Separa&tor"
inline constexpr int kTextHeaderLines = 64353;    // "&Lines Before the First"
inline constexpr int kTextNone = 64354;           // "(none)"
inline constexpr int kTextColumn = 64355;         // "Column %1"
inline constexpr int kTextTab = 64356;            // "Tab"

}  // namespace vor::csv_mapping

#endif  // ORVANA_REGISTER_RECONCILE_IDS_H
