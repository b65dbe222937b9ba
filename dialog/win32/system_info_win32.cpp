/*
 * Measures the machine for the About page. Video memory comes from a DirectDrawSession: it loads
 * ddraw.dll at run time, reaches the IDirectDraw4 interface and reads the driver's capability
 * record, and it lives for one call only, releasing everything in its destructor. The processor
 * clock is the number of time-stamp ticks over half a second at raised priority. Memory, the time
 * text and the date come straight from system calls. Video memory and the memory status give an
 * empty result when their calls fail.
 */
#include "dialog/win32/system_info_win32.h"

#include <ddraw.h>
#include <x86intrin.h>

namespace dialog::win32 {

namespace {

// DirectDraw objects held only while the video memory is read; released in reverse order.
class DirectDrawSession {
  public:
    explicit DirectDrawSession(HWND window) {
        // Because the library is loaded here and not linked, its absence only makes
        // VideoMemoryBytes empty. Each failing step returns early with the remaining members null,
        // and the destructor frees only what was obtained.
        library_ = LoadLibraryA("ddraw.dll");
        if (library_ == nullptr) {
            return;
        }
        using CreateFn = HRESULT(WINAPI*)(GUID*, LPDIRECTDRAW*, IUnknown*);
        auto create =
            reinterpret_cast<CreateFn>(reinterpret_cast<void*>(GetProcAddress(library_, "DirectDrawCreate")));
        IDirectDraw* first = nullptr;
        if (create == nullptr || FAILED(create(nullptr, &first, nullptr)) || first == nullptr) {
            return;
        }
        void* fourth = nullptr;
        // QueryInterface adds its own reference, so the first interface is released in every case
        // and draw_ alone holds the object.
        if (FAILED(first->QueryInterface(IID_IDirectDraw4, &fourth))) {
            fourth = nullptr;
        }
        first->Release();
        draw_ = static_cast<IDirectDraw4*>(fourth);
        if (draw_ == nullptr) {
            return;
        }
        // DirectDraw needs a cooperative level before it will create a primary surface.
        draw_->SetCooperativeLevel(window, DDSCL_NORMAL);
        DDSURFACEDESC2 description{};
        // The interface checks dwSize. The assertions keep a header whose records differ in size
        // from building.
        static_assert(sizeof description == 124, "the surface description the interface expects");
        description.dwSize = sizeof description;
        description.dwFlags = DDSD_CAPS;
        description.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
        // A failed surface leaves surface_ null; the capability query does not depend on it.
        if (FAILED(draw_->CreateSurface(&description, &surface_, nullptr))) {
            surface_ = nullptr;
        }
    }
    // The surface is released first, then the interface, then the library that holds their code.
    ~DirectDrawSession() {
        if (surface_ != nullptr) {
            surface_->Release();
        }
        if (draw_ != nullptr) {
            draw_->Release();
        }
        if (library_ != nullptr) {
            FreeLibrary(library_);
        }
    }
    DirectDrawSession(const DirectDrawSession&) = delete;
    DirectDrawSession& operator=(const DirectDrawSession&) = delete;

    std::optional<std::uint32_t> VideoMemoryBytes() {
        if (draw_ == nullptr) {
            return std::nullopt;
        }
        DDCAPS driver{};
        DDCAPS emulation{};
        static_assert(sizeof driver == 380, "the capability record the interface expects");
        driver.dwSize = sizeof driver;
        emulation.dwSize = sizeof emulation;
        // Both records must be passed, but only the driver's total is used; a 256 MB card, for
        // example, gives 268435456.
        if (FAILED(draw_->GetCaps(&driver, &emulation))) {
            return std::nullopt;
        }
        return static_cast<std::uint32_t>(driver.dwVidMemTotal);
    }

  private:
    HMODULE library_ = nullptr;
    IDirectDraw4* draw_ = nullptr;
    IDirectDrawSurface4* surface_ = nullptr;
};

} // namespace

std::optional<std::uint32_t> Win32SystemInfo::VideoMemoryBytes() {
    // Each call makes a fresh session, released when the function returns.
    DirectDrawSession session(owner_);
    return session.VideoMemoryBytes();
}

double Win32SystemInfo::CpuMHz() {
    HANDLE process = GetCurrentProcess();
    HANDLE thread = GetCurrentThread();
    // Both settings are saved so they can be put back once the count ends.
    const DWORD oldClass = GetPriorityClass(process);
    const int oldPriority = GetThreadPriority(thread);
    // Raised priority keeps other programs from disturbing the half-second count.
    SetPriorityClass(process, REALTIME_PRIORITY_CLASS);
    SetThreadPriority(thread, THREAD_PRIORITY_TIME_CRITICAL);
    // This one-millisecond sleep comes before t0, outside the counted interval.
    Sleep(1);
    const unsigned long long t0 = __rdtsc();
    Sleep(500);
    const unsigned long long t1 = __rdtsc();
    // Restored in the reverse order of raising.
    SetThreadPriority(thread, oldPriority);
    SetPriorityClass(process, oldClass);
    // Ticks per half second divided by 500,000 gives ticks per microsecond, that is MHz;
    // 1,200,000,000 ticks in 500 ms gives 2400.0.
    return static_cast<double>(t1 - t0) / 500000.0;
}

MemoryStatus Win32SystemInfo::Memory() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) {
        // A failed call gives a value-initialized MemoryStatus.
        return {};
    }
    return {static_cast<std::uint32_t>(status.dwMemoryLoad), status.ullTotalPhys, status.ullAvailPhys};
}

std::string Win32SystemInfo::LongTimeText() {
    char text[80] = "";
    // A null time means the current local time, and a null format means the user's default. The
    // buffer starts empty.
    GetTimeFormatA(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, text, sizeof text);
    return text;
}

CalendarDate Win32SystemInfo::Today() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // Year, month (1 to 12) and day, as SYSTEMTIME gives them.
    return {now.wYear, now.wMonth, now.wDay};
}

} // namespace dialog::win32
