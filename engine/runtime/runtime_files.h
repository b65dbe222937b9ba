// The exports of the engine's runtime module (runtime.dll), which the engine links against.
#pragma once

extern "C" {
__declspec(dllimport) int Runtime_ReadFile(const char* path, unsigned char** bytes, unsigned* size);
__declspec(dllimport) void Runtime_FreeFile(unsigned char* bytes);
__declspec(dllimport) int Runtime_FilesRedirected();
}
