// The three company windows' registration with the main frame, and what they share: the record
// window settings of the company file and the activity rule of a delete.
#ifndef ORVANA_MASTERS_COMPANY_WINDOWS_H
#define ORVANA_MASTERS_COMPANY_WINDOWS_H

#include <QString>

#include "masters/record_window.h"
#include "shell/main_frame.h"
#include "voriobt.h"

// Puts the factories of Company Information (300), Company Special Options (400) and Company
// Statistics (500) into catalog.views, replacing any entry of those numbers.
void RegisterCompanyWindows(WindowCatalog& catalog);

// The record window settings of a company window: the company file, update right 1, the company
// messages, the company menu words, the template's title. templateNumber is 300, 400 or 500; the
// information window accepts typed names and has OK, special options has OK on a pick list,
// statistics has neither.
RecordWindowSettings CompanyWindowSettings(int templateNumber);

// A company may not be deleted while it has unpaid or disputed bills or payments this month or
// this year (the totals compared to the cent).
bool CompanyHasActivity(const CompanyRecord& company);

#endif  // ORVANA_MASTERS_COMPANY_WINDOWS_H
