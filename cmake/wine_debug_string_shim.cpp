// Linked into every Windows test program. GoogleTest hands each failure to OutputDebugStringA, which raises
// a debugger exception; under Wine on QEMU's i386 emulator that exception crashes the process (sometimes
// with exit code 0), so a failing check would hide every later result. The test programs therefore bind
// OutputDebugStringA's import slot to a function that does nothing. Only test programs link this file.
#include <windows.h>

namespace {
void WINAPI Quiet_Debug_String(LPCSTR) {}
} // namespace

extern "C" {
// The symbol the linker would otherwise take from kernel32's import library.
void* frostvale_debug_string_slot asm("__imp__OutputDebugStringA@4") =
    reinterpret_cast<void*>(&Quiet_Debug_String);
}
