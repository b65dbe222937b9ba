/*
 * Gives the Windows tests what the preview should look like and what the screen shows.
 * ExpectedPreviews decodes each preview from the built saver file, opened as data only, through
 * win32::LoadPreviewPicture. ShownPicture then compares a GrabScreen capture against that list.
 */
#include "saver/core/preview_picture.h"
#include "saver/tests/preview_pictures.h"

#include "saver/win32/preview_mode.h"
#include "tests/support/capture/pixels.h"
#include "tests/support/win32/test_folders.h"

#include <stdexcept>

namespace saver::testing {

using test_support::ProgramFolder;

std::vector<pictures::Picture> ExpectedPreviews() {
    std::vector<pictures::Picture> pictures;
    HMODULE module =
        LoadLibraryExA((ProgramFolder() + "frostvale3d.scr").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    // Without the module the list is empty, so ShownPicture returns -1 for any capture.
    if (module == nullptr) {
        return pictures;
    }
    // The program's own loading path, pure blue painted white included.
    for (int n = 0; n < kPreviewPictureCount; ++n) {
        // A picture that fails to load is skipped, which shifts the indices of the later ones down
        // by one.
        try {
            pictures.push_back(win32::LoadPreviewPicture(n, module));
        } catch (const std::runtime_error&) {
        }
    }
    FreeLibrary(module);
    return pictures;
}

std::vector<std::uint32_t> GrabScreen(const RECT& area) {
    return test_support::ScreenPixels(area).rgb;
}

int ShownPicture(const std::vector<std::uint32_t>& pixels, const std::vector<pictures::Picture>& pictures) {
    for (std::size_t n = 0; n < pictures.size(); ++n) {
        if (pictures[n].pixels == pixels) {
            return static_cast<int>(n);
        }
    }
    return -1;
}

} // namespace saver::testing
