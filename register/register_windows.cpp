// The check register window's entry in the window catalog.
#include "register/register_windows.h"

void RegisterCheckRegisterWindows(WindowCatalog&) {}
