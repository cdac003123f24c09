// Reconciling a bank account with its statement: the statement stored on the bank record, its
// charges and interest added to the bank's yearly totals and, on request, posted to the balance and
// written to the history file as cleared items; all in one store transaction.
#ifndef ORVANA_POSTINGS_RECONCILIATION_H
#define ORVANA_POSTINGS_RECONCILIATION_H

#include <cstdint>
#include <vector>

#include "postings/posting_result.h"
#include "postings/posting_texts.h"
#include "voriobt.h"

namespace vor::postings {

// A bank statement as typed, with the reconciliation's outcome.
struct Statement {
  int16_t bankId = 0;
  DayNumber date = 0;
  Amount balance = 0;  // the statement balance (negative for an overdrawn account)
  Amount serviceCharges = 0;
  Amount miscCharges = 0;
  Amount interestEarned = 0;
  // Post the charges and the interest to the balance and write them as history items.
  bool updateChargesAndInterest = false;
  // "Force In Balance": the balance becomes adjustedBalance.
  bool forced = false;
  Amount adjustedBalance = 0;
  DayNumber today = 0;
};

// Reconciles, in one store transaction:
//  - the bank: with updateChargesAndInterest, balance less the charges plus the interest; when
//    forced, balance = adjustedBalance; service charges, misc charges and interest this year plus
//    the three amounts (whether or not they are posted); statementDate, statementBalance and the
//    three statement amounts from the statement;
//  - with updateChargesAndInterest, one history item for each amount that is not 0, in this order:
//    "Service Charge" and "Miscellaneous Charge" type 5, "Interest Earned" type 9; dated the
//    statement, bank the account, check 0, no key, entered today, description "Statement" and the
//    statement date, cleared 1, split "No Category" with the amount, the first free sequence. They
//    move neither the bank's monthly totals nor any category.
// *written (when not null) receives the items in the order written.
// Refused, nothing written: 9315 no bank; 9459 no statement date. Failures carry 9454.
[[nodiscard]] PostingResult ReconcileStatement(const Statement& statement,
                                               const PostingTexts& texts,
                                               std::vector<HistoryRecord>* written);

}  // namespace vor::postings

#endif  // ORVANA_POSTINGS_RECONCILIATION_H
