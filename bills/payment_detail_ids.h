// Control, command and text numbers of Display Payments - Show Detail (dialog 1800) and of
// Display Payments - Show Categories (dialog 1900).
#ifndef ORVANA_BILLS_PAYMENT_DETAIL_IDS_H
#define ORVANA_BILLS_PAYMENT_DETAIL_IDS_H

namespace vor::payment_detail {

inline constexpr int kTemplate = 1800;
inline constexpr int kCompany = 1801;
inline constexpr int kAmountPaid = 1802;
inline constexpr int kDatePaid = 1803;
inline constexpr int kPayType = 1804;
inline constexpr int kCheckNumber = 1805;  // a check's bank and number; empty for other types
inline constexpr int kCleared = 1806;
inline constexpr int kDescription = 1807;
inline constexpr int kDateEntered = 1808;
inline constexpr int kTaxDeductible = 1809;
inline constexpr int kCategories = 1810;  // opens dialog 1900

// The commands of the dialog's menu.
inline constexpr int kVoidPayment = 9042;
inline constexpr int kDeletePayment = 9041;

inline constexpr int kTextItemCleared = 9307;    // "This item has been cleared"
inline constexpr int kTextAlreadyVoided = 9308;  // "This item is already voided"
inline constexpr int kTextConfirmVoid = 9309;    // "This item will be voided, are you sure?"
inline constexpr int kTextConfirmDelete = 9310;  // "This item will be deleted, are you sure?"

inline constexpr int kTextTitle = 61620;          // "Display Payments - Show Detail"
inline constexpr int kTextCompany = 61621;        // "Company"
inline constexpr int kTextAmountPaid = 61622;     // "Amount Paid"
inline constexpr int kTextDatePaid = 61623;       // "Date Paid"
inline constexpr int kTextPayType = 61624;        // "Pay Type"
inline constexpr int kTextCheckNumber = 61625;    // "Check #"
inline constexpr int kTextCleared = 61626;        // "Cleared"
inline constexpr int kTextDescription = 61627;    // "Description"
inline constexpr int kTextDateEntered = 61628;    // "Date Entered"
inline constexpr int kTextTaxDeductible = 61629;  // "Tax Deductable"
inline constexpr int kTextCategories = 61630;     // "&Categories..."
inline constexpr int kTextVoidPayment = 61631;    // "&Void Payment"
inline constexpr int kTextDeletePayment = 61632;  // "&Delete Payment"

}  // namespace vor::payment_detail

namespace vor::payment_categories {

inline constexpr int kTemplate = 1900;
inline constexpr int kAmountPaid = 1901;
inline constexpr int kFirstName = 1902;    // 1902 to 1905: the category of slot 0 to 3
inline constexpr int kFirstAmount = 1906;  // 1906 to 1909: its amount

inline constexpr int kTextTitle = 61640;       // "Display Payments - Show Categories"
inline constexpr int kTextAmountPaid = 61641;  // "Amount Paid"
inline constexpr int kTextCategory = 61642;    // "Category"
inline constexpr int kTextAmount = 61643;      // "Amount"

}  // namespace vor::payment_categories

#endif  // ORVANA_BILLS_PAYMENT_DETAIL_IDS_H
