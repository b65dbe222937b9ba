/*
 * Opens DirectInput's keyboard in steps, stopping at the first failure, and sets read_ only once
 * every step has worked, so Down falls back to virtual keys whenever read_ is empty. Down polls
 * the device by scan code, and a failed read falls back the same way. The destructor releases
 * whatever the constructor obtained: keyboard, then interface, then library.
 */
#include "packvfs/dll/answer_keys.h"

namespace packvfs {

namespace {

using DirectInput8CreateFn = HRESULT(WINAPI*)(HINSTANCE, DWORD, REFIID, LPVOID*, LPUNKNOWN);

} // namespace

AnswerKeys::AnswerKeys(HWND window) {
    library_ = LoadLibraryA("dinput8.dll");
    if (!library_) {
        return;
    }
    const auto create = reinterpret_cast<DirectInput8CreateFn>(
        reinterpret_cast<void*>(GetProcAddress(library_, "DirectInput8Create")));
    if (!create || FAILED(create(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                 reinterpret_cast<void**>(&input_), nullptr))) {
        input_ = nullptr;
        return;
    }
    if (FAILED(input_->CreateDevice(GUID_SysKeyboard, &keyboard_, nullptr))) {
        keyboard_ = nullptr;
        return;
    }
    if (FAILED(keyboard_->SetDataFormat(&c_dfDIKeyboard)) ||
        FAILED(keyboard_->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND))) {
        // The device is released here because keyboard_ is nulled next, so the destructor will not
        // release it.
        keyboard_->Release();
        keyboard_ = nullptr;
        return;
    }
    keyboard_->Acquire();
    read_ = [this](BYTE(&keys)[256]) { return ReadKeyboard(keys); };
}

AnswerKeys::~AnswerKeys() {
    if (keyboard_) {
        keyboard_->Unacquire();
        keyboard_->Release();
    }
    if (input_) {
        input_->Release();
    }
    if (library_) {
        FreeLibrary(library_);
    }
}

// A lost or unacquired device is acquired again and read once more. Any other failure returns
// false.
bool AnswerKeys::ReadKeyboard(BYTE (&keys)[256]) {
    HRESULT result = keyboard_->GetDeviceState(sizeof keys, keys);
    if (result == DIERR_INPUTLOST || result == DIERR_NOTACQUIRED) {
        keyboard_->Acquire();
        result = keyboard_->GetDeviceState(sizeof keys, keys);
    }
    return SUCCEEDED(result);
}

bool AnswerKeys::Down() {
    BYTE keys[256] = {};
    if (read_ && read_(keys)) {
        // Each key byte has its high bit set while the key is down.
        return (keys[kScanCodeEnter] & 0x80) != 0 || (keys[kScanCodeEscape] & 0x80) != 0;
    }
    // No DirectInput keyboard, or its read failed (a device that keeps failing would otherwise hold the wait
    // for ever): the virtual keys are the best left, and they cannot tell the keypad's Enter apart.
    return (GetAsyncKeyState(VK_RETURN) & 0x8000) != 0 || (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
}

} // namespace packvfs
