// The reconciliation of a bank account with its statement.
#include "postings/reconciliation.h"

#include <string>

#include "postings/periods.h"
#include "postings/posting_run.h"

namespace vor::postings {
namespace {

// Checks the input, then makes at most four writes inside the caller's run: the bank record first,
// then up to three history items. A refusal or failure returns at once, and the run's Finish
// undoes whatever was already written.
PostingResult ReconcileSteps(PostingRun& run, const Statement& statement, const PostingTexts& texts,
                             std::vector<HistoryRecord>* written) {
  if (statement.bankId == 0) return PostingResult::Refused(text::kBankRequired);
  if (statement.date == 0) return PostingResult::Refused(text::kStatementDateInvalid);
  const Amount serviceCharges = RoundToCent(statement.serviceCharges);
  const Amount miscCharges = RoundToCent(statement.miscCharges);
  const Amount interest = RoundToCent(statement.interestEarned);

  // The read locks the bank until UpdateBank, so the totals below are added to figures no other
  // workstation can change in between.
  BankRecord bank{};
  if (PostingResult read = run.ReadBank(statement.bankId, &bank); !read.ok()) return read;
  // With a balance of 500.00, charges of 5.00 and 2.50 and interest of 1.25, the balance becomes
  // 500.00 - 7.50 + 1.25 = 493.75.
  if (statement.updateChargesAndInterest) {
    bank.balance = AddCents(bank.balance, -AddCents(serviceCharges, miscCharges));
    bank.balance = AddCents(bank.balance, interest);
  }
  // This must follow the charges and interest: a forced balance replaces the result of that
  // arithmetic instead of being moved by it.
  if (statement.forced) bank.balance = RoundToCent(statement.adjustedBalance);
  bank.serviceChargesThisYear = AddCents(bank.serviceChargesThisYear, serviceCharges);
  bank.miscChargesThisYear = AddCents(bank.miscChargesThisYear, miscCharges);
  bank.interestThisYear = AddCents(bank.interestThisYear, interest);
  bank.statementDate = statement.date;
  bank.statementBalance = RoundToCent(statement.balance);
  bank.statementServiceCharges = serviceCharges;
  bank.statementMiscCharges = miscCharges;
  bank.statementInterest = interest;
  if (PostingResult updated = run.UpdateBank(bank); !updated.ok()) return updated;
  if (!statement.updateChargesAndInterest) return PostingResult::Ok();

  const std::string description = texts.statement + " " + FormatDay(statement.date);
  // The array order is the order of writing. The payees are references into texts, which outlives
  // the loop.
  const struct {
    Amount amount;
    int16_t itemType;
    const std::string& payee;
  } items[] = {{serviceCharges, kItemWithdrawal, texts.serviceCharge},
               {miscCharges, kItemWithdrawal, texts.miscellaneousCharge},
               {interest, kItemDeposit, texts.interestEarned}};
  for (const auto& planned : items) {
    if (AmountIsZero(planned.amount)) continue;
    HistoryRecord item{};
    item.itemDate = statement.date;
    item.bankId = statement.bankId;
    item.itemType = planned.itemType;
    SetField(item.payeeName, planned.payee);
    item.enteredDate = statement.today;
    item.amount = planned.amount;
    SetField(item.description, description);
    SetField(item.splits[0].splitCategory, texts.noCategory);
    item.splits[0].splitAmount = planned.amount;
    // Being cleared, these items are refused by ReverseItem and CorrectItem until MarkItemCleared
    // takes the mark off.
    item.cleared = 1;
    item.changeCount = 1;
    if (PostingResult wrote = run.WriteHistory(item); !wrote.ok()) return wrote;
    // Copied after the write, so the caller's copy carries the sequence WriteHistory settled on.
    if (written) written->push_back(item);
  }
  return PostingResult::Ok();
}

}  // namespace

PostingResult ReconcileStatement(const Statement& statement, const PostingTexts& texts,
                                 std::vector<HistoryRecord>* written) {
  PostingRun run(text::kAccountNotReconciled);
  if (PostingResult begun = run.Begin(); !begun.ok()) return begun;
  // The steps fill a local list, and *written is replaced only once Finish has committed. After a
  // refusal or failure the caller's vector is as it was.
  std::vector<HistoryRecord> items;
  PostingResult result = run.Finish(ReconcileSteps(run, statement, texts, &items));
  if (result.ok() && written) *written = items;
  return result;
}

}  // namespace vor::postings
