// Control and text numbers of Enter a Bill (dialog 1000) and of its three option dialogs: Split
// Categories (1100), Already Paid (1200) and Dispute Bill (1300).
#ifndef ORVANA_BILLS_BILL_ENTRY_IDS_H
#define ORVANA_BILLS_BILL_ENTRY_IDS_H

namespace vor::bill_entry {

inline constexpr int kTemplate = 1000;
inline constexpr int kTitleText = 12;  // "Enter a Bill"
inline constexpr int kSender = 10;

inline constexpr int kCompany = 1001;
inline constexpr int kCategory = 1002;
inline constexpr int kAmountDue = 1003;
inline constexpr int kDateDue = 1004;
inline constexpr int kLateAmount = 1005;
inline constexpr int kLateDate = 1006;
inline constexpr int kDescription = 1007;
inline constexpr int kRecurring = 1008;
inline constexpr int kTaxDeductible = 1009;
inline constexpr int kSplitCategories = 1010;
inline constexpr int kAlreadyPaid = 1011;
inline constexpr int kDisputeBill = 1012;

inline constexpr int kAmountLimit = 12;
inline constexpr int kDateLimit = 10;
inline constexpr int kDescriptionLimit = 30;
// Days from the proposed due date to the proposed late date.
inline constexpr int kLateDateDays = 10;

// Messages.
inline constexpr int kTextUnsaved = 9265;           // "Bill fields were entered, are you sure?"
inline constexpr int kTextNotEntered = 9266;        // "Bill was not entered, due to previous error"
inline constexpr int kTextCompanyRequired = 9267;   // "A company must be selected"
inline constexpr int kTextCategoryRequired = 9268;  // "A category or split categories is required"
inline constexpr int kTextAmountDueInvalid = 9269;  // "Amount due is not a valid amount"
inline constexpr int kTextDateDueInvalid = 9270;    // "Date due is not a valid date"
inline constexpr int kTextLateAmountInvalid = 9271;     // "Late amount is not a valid amount"
inline constexpr int kTextLateDateInvalid = 9272;       // "Late date is not a valid date"
inline constexpr int kTextLateAmountNotGreater = 9273;  // "Late amount must be greater than ..."
inline constexpr int kTextLateDateBeforeDue = 9274;     // "Late date can not be before due date"
inline constexpr int kTextRecurringAndPaid = 9275;      // "Recurring bill and already paid are ..."
inline constexpr int kTextPaidAndDisputed = 9276;       // "Already paid and dispute bill are ..."
inline constexpr int kTextDuplicateBill = 9277;  // "There is already a bill for this company ..."
inline constexpr int kTextStillEnter = 9278;     // "Possible duplicate bill - Still OK to enter?"
inline constexpr int kTextCompanyOnHold = 9279;  // "Company on hold - payments are not allowed"
inline constexpr int kTextEmptyList = 9226;      // "There are no company records to select"
inline constexpr int kTextNoPrevious = 9227;     // "There is no previous company record to select"
inline constexpr int kTextNoNext = 9228;         // "There is no next company record to select"

// Labels and group titles.
inline constexpr int kTextCompanyLabel = 61001;        // "&Company"
inline constexpr int kTextCategoryLabel = 61002;       // "Cate&gory"
inline constexpr int kTextAmountDueLabel = 61003;      // "&Amount Due"
inline constexpr int kTextDateDueLabel = 61004;        // "&Date Due"
inline constexpr int kTextLateAmountLabel = 61005;     // "&Late Amount"
inline constexpr int kTextLateDateLabel = 61006;       // "Lat&e Date"
inline constexpr int kTextDescriptionLabel = 61007;    // "Descr&iption"
inline constexpr int kTextRecurringLabel = 61008;      // "&Recurring Bill"
inline constexpr int kTextTaxDeductibleLabel = 61009;  // "&Tax Deductable"
inline constexpr int kTextSplitLabel = 61010;          // "&Split Categories..."
inline constexpr int kTextAlreadyPaidLabel = 61011;    // "Already &Paid..."
inline constexpr int kTextDisputeLabel = 61012;        // "Disp&ute Bill..."
inline constexpr int kTextRequiredGroup = 61020;       // "Required Fields"
inline constexpr int kTextOptionalGroup = 61021;       // "Optional Fields"
inline constexpr int kTextSpecialGroup = 61022;        // "Special Processing"

}  // namespace vor::bill_entry

