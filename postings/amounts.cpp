// Amounts to the cent, through the two-decimal text so that the rounding is the one the program
// shows.
#include "postings/amounts.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace vor::postings {
namespace {

// The two-decimal text of value; "-0.00" is zero as well.
std::string CentText(double value) {
  char buffer[400];  // the widest double printed in full with two decimals fits
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  std::string text(buffer, result.ptr);
  if (text == "-0.00") text = "0.00";
  return text;
}

}  // namespace

Amount RoundToCent(Amount amount) {
  if (!std::isfinite(amount)) return amount;
  // from_chars, unlike strtod, reads the '.' whatever the user's locale says.
  const std::string text = CentText(amount);
  double rounded = 0;
  if (std::from_chars(text.data(), text.data() + text.size(), rounded).ec != std::errc()) {
    return amount;
  }
  return rounded == 0 ? 0.0 : rounded;
}

Amount AddCents(Amount a, Amount b) { return RoundToCent(a + b); }

bool AmountsEqual(Amount a, Amount b) { return CentText(a) == CentText(b); }

bool AmountIsZero(Amount amount) { return AmountsEqual(amount, 0); }

bool AmountGreater(Amount a, Amount b) { return RoundToCent(a) > RoundToCent(b); }

Amount AvailableFunds(const BankRecord& bank) {
  return bank.overdraftAllowed != 0 ? AddCents(bank.balance, bank.maxOverdraft)
                                    : RoundToCent(bank.balance);
}

}  // namespace vor::postings
