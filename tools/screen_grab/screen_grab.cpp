// Saves what the screen shows as a 24-bit BMP file: screenshots of the saver's modes under Wine's virtual
// display without extra X tools.  Usage: screen_grab.exe OUTPUT.bmp [left top width height]
#include "tests/support/capture/pixels.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 6) {
        std::fprintf(stderr, "usage: screen_grab OUTPUT.bmp [left top width height]\n");
        return 2;
    }
    int left = 0, top = 0;
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    if (argc == 6) {
        left = std::atoi(argv[2]);
        top = std::atoi(argv[3]);
        width = std::atoi(argv[4]);
        height = std::atoi(argv[5]);
    }
    if (width <= 0 || height <= 0) {
        std::fprintf(stderr, "screen_grab: empty area\n");
        return 2;
    }
    const int rc = test_support::ScreenPixels(left, top, width, height).SaveBmp(argv[1]) ? 0 : 1;
    if (rc != 0) {
        std::fprintf(stderr, "screen_grab: cannot write %s\n", argv[1]);
    }
    return rc;
}
