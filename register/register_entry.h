// Enter a Check (3300), Enter a Withdrawal (3400) and Enter a Deposit (3500): the manual register
// entries, run modally from the register and from the uncleared-items list.
#ifndef ORVANA_REGISTER_REGISTER_ENTRY_H
#define ORVANA_REGISTER_REGISTER_ENTRY_H

#include <QString>
#include <vector>

#include "register/history_key.h"
#include "voriobt.h"

class CVorDoc;
class QWidget;

namespace vor::reg {

enum class EntryKind { kCheck, kWithdrawal, kDeposit };

// Runs the entry dialog of kind for bank (the caller's buffer: it holds the account as stored
// after the last entry when the dialog closes). The dialog stays open for the next entry; the key
// of every item it writes goes into *newKeys in key order. Returns true when it closed with OK
// (twenty keys entered), false when it was cancelled; either way the keys of what was entered
// are in *newKeys.
bool RunRegisterEntry(CVorDoc& document, QWidget* parent, EntryKind kind, BankRecord& bank,
                      std::vector<HistoryKey>* newKeys);

// What the first entry is proposed with (a bank statement's line): the fields filled in, the
// user's to change. Empty texts and 0 leave the dialog's own proposal (today, the next check).
struct EntryProposal {
  Amount amount = 0;  // unsigned
  DayNumber date = 0;
  QString payee;  // the check's name, else the description
  QString description;
  int32_t checkNumber = 0;
};

// RunRegisterEntry with the first entry proposed.
bool RunProposedEntry(CVorDoc& document, QWidget* parent, EntryKind kind, BankRecord& bank,
                      const EntryProposal& proposal, std::vector<HistoryKey>* newKeys);

}  // namespace vor::reg

#endif  // ORVANA_REGISTER_REGISTER_ENTRY_H
