// Load and unload of packvfs.dll: the file hooks are installed at load and removed at unload; nothing else
// happens here.
#include "packvfs/dll/dll_state.h"
#include "packvfs/dll/file_hooks.h"

#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        packvfs::Dll().module = module;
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
