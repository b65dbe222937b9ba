// Reports the resources of the running engine, for the soak script: finds the window of class
// "Blitz Runtime Class" and prints one line with its process's memory, handles and GDI/USER objects.
//   engine_soak_probe.exe      prints "private_bytes=N pagefile_bytes=N working_set=N handles=N gdi=N
//   user=N",
//                              or exits 1 when no engine runs
//   engine_soak_probe.exe key  presses a key in the engine's window, which ends it
#include <windows.h>

#include <psapi.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    HWND window = FindWindowA("Blitz Runtime Class", nullptr);
    DWORD pid = 0;
    if (!window || !GetWindowThreadProcessId(window, &pid)) {
        std::printf("engine not running\n");
        return 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "key") == 0) {
        return PostMessageA(window, WM_KEYDOWN, VK_SPACE, 0x00390001) ? 0 : 1;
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
    std::printf("private_bytes=%lu pagefile_bytes=%lu working_set=%lu handles=%lu gdi=%lu user=%lu\n",
                static_cast<unsigned long>(memory.PrivateUsage),
                static_cast<unsigned long>(memory.PagefileUsage),
                static_cast<unsigned long>(memory.WorkingSetSize), static_cast<unsigned long>(handles),
                static_cast<unsigned long>(GetGuiResources(process, GR_GDIOBJECTS)),
                static_cast<unsigned long>(GetGuiResources(process, GR_USEROBJECTS)));
    CloseHandle(process);
    return 0;
}
