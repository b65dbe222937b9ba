#include "dialog_entry.h"

#include "adjustment_form.h"

namespace dialog::win32 {

int Run_Adjustment_Dialog(const Dialog_Start& start) {
    Form_Setup setup;
    setup.Instance = start.Instance;
    setup.Store = start.Store;
    setup.Files = start.Files;
    setup.Paths = start.Paths;
    Adjustment_Form form(std::move(setup));
    form.Show();
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (!form.Pre_Translate(message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    return 0;
}

} // namespace dialog::win32
