#include "saver/win32/configuration_mode.h"

#include "settings/win32/profile_store.h"
#include "saver/win32/resources.h"
#include "dialog/skin/win32/skinned_dialog.h"
#include "saver_resources/resource_ids.h"

#include <utility>

namespace saver::win32 {

namespace {
// installPath followed by the two file names from the program's string resources.
settings::SettingsFiles SettingsFilesFor(const StartupState& state) {
    return {state.installPath + LoadStringResource(IDS_CONTROLS_FILE),
            state.installPath + LoadStringResource(IDS_ADJUSTMENT_FILE)};
}
} // namespace

int ConfigurationMode(const StartupState& state) {
    // The settings window is the program's only visible window: it carries the taskbar button and title.
    settings::win32::Win32ProfileStore store;
    dialog::win32::FormSetup setup;
    setup.instance = GetModuleHandleA(nullptr);
    setup.store = &store;
    setup.files = SettingsFilesFor(state);
    setup.paths = {state.infoPath, LoadStringResource(IDS_HELP_FILE), state.homePageAddress,
                   state.supportPageAddress};
    return dialog::skin::win32::RunSkinnedDialog(std::move(setup));
}

} // namespace saver::win32
