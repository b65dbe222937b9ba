// The two keys that answer the error display, Enter and Escape, read by their keyboard scan codes (28 and 1)
// from DirectInput's polled keyboard. The keypad's Enter shares the virtual-key code of Enter, so a look at
// virtual keys would take it too; as an extended key DirectInput reports it under 156 instead. Without the
// device, and whenever a read of it fails, the virtual keys answer.
#pragma once

#define DIRECTINPUT_VERSION 0x0800
#include <windows.h>

#include <dinput.h>

#include <functional>

namespace packvfs {

inline constexpr int kScanCodeEscape = 1;
inline constexpr int kScanCodeEnter = 28;

class AnswerKeys {
  public:
    // One read of a keyboard device: its 256 key bytes, indexed by scan code; false when the read failed.
    using DeviceRead = std::function<bool(BYTE (&keys)[256])>;

    // Opens a non-exclusive background keyboard device for window. DirectInput is loaded only here, so a
    // process that never sees an error display never loads it.
    explicit AnswerKeys(HWND window);
    // Over a device read of the caller's instead of DirectInput (tests).
    explicit AnswerKeys(DeviceRead read) : read_(std::move(read)) {}
    ~AnswerKeys();
    AnswerKeys(const AnswerKeys&) = delete;
    AnswerKeys& operator=(const AnswerKeys&) = delete;

    // True while Enter or Escape is held down.
    bool Down();

  private:
    bool ReadKeyboard(BYTE (&keys)[256]);

    DeviceRead read_; // empty without a keyboard device
    HMODULE library_ = nullptr;
    IDirectInput8A* input_ = nullptr;
    IDirectInputDevice8A* keyboard_ = nullptr;
};

} // namespace packvfs
