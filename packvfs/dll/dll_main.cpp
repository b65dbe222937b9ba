// Load and unload of packvfs.dll: the file hooks are installed at load and removed at unload; nothing else
// happens here.
#include "dll_module.h"
#include "file_hooks.h"

#include <windows.h>

namespace packvfs {

namespace {
HINSTANCE g_module = nullptr;
}

HINSTANCE DllModule() {
    return g_module;
}
void SetDllModule(HINSTANCE module) {
    g_module = module;
}

} // namespace packvfs

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        packvfs::SetDllModule(module);
        DisableThreadLibraryCalls(module);
        try {
            packvfs::InstallFileHooks();
        } catch (...) {
            return FALSE;
        }
        break;
    case DLL_PROCESS_DETACH:
        packvfs::RemoveFileHooks();
        break;
    default:
        break;
    }
    return TRUE;
}
