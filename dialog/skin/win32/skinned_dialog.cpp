/*
 * Builds the settings form, dresses it with a DialogSkin, shows it and runs the message loop,
 * giving up with exit code 1 when the skin cannot be built.
 */
#include "dialog/skin/win32/skinned_dialog.h"

#include "dialog/skin/win32/dialog_skin.h"
#include "dialog/win32/dialog_entry.h"

#include <exception>
#include <memory>

namespace dialog::skin::win32 {

int RunSkinnedDialog(dialog::win32::FormSetup setup) {
    std::unique_ptr<DialogSkin> skin;
    // The hook captures skin by reference, so it sees the skin made below; while skin is null the
    // form ends its opening at once instead of growing.
    setup.hooks.firstShow = [&skin](dialog::win32::AdjustmentForm& form) {
        if (skin) {
            skin->StartOpening();
        } else {
            form.OpeningFinish();
        }
    };
    dialog::win32::AdjustmentForm form(std::move(setup));
    try {
        skin = std::make_unique<DialogSkin>(form);
        skin->Create();
    } catch (const std::exception& error) {
        // A damaged resource: say so and end the program rather than show a half-built window.
        MessageBoxA(nullptr, error.what(), dialog::win32::kApplicationTitle, MB_OK | MB_ICONERROR);
        return 1;
    }
    form.Show();
    return dialog::win32::RunMessageLoop(form);
}

} // namespace dialog::skin::win32
