// Amounts as bank files write them, to whole cents, and the ones that are no amount.
#include <gtest/gtest.h>

#include "statement/reading_support.h"

namespace vor::statement::internal {
namespace {

// Runs ParseAmountText over a table of texts, checking the result code for each one and the amount
// where the text is accepted. The separator decides how a text is read: "1.250,00" with a comma
// gives 1250.00, while "12,34" with a point is refused because a group after a comma needs three
// digits. Parentheses mean a negative amount, but a minus at the end is refused. Excess decimals
// have a result of their own, apart from texts that are not numbers.
TEST(AmountTextTest, TextsReadToWholeCentsOrRefused) {
  struct AmountCase {
    const char* text;
    char decimalSeparator;
    AmountTextResult result;
    Amount amount;
  };
  const AmountCase cases[] = {
      {"-125.40", '.', AmountTextResult::kOk, -125.40},
      {"+0.42", '.', AmountTextResult::kOk, 0.42},
      {"200", '.', AmountTextResult::kOk, 200.00},
      {"-7.5", '.', AmountTextResult::kOk, -7.50},
      {".25", '.', AmountTextResult::kOk, 0.25},
      {" 1,234,567.89 ", '.', AmountTextResult::kOk, 1234567.89},
      {"1.250,00", ',', AmountTextResult::kOk, 1250.00},
      {"-7,50", ',', AmountTextResult::kOk, -7.50},
      {"(12.00)", '.', AmountTextResult::kOk, -12.00},
      {"12.500", '.', AmountTextResult::kOk, 12.50},  // no fraction of a cent: the same amount
      {"12.345", '.', AmountTextResult::kTooManyDecimals, 0},
      {"-0.001", '.', AmountTextResult::kTooManyDecimals, 0},
      {"12,34", '.', AmountTextResult::kNotANumber, 0},  // a decimal comma, not 1234
      {"1,2345.00", '.', AmountTextResult::kNotANumber, 0},
      {"1.234.56", '.', AmountTextResult::kNotANumber, 0},
      {"", '.', AmountTextResult::kNotANumber, 0},
      {"-", '.', AmountTextResult::kNotANumber, 0},
      {".", '.', AmountTextResult::kNotANumber, 0},
      {"1e5", '.', AmountTextResult::kNotANumber, 0},
      {"$12.00", '.', AmountTextResult::kNotANumber, 0},
      {"12.00-", '.', AmountTextResult::kNotANumber, 0},
      {"99999999999999999999", '.', AmountTextResult::kNotANumber, 0},
  };
  for (const AmountCase& amountCase : cases) {
    SCOPED_TRACE(amountCase.text);
    // No row expects -1, so this start value shows whether a refused text wrote to the output.
    Amount amount = -1;
    EXPECT_EQ(ParseAmountText(amountCase.text, amountCase.decimalSeparator, &amount),
              amountCase.result);
    if (amountCase.result == AmountTextResult::kOk) {
      EXPECT_DOUBLE_EQ(amount, amountCase.amount);
    } else {
      EXPECT_EQ(amount, -1);  // left as it was
    }
  }
}

}  // namespace
}  // namespace vor::statement::internal
