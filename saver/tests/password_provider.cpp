// A password provider of the tests' own: its "PwdChangePasswordA" writes the arguments it was called with
// into the environment variable FROSTVALE_PASSWORD_PROVIDER_CALL of the calling process, where the test reads
// them after the saver has freed the library again.
#include <windows.h>

#include <string>

extern "C" __declspec(dllexport) DWORD WINAPI
    PwdChangePasswordA(LPCSTR provider, HWND owner, DWORD reserved1, LPVOID reserved2) {
    const std::string call = std::string(provider != nullptr ? provider : "(null)") + " " +
                             std::to_string(reinterpret_cast<INT_PTR>(owner)) + " " +
                             std::to_string(reserved1) + " " +
                             std::to_string(reinterpret_cast<UINT_PTR>(reserved2));
    SetEnvironmentVariableA("FROSTVALE_PASSWORD_PROVIDER_CALL", call.c_str());
    return 0;
}
