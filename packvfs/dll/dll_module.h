// The DLL's own module handle (for its resources), set at load.
#pragma once

#include <windows.h>

namespace packvfs {

HINSTANCE DllModule();
void SetDllModule(HINSTANCE module);

} // namespace packvfs
