// The windows and modal dialogs the program offers, gathered into the main frame's catalog.
#pragma once

#include "shell/main_frame.h"

// Adds every window kind and modal dialog built so far to catalog, each under its template number.
// Subsystems add theirs here as they arrive; an entry already present is left as it is.
void RegisterWindows(WindowCatalog& catalog);
