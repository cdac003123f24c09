// The category windows and the summarization dialog, as the main frame's catalog offers them.
#ifndef ORVANA_MASTERS_CATEGORY_WINDOWS_H
#define ORVANA_MASTERS_CATEGORY_WINDOWS_H

#include "shell/main_frame.h"

// Puts Category Information (100) and Category Statistics (200) into catalog.views and the modal
// Summarize Categories dialog (4500) into catalog.dialogs. Entries already present are replaced.
void RegisterCategoryWindows(WindowCatalog& catalog);

#endif  // ORVANA_MASTERS_CATEGORY_WINDOWS_H
