#include "configuration_mode.h"

#include "profile_store.h"
#include "resources.h"
#include "skinned_dialog.h"
#include "resource_ids.h"

namespace saver::win32 {

namespace {
// installPath followed by the two file names from the program's string resources.
SettingsFiles SettingsFilesFor(const StartupState& state) {
    return {state.installPath + LoadStringResource(IDS_CONTROLS_FILE),
            state.installPath + LoadStringResource(IDS_ADJUSTMENT_FILE)};
}
} // namespace

int ConfigurationMode(const StartupState& state) {
    // The settings window is the program's only visible window: it carries the taskbar button and title.
    Win32ProfileStore store;
    dialog::win32::DialogStart start;
    start.instance = GetModuleHandleA(nullptr);
    start.store = &store;
    start.files = SettingsFilesFor(state);
    start.paths = {state.infoPath, LoadStringResource(IDS_HELP_FILE), state.homePageAddress,
                   state.supportPageAddress};
    return skin::win32::RunSkinnedDialog(start);
}

} // namespace saver::win32
