// Every money movement of the program, for the windows: one include for the posting families.
#ifndef ORVANA_POSTINGS_POSTINGS_H
#define ORVANA_POSTINGS_POSTINGS_H

#include "postings/amounts.h"           // amounts to the cent, available funds
#include "postings/bill_payment.h"      // the check run's payment, next occurrence, already paid
#include "postings/periods.h"           // the period arithmetic on the typed records
#include "postings/posting_result.h"    // what a posting did or what failed
#include "postings/posting_texts.h"     // the texts a posting names and writes
#include "postings/reconciliation.h"    // a reconciled statement
#include "postings/register_entries.h"  // manual entries, voids, deletions, corrections

#endif  // ORVANA_POSTINGS_POSTINGS_H
