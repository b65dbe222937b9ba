// Reports the resources of the running engine, for the soak script: finds the window of class
// "Blitz Runtime Class" and prints one line with its process's memory, handles and GDI/USER objects.
//   engine_soak_probe.exe      prints "private_bytes=N working_set=N handles=N gdi=N user=N", or exits 1
#include <windows.h>

#include <psapi.h>

#include <cstdio>

int main() {
    HWND window = FindWindowA("Blitz Runtime Class", nullptr);
    DWORD pid = 0;
    if (!window || !GetWindowThreadProcessId(window, &pid)) {
        std::printf("engine not running\n");
        return 1;
    }
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (!process) {
        std::printf("cannot open the engine's process\n");
        return 1;
    }
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory);
    DWORD handles = 0;
    GetProcessHandleCount(process, &handles);
    std::printf("private_bytes=%lu working_set=%lu handles=%lu gdi=%lu user=%lu\n",
                static_cast<unsigned long>(memory.PrivateUsage),
                static_cast<unsigned long>(memory.WorkingSetSize), static_cast<unsigned long>(handles),
                static_cast<unsigned long>(GetGuiResources(process, GR_GDIOBJECTS)),
                static_cast<unsigned long>(GetGuiResources(process, GR_USEROBJECTS)));
    CloseHandle(process);
    return 0;
}
