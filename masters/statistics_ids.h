// Text numbers the three statistics windows share: the Adjust menu and the input errors of the
// Adjust commands' parsers.
#ifndef ORVANA_MASTERS_STATISTICS_IDS_H
#define ORVANA_MASTERS_STATISTICS_IDS_H

namespace vor::statistics {

inline constexpr int kTextAdjustMenu = 20000;         // "&Adjust"
inline constexpr int kTextInvalidAmount = 9218;       // "Input is not a valid amount"
inline constexpr int kTextInvalidCheckNumber = 9262;  // "Input is not a valid check number"
inline constexpr int kTextInvalidDate = 9263;         // "Input is not a valid date"
inline constexpr int kTextInvalidNumber = 9264;       // "Input is not a valid number"

// The input box's buffer of each kind of field, its terminating zero counted.
inline constexpr int kAmountInputLength = 13;
inline constexpr int kDateInputLength = 11;
inline constexpr int kCountInputLength = 5;
inline constexpr int kCheckNumberInputLength = 7;

}  // namespace vor::statistics

#endif  // ORVANA_MASTERS_STATISTICS_IDS_H
