/*
 * Runs the form's message loop. PreTranslate sees each message first; the rest are translated and
 * dispatched until WM_QUIT.
 */
#include "dialog/win32/dialog_entry.h"

#include "dialog/win32/adjustment_form.h"

namespace dialog::win32 {

int RunMessageLoop(AdjustmentForm& form) {
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (!form.PreTranslate(message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    return 0;
}

} // namespace dialog::win32
