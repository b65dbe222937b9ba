#include "skinned_dialog.h"

#include "dialog_skin.h"

#include <exception>
#include <memory>

namespace skin::win32 {

int Run_Skinned_Dialog(const dialog::win32::Dialog_Start& start) {
    dialog::win32::Form_Setup setup = dialog::win32::Setup_For(start);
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
    return dialog::win32::Run_Message_Loop(form);
}

} // namespace skin::win32
