// Pictures painted straight onto the engine's main window, centred on its outer rectangle.
//
// The window is looked up once at load. Without one, nothing is ever drawn (never on the desktop) and the
// error display returns at once instead of waiting for Enter or Escape.
#pragma once

#include "packvfs/vfs/virtual_files.h"

#include <string>
#include <windows.h>

namespace packvfs {

inline constexpr char kHostWindowClass[] = "Blitz Runtime Class";

// Finds the top-level window of the engine's class and keeps it in the library's state.
void FindHostWindow();

// Copies picture (width x height) unchanged onto the host window, centred on its outer rectangle.
void BlitToHostWindow(HBITMAP picture, int width, int height);

// Writes message on a fresh copy of the error picture, shows it, beeps, waits for Enter or Escape, then asks
// the engine to close its window.
void ShowPackError(const std::string& message);

class HostErrorDisplay final : public ErrorDisplay {
  public:
    void ShowPackError(const std::string& message) override { packvfs::ShowPackError(message); }
};

} // namespace packvfs