namespace vor::split_categories {

inline constexpr int kTemplate = 1100;  // also the caption's text
inline constexpr int kHelpTopic = 111;
inline constexpr int kRows = 4;
inline constexpr int kAmountDue = 1101;
inline constexpr int kEntered = 1102;
inline constexpr int kFirstCategory = 1103;  // rows 1 to 4: 1103 to 1106
inline constexpr int kFirstAmount = 1107;    // 1107 to 1110
inline constexpr int kFirstPercent = 1111;   // 1111 to 1114
inline constexpr int kFirstRest = 1115;      // row 1 has none: rows 2 to 4 are 1116 to 1118
inline constexpr int kCompute = 1119;
inline constexpr int kAmountLimit = 12;
inline constexpr int kPercentLimit = 6;

inline constexpr int kTextUnsaved = 9280;        // "Category split info was entered, are you sure?"
inline constexpr int kTextAmountInvalid = 9281;  // "Amount to split is not a valid amount"
inline constexpr int kTextPercentInvalid = 9282;    // "Percent to split is not a valid percent"
inline constexpr int kTextDoesNotBalance = 9283;    // "Amount entered does not balance with ..."
inline constexpr int kTextCategoryHeading = 61100;  // "Category"
inline constexpr int kTextAmountHeading = 61101;    // "Amount"
inline constexpr int kTextPercentHeading = 61102;   // "Percent"
inline constexpr int kTextRestHeading = 61103;      // "Rest"
inline constexpr int kTextRowName = 61104;          // "%1 %2" (a heading and the row number)
inline constexpr int kTextAmountDueLabel = 61105;   // "Amount Due"
inline constexpr int kTextEnteredLabel = 61106;     // "Entered"
inline constexpr int kTextComputeButton = 61107;    // "Co&mpute"

}  // namespace vor::split_categories

namespace vor::already_paid {

inline constexpr int kTemplate = 1200;  // also the caption's text
inline constexpr int kHelpTopic = 112;
inline constexpr int kSender = 12;
inline constexpr int kAmountPaid = 1201;
inline constexpr int kDatePaid = 1202;
inline constexpr int kCash = 1203;
inline constexpr int kCheck = 1204;
inline constexpr int kTransfer = 1205;
inline constexpr int kCheckAccount = 1206;
inline constexpr int kCheckNumber = 1207;
inline constexpr int kTransferAccount = 1208;
inline constexpr int kDateLimit = 10;
inline constexpr int kCheckNumberLimit = 6;

inline constexpr int kTextUnsaved = 9284;       // "Payment info was entered, are you sure?"
inline constexpr int kTextConfirm = 9285;       // "Payment will now be updated, are you sure?"
inline constexpr int kTextNotEntered = 9286;    // "Payment was not entered, due to previous error"
inline constexpr int kTextDateInvalid = 9287;   // "Date paid is not a valid date"
inline constexpr int kTextDateInFuture = 9288;  // "Date paid can not be a future date"
inline constexpr int kTextTypeRequired = 9289;  // "Payment type must be selected"
inline constexpr int kTextCheckBankRequired = 9290;
inline constexpr int kTextTransferBankRequired = 9291;
inline constexpr int kTextCheckNumberInvalid = 9292;
inline constexpr int kTextCheckNumberUsed = 9293;
inline constexpr int kTextExceedsBalance = 9294;

inline constexpr int kTextAmountPaidLabel = 61200;       // "Amount Paid"
inline constexpr int kTextDatePaidLabel = 61201;         // "&Date Paid"
inline constexpr int kTextCashLabel = 61202;             // "C&ash Payment"
inline constexpr int kTextCheckLabel = 61203;            // "C&heck"
inline constexpr int kTextTransferLabel = 61204;         // "&Bank Transfer"
inline constexpr int kTextCheckAccountLabel = 61205;     // "Acc&ount"
inline constexpr int kTextCheckNumberLabel = 61206;      // "Check &#"
inline constexpr int kTextTransferAccountLabel = 61207;  // "Acco&unt"
inline constexpr int kTextTypeGroup = 61208;             // "Payment Type"
inline constexpr int kTextCheckGroup = 61209;            // "Check"
inline constexpr int kTextTransferGroup = 61210;         // "Bank Transfer"

}  // namespace vor::already_paid

namespace vor::dispute_bill {

inline constexpr int kTemplate = 1300;  // also the caption's text
inline constexpr int kHelpTopic = 113;
inline constexpr int kAmountDue = 1301;
inline constexpr int kAmountDisputed = 1302;
inline constexpr int kReason = 1303;
inline constexpr int kPayRemainder = 1304;
inline constexpr int kAmountLimit = 12;
inline constexpr int kReasonLimit = 30;

inline constexpr int kTextUnsaved = 9295;               // "Dispute info was entered, are you sure?"
inline constexpr int kTextAmountInvalid = 9296;         // "Dispute amount is not a valid amount"
inline constexpr int kTextExceedsAmountDue = 9297;      // "Dispute amount exceeds amount due"
inline constexpr int kTextAmountDueLabel = 61296;       // "Amount Due"
inline constexpr int kTextAmountDisputedLabel = 61297;  // "Amount &Disputed"
inline constexpr int kTextReasonLabel = 61298;          // "&Reason Disputed"
inline constexpr int kTextPayRemainderLabel = 61299;    // "&Pay Remainder"

}  // namespace vor::dispute_bill

#endif  // ORVANA_BILLS_BILL_ENTRY_IDS_H
