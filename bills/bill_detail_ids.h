// Control, command and text numbers of Display Bills - Show Detail (dialog 1500).
#ifndef ORVANA_BILLS_BILL_DETAIL_IDS_H
#define ORVANA_BILLS_BILL_DETAIL_IDS_H

#include <cstdint>

namespace vor::bill_detail {

inline constexpr int kTemplate = 1500;
inline constexpr int16_t kSender = 15;

// Controls.
inline constexpr int kCompany = 1501;  // read-only
inline constexpr int kAmountDue = 1502;
inline constexpr int kDateDue = 1503;
inline constexpr int kLateAmount = 1505;
inline constexpr int kLateDate = 1506;
inline constexpr int kDescription = 1507;
inline constexpr int kRecurring = 1508;
inline constexpr int kTaxDeductible = 1509;
inline constexpr int kDisputedAmount = 1510;
inline constexpr int kPayRemainder = 1511;
inline constexpr int kReason = 1512;
inline constexpr int kCancel = 2;
inline constexpr int kChangeBill = 1513;
inline constexpr int kCategories = 1514;

// Entry limits.
inline constexpr int kAmountLimit = 12;
inline constexpr int kDateLimit = 10;
inline constexpr int kTextLimit = 30;

// Commands of its menu besides Clear Fields (57632) and I'm Stuck (9003).
inline constexpr int kDeleteBill = 9041;

// Messages.
inline constexpr int kAmountDueInvalidText = 9269;
inline constexpr int kDateDueInvalidText = 9270;
inline constexpr int kLateAmountInvalidText = 9271;
inline constexpr int kLateDateInvalidText = 9272;
inline constexpr int kLateAmountNotGreaterText = 9273;
inline constexpr int kLateDateBeforeDueText = 9274;
inline constexpr int kDuplicateBillText = 9277;  // "There is already a bill for this company ..."
inline constexpr int kDuplicateStillOkText = 9278;  // "Possible duplicate bill - Still OK ..."
inline constexpr int kDisputeInvalidText = 9296;
inline constexpr int kDisputeExceedsText = 9297;
inline constexpr int kChangedQuestionText = 9299;  // "Bill fields were changed, are you sure?"
inline constexpr int kNotUpdatedText = 9300;       // "Bill was not updated, due to previous error"
inline constexpr int kSplitUnbalancedText = 9301;  // "Amount due does not balance to category ..."
inline constexpr int kChangeSplitText = 9302;      // "OK to change category split amounts?"
inline constexpr int kDeleteQuestionText = 9303;   // "This bill will be deleted, are you sure?"

// Labels, group titles, buttons, menu words and the title.
inline constexpr int kTextCompanyLabel = 61401;      // "Company"
inline constexpr int kTextAmountDueLabel = 61402;    // "&Amount Due"
inline constexpr int kTextDateDueLabel = 61403;      // "&Date Due"
inline constexpr int kTextLateAmountLabel = 61405;   // "&Late Amount"
inline constexpr int kTextLateDateLabel = 61406;     // "La&te Date"
inline constexpr int kTextDescriptionLabel = 61407;  // "D&escription"
inline constexpr int kTextRecurringBox = 61408;      // "&Recurring Bill"
inline constexpr int kTextTaxBox = 61409;            // "Ta&x Deductable"
inline constexpr int kTextDisputedLabel = 61410;     // "Amt D&isputed"
inline constexpr int kTextPayRemainderBox = 61411;   // "&Pay Remainder"
inline constexpr int kTextReasonLabel = 61412;       // "Rea&son"
inline constexpr int kTextChangeBillButton = 61413;  // "C&hange Bill"
inline constexpr int kTextCategoriesButton = 61414;  // "Cate&gories..."
inline constexpr int kTextDisputedGroup = 61420;     // "Disputed Bill"
inline constexpr int kTextDeleteBillMenu = 61421;    // "&Delete Bill"
inline constexpr int kTextTitle = 61422;             // "Display Bills - Show Detail"

}  // namespace vor::bill_detail

#endif  // ORVANA_BILLS_BILL_DETAIL_IDS_H
