// Control and text numbers of Select Bills To Pay - Show Details (dialog 2200) and - Show
// Categories (dialog 2300).
#ifndef ORVANA_PAYING_PAY_BILL_CHANGES_IDS_H
#define ORVANA_PAYING_PAY_BILL_CHANGES_IDS_H

#include <cstdint>

namespace vor::pay_bill_detail {

// Numbers that tie the two bill dialogs to their controls and texts: the first namespace serves
// CVor22Dialog, the second the category split. In both, template and control numbers come first,
// then field lengths, message texts and label texts. Dialog code hands the control numbers to the
// widget makers and the text numbers to LoadText or the message functions, so a number changed
// here must change in the resources too. Names such as kTemplate and kPayment occur in both
// namespaces, so pay_bill_detail.cpp reaches its set through an alias.
inline constexpr int kTemplate = 2200;
// Goes into the sender field of both hints that Broadcast sends after a change or deletion in this
// dialog.
inline constexpr int16_t kSender = 22;

inline constexpr int kCompany = 2201;
inline constexpr int kDueDate = 2202;
inline constexpr int kPayment = 2203;
inline constexpr int kAmountDue = 2204;
inline constexpr int kDescription = 2205;
inline constexpr int kRecurring = 2206;
inline constexpr int kTaxDeductible = 2207;
inline constexpr int kDisputed = 2208;
inline constexpr int kPayRemainder = 2209;
inline constexpr int kReason = 2210;
inline constexpr int kCancel = 2;
inline constexpr int kChangeBill = 2211;
inline constexpr int kCategories = 2212;
// A menu action rather than a button, numbered as a command outside the 2200 block.
inline constexpr int kDeleteBillCommand = 9041;

inline constexpr int kAmountLength = 12;
inline constexpr int kTextLength = 30;

inline constexpr int kBadAmountText = 9269;
inline constexpr int kRecurFixedText = 9319;
inline constexpr int kBadDisputeText = 9296;
inline constexpr int kDisputeTooLargeText = 9297;
inline constexpr int kNoRemainderText = 9320;
inline constexpr int kZeroPaymentText = 9321;
// Second text of the questions kNoRemainderText and kZeroPaymentText, since OK to either takes the
// bill out of the payment.
inline constexpr int kNoLongerPaidText = 9322;
inline constexpr int kUnbalancedText = 9318;
inline constexpr int kChangeSplitText = 9302;
inline constexpr int kNotUpdatedText = 9300;
inline constexpr int kDeleteText = 9303;
inline constexpr int kFieldsChangedText = 9299;

// An ampersand marks the letter that works with Alt. The letters must stay distinct among the
// fields, buttons and menu title of one dialog; here they are m, e, r, t, i, p, s, h, g and b.
inline constexpr int kTextTitle = 62340;             // "Select Bills To Pay - Show Details"
inline constexpr int kTextCompanyLabel = 62341;      // "Company"
inline constexpr int kTextDueDateLabel = 62342;      // "Date Due"
inline constexpr int kTextPaymentLabel = 62343;      // "Payment Amt"
inline constexpr int kTextAmountDueLabel = 62344;    // "A&mount Due"
inline constexpr int kTextDescriptionLabel = 62345;  // "D&escription"
inline constexpr int kTextRecurringBox = 62346;      // "&Recurring Bill"
inline constexpr int kTextTaxBox = 62347;            // "&Tax Deductable"
inline constexpr int kTextDisputedLabel = 62348;     // "Amt D&isputed"
inline constexpr int kTextPayRemainderBox = 62349;   // "&Pay Remainder"
inline constexpr int kTextReasonLabel = 62350;       // "Rea&son"
inline constexpr int kTextChangeButton = 62351;      // "C&hange Bill"
inline constexpr int kTextCategoriesButton = 62352;  // "Cate&gories..."
inline constexpr int kTextDeleteMenu = 62353;        // "&Delete Bill"
inline constexpr int kTextBillMenu = 62354;          // "&Bill"

}  // namespace vor::pay_bill_detail

namespace vor::pay_bill_categories {

inline constexpr int kTemplate = 2300;
inline constexpr int16_t kSender = 23;
// Must equal the size of rows_ in CVor23Dialog; the category, amount and percent ranges below hold
// exactly this many numbers.
inline constexpr int kRows = 4;

inline constexpr int kPayment = 2301;
inline constexpr int kEntered = 2302;
inline constexpr int kFirstCategory = 2303;  // 2303 to 2306
inline constexpr int kFirstAmount = 2307;    // 2307 to 2310
inline constexpr int kFirstPercent = 2311;   // 2311 to 2314
// The first row has no such box, so row n has number 2314 + n: row 2 gives 2316 and row 4 gives
// 2318.
inline constexpr int kFirstRest = 2316;      // rows 2 to 4: 2316 to 2318
inline constexpr int kCancel = 2;
inline constexpr int kChange = 2319;
inline constexpr int kCompute = 2320;
inline constexpr int kClearFieldsCommand = 57632;

inline constexpr int kAmountLength = 12;
inline constexpr int kPercentLength = 6;

inline constexpr int kBadAmountText = 9281;
inline constexpr int kBadPercentText = 9282;
inline constexpr int kUnbalancedText = 9318;
inline constexpr int kChangedText = 9304;
inline constexpr int kNotUpdatedText = 9305;

inline constexpr int kTextTitle = 62360;            // "Select Bills To Pay - Show Categories"
inline constexpr int kTextPaymentLabel = 62361;     // "Payment Amt"
inline constexpr int kTextEnteredLabel = 62362;     // "Entered"
inline constexpr int kTextCategoryHeading = 62363;  // "Category"
inline constexpr int kTextAmountHeading = 62364;    // "Amount"
inline constexpr int kTextPercentHeading = 62365;   // "Percent"
inline constexpr int kTextRestBox = 62366;          // "Rest"
inline constexpr int kTextChangeButton = 62367;     // "C&hange"
inline constexpr int kTextComputeButton = 62368;    // "Co&mpute"
inline constexpr int kTextRowName = 62369;          // "Row %1"
inline constexpr int kTextClearFields = 62370;      // "&Clear Fields"
inline constexpr int kTextEditMenu = 62371;         // "&Edit"

}  // namespace vor::pay_bill_categories

#endif  // ORVANA_PAYING_PAY_BILL_CHANGES_IDS_H
