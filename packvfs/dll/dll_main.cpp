// Load and unload of packvfs.dll: the file hooks are installed at load and removed at unload; nothing else
// happens here.
#include "packvfs/dll/dll_state.h"
#include "packvfs/dll/file_hooks.h"
#include "packvfs/dll/load_report_switch.h"

#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        packvfs::Dll().module = module;
        DisableThreadLibraryCalls(module);
        packvfs::StartLoadReport(); // before the slots are written: it decides which replacements they get
        try {
            packvfs::InstallFileHooks();
        } catch (...) {
            return FALSE;
        }
        break;
    case DLL_PROCESS_DETACH:
        packvfs::RemoveFileHooks();
        packvfs::EndLoadReport();
        break;
    default:
        break;
    }
    return TRUE;
}
