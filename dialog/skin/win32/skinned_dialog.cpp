#include "skinned_dialog.h"

#include "dialog_skin.h"

#include <exception>
#include <memory>

namespace skin::win32 {

int Run_Skinned_Dialog(const dialog::win32::Dialog_Start& start) {
    dialog::win32::Form_Setup setup;
    setup.Instance = start.Instance;
    setup.Store = start.Store;
    setup.Files = start.Files;
    setup.Paths = start.Paths;
    std::unique_ptr<Dialog_Skin> skin;
    setup.Hooks.First_Show = [&skin](dialog::win32::Adjustment_Form& form) {
        if (skin)
            skin->Start_Opening();
        else
            form.Opening_Finish();
    };
    dialog::win32::Adjustment_Form form(std::move(setup));
    try {
        skin = std::make_unique<Dialog_Skin>(form);
        skin->Create();
    } catch (const std::exception& error) {
        // A damaged resource: say so and end the program rather than show a half-built window.
        MessageBoxA(nullptr, error.what(), dialog::win32::Application_Title, MB_OK | MB_ICONERROR);
        return 1;
    }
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

} // namespace skin::win32
