#include "dialog_entry.h"

#include "adjustment_form.h"

namespace dialog::win32 {

Form_Setup Setup_For(const Dialog_Start& start) {
    Form_Setup setup;
    setup.Instance = start.Instance;
    setup.Store = start.Store;
    setup.Files = start.Files;
    setup.Paths = start.Paths;
    return setup;
}

int Run_Message_Loop(Adjustment_Form& form) {
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (!form.Pre_Translate(message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    return 0;
}

int Run_Adjustment_Dialog(const Dialog_Start& start) {
    Adjustment_Form form(Setup_For(start));
    form.Show();
    return Run_Message_Loop(form);
}

} // namespace dialog::win32
