// Control and text numbers of Display Payments by Company (dialog 1700).
#ifndef ORVANA_BILLS_PAYMENTS_BY_COMPANY_IDS_H
#define ORVANA_BILLS_PAYMENTS_BY_COMPANY_IDS_H

namespace vor::payments_by_company {

inline constexpr int kName = 1701;        // the company selector
inline constexpr int kThisMonth = 1702;   // the company's payments this month, read-only
inline constexpr int kThisYear = 1703;    // and this year
inline constexpr int kGrid = 1704;        // the payments
inline constexpr int kShowDetail = 1705;  // the button that opens the payment's detail

// The most rows the grid shows; the next payment reached gives kTextTooManyPayments.
inline constexpr int kMaximumRows = 200;

inline constexpr int kTitleText = 14;                // "Display Payments by Company"
inline constexpr int kTextNoPaymentSelected = 9306;  // "A payment must be selected to show details"
inline constexpr int kTextTooManyPayments =
    9366;  // "Maximum items exceeded, not all payments displayed"

// The window's own words.
inline constexpr int kTextNameLabel = 61600;     // "&Name"
inline constexpr int kTextSelectGroup = 61601;   // "Select Company"
inline constexpr int kTextTotalsGroup = 61602;   // "Total Payments"
inline constexpr int kTextThisMonth = 61603;     // "Th&is Month"
inline constexpr int kTextThisYear = 61604;      // "This &Year"
inline constexpr int kTextHistoryGroup = 61605;  // "Payment History"
inline constexpr int kTextShowDetail = 61606;    // "Show &Detail..."

}  // namespace vor::payments_by_company

#endif  // ORVANA_BILLS_PAYMENTS_BY_COMPANY_IDS_H
