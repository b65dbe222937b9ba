/*
 * Dispatches every message queued for this thread, and given a nonzero time keeps doing so until
 * that time has passed.
 */
#include "tests/support/win32/message_pump.h"

#include <windows.h>

namespace test_support {

void PumpMessages(unsigned long ms) {
    const DWORD start = GetTickCount();
    do {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (ms > 0) {
            // Sleeps up to 10 milliseconds but wakes early on new input.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    } while (GetTickCount() - start < ms);
}

} // namespace test_support
