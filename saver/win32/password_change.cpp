/*
 * Calls the password provider's change-password function with the owner window taken from the
 * command line; the loaded library is freed when the call returns or throws.
 */
#include "saver/win32/password_change.h"

#include "saver/core/startup.h"

#include <windows.h>

namespace saver::win32 {

namespace {
using PwdChangePassword = DWORD(WINAPI*)(LPCSTR provider, HWND owner, DWORD reserved1, LPVOID reserved2);

// Frees the module when the function leaves, including when TextToInt throws.
struct Library {
    HMODULE handle;
    ~Library() { FreeLibrary(handle); }
};
} // namespace

void PasswordChange(const std::vector<std::string>& arguments, const char* library) {
    HMODULE handle = LoadLibraryA(library);
    // Module handles of 32 or less are the old failure codes.
    if (reinterpret_cast<UINT_PTR>(handle) <= 32) {
        return;
    }
    Library loaded{handle};
    auto change = reinterpret_cast<PwdChangePassword>(
        reinterpret_cast<void*>(GetProcAddress(handle, "PwdChangePasswordA")));
    if (change == nullptr) {
        return;
    }
    // A missing second argument is passed as empty text.
    const std::int32_t owner = TextToInt(arguments.size() > 1 ? arguments[1] : std::string());
    // The 32-bit owner is sign-extended through INT_PTR into the handle.
    change("SCRSAVE", reinterpret_cast<HWND>(static_cast<INT_PTR>(owner)), 0, nullptr);
}

} // namespace saver::win32
