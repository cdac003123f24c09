// Amounts kept to the cent: the rounding every posting applies to the totals it stores, and the
// comparisons every posting makes, all to the cent.
#ifndef ORVANA_POSTINGS_AMOUNTS_H
#define ORVANA_POSTINGS_AMOUNTS_H

#include "voriobt.h"

namespace vor::postings {

// The amount rounded to the cent as the program formats it (two decimals, half away from zero as
// the shortest decimal text of the double rounds); never -0.0. A value that is not finite comes
// back unchanged.
[[nodiscard]] Amount RoundToCent(Amount amount);

// a + b rounded to the cent: the one way a posting moves a stored total.
[[nodiscard]] Amount AddCents(Amount a, Amount b);

// True when a and b are the same to the cent (-0.00 counts as 0.00).
[[nodiscard]] bool AmountsEqual(Amount a, Amount b);

// AmountsEqual(amount, 0).
[[nodiscard]] bool AmountIsZero(Amount amount);

// True when a is greater than b to the cent.
[[nodiscard]] bool AmountGreater(Amount a, Amount b);

// What a payment, check or withdrawal may take from the account: balance, plus maxOverdraft when
// overdraftAllowed is set.
[[nodiscard]] Amount AvailableFunds(const BankRecord& bank);

}  // namespace vor::postings

#endif  // ORVANA_POSTINGS_AMOUNTS_H
