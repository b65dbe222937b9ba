// The error display's answer keys over a keyboard device of the test's: the device's scan codes decide while
// its reads succeed; whenever a read fails the virtual keys do, so that a device that keeps failing cannot
// hold the wait for ever.
#include "packvfs/dll/answer_keys.h"

#include <gtest/gtest.h>

namespace {

// Presses (or releases) a key through the system's input, as the keyboard sends it.
void VirtualKey(BYTE virtualKey, BYTE scanCode, bool down) {
    keybd_event(virtualKey, scanCode, down ? 0 : KEYEVENTF_KEYUP, 0);
}

TEST(AnswerKeys, FailingDeviceReadsFallBackToTheVirtualKeys) {
    packvfs::AnswerKeys keys([](BYTE(&)[256]) { return false; });
    EXPECT_FALSE(keys.Down());
    for (const auto& [virtualKey, scanCode] : {std::pair<BYTE, BYTE>{VK_RETURN, 28}, {VK_ESCAPE, 1}}) {
        VirtualKey(virtualKey, scanCode, true);
        EXPECT_TRUE(keys.Down()) << int{virtualKey};
        VirtualKey(virtualKey, scanCode, false);
        EXPECT_FALSE(keys.Down()) << int{virtualKey};
    }
}

TEST(AnswerKeys, AWorkingDeviceDecidesByScanCode) {
    int heldScanCode = 0;
    packvfs::AnswerKeys keys([&](BYTE(&state)[256]) {
        for (BYTE& key : state) {
            key = 0;
        }
        if (heldScanCode != 0) {
            state[heldScanCode] = 0x80;
        }
        return true;
    });
    for (const int scanCode : {packvfs::kScanCodeEnter, packvfs::kScanCodeEscape}) {
        heldScanCode = scanCode;
        EXPECT_TRUE(keys.Down()) << scanCode;
    }
    // The keypad's Enter (156) is not an answer, even though its virtual key is Enter's.
    heldScanCode = 156;
    VirtualKey(VK_RETURN, 28, true);
    EXPECT_FALSE(keys.Down());
    VirtualKey(VK_RETURN, 28, false);
}

} // namespace
