// The one table of the runtime's functions this library redirects: which system function, where its slot is
// found, in which order slots are written, and the replacement. The hook code takes names, real addresses,
// slots and replacements from here and nowhere else.
//
// Row order is slot order. The first rows are the runtime's five file functions, which it keeps in a slot
// table of its own at the start of its data, in the order the library's contract gives
// (kRuntimeFileSlotOrder in packvfs/packvfs.h; redirected_functions.cpp checks these rows against it, and our
// runtimes check their table against it): their slots are found by scanning the data for the real addresses,
// which are KERNEL32's own. The other rows are found in the
// runtime's import table by DLL and function name, and only where the runtime imports them; their real
// functions are whatever their slots held before.
#pragma once

#include "packvfs/dll/replacements.h"
#include "packvfs/dll/reported_replacements.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <windows.h>

namespace packvfs {

enum class SlotSearch { DataScan, ImportTable };

struct RedirectedFunction {
    std::string_view dll;
    std::string_view name;
    SlotSearch search;
    std::size_t patchStep; // slots are written in this order at load and put back in it at unload
    std::uint32_t (*replacement)();
    std::uint32_t (*reporting)(); // the replacement's recording version, installed while a load report is on
};

template <auto Function>
std::uint32_t AddressOf() {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(Function));
}

// A row whose replacement has exactly the system function's type.
template <typename SystemFunction, auto Replacement>
consteval RedirectedFunction Redirect(std::string_view dll, std::string_view name, SlotSearch search,
                                      std::size_t patchStep) {
    static_assert(std::is_same_v<SystemFunction, decltype(Replacement)>,
                  "a replacement has the signature of the function it replaces");
    static_assert(
        std::is_same_v<SystemFunction, std::remove_const_t<decltype(kReportingVersion<Replacement>)>>,
        "a recording version has the signature of the function it replaces");
    return {
        dll, name, search, patchStep, &AddressOf<Replacement>, &AddressOf<kReportingVersion<Replacement>>};
}

inline constexpr std::array kRedirectedFunctions = {
    Redirect<decltype(&::CreateFileA), &VfsCreateFileA>("KERNEL32.dll", "CreateFileA", SlotSearch::DataScan,
                                                        0),
    Redirect<decltype(&::GetFileType), &VfsGetFileType>("KERNEL32.dll", "GetFileType", SlotSearch::DataScan,
                                                        4),
    Redirect<decltype(&::CloseHandle), &VfsCloseHandle>("KERNEL32.dll", "CloseHandle", SlotSearch::DataScan,
                                                        3),
    Redirect<decltype(&::ReadFile), &VfsReadFile>("KERNEL32.dll", "ReadFile", SlotSearch::DataScan, 2),
    Redirect<decltype(&::SetFilePointer), &VfsSetFilePointer>("KERNEL32.dll", "SetFilePointer",
                                                              SlotSearch::DataScan, 1),
    Redirect<decltype(&::GetFileAttributesA), &VfsGetFileAttributesA>("KERNEL32.dll", "GetFileAttributesA",
                                                                      SlotSearch::ImportTable, 5),
    Redirect<decltype(&::FindFirstFileA), &VfsFindFirstFileA>("KERNEL32.dll", "FindFirstFileA",
                                                              SlotSearch::ImportTable, 6),
    Redirect<decltype(&::FindNextFileA), &VfsFindNextFileA>("KERNEL32.dll", "FindNextFileA",
                                                            SlotSearch::ImportTable, 7),
    Redirect<decltype(&::FindClose), &VfsFindClose>("KERNEL32.dll", "FindClose", SlotSearch::ImportTable, 8),
    Redirect<decltype(&::CopyFileA), &VfsCopyFileA>("KERNEL32.dll", "CopyFileA", SlotSearch::ImportTable, 9),
    Redirect<decltype(&::AddFontResourceA), &VfsAddFontResourceA>("GDI32.dll", "AddFontResourceA",
                                                                  SlotSearch::ImportTable, 10),
    Redirect<decltype(&::RemoveFontResourceA), &VfsRemoveFontResourceA>("GDI32.dll", "RemoveFontResourceA",
                                                                        SlotSearch::ImportTable, 11),
    // Only to refuse writes to packed files: nothing is written into a pack.
    Redirect<decltype(&::WriteFile), &VfsWriteFile>("KERNEL32.dll", "WriteFile", SlotSearch::ImportTable, 13),
    // The DirectX file library's file object, through which the runtime loads .x meshes
    // (xfile_from_memory.h).
    Redirect<decltype(&::DirectXFileCreate), &VfsDirectXFileCreate>("d3dxof.dll", "DirectXFileCreate",
                                                                    SlotSearch::ImportTable, 12),
};

inline constexpr std::size_t kRedirectedCount = kRedirectedFunctions.size();

// A row's slot position, by the system function's name.
consteval std::size_t SlotOf(std::string_view name) {
    for (std::size_t i = 0; i < kRedirectedCount; ++i) {
        if (kRedirectedFunctions[i].name == name) {
            return i;
        }
    }
    throw "not a redirected function";
}

// The rows found by the data scan, all before the others.
consteval std::size_t CountScanned() {
    std::size_t count = 0;
    while (count < kRedirectedCount && kRedirectedFunctions[count].search == SlotSearch::DataScan) {
        ++count;
    }
    for (std::size_t i = count; i < kRedirectedCount; ++i) {
        if (kRedirectedFunctions[i].search == SlotSearch::DataScan) {
            throw "the scanned rows come first";
        }
    }
    return count;
}
inline constexpr std::size_t kScannedCount = CountScanned();

// Rows in the order their slots are written.
consteval std::array<std::size_t, kRedirectedCount> PatchOrder() {
    std::array<std::size_t, kRedirectedCount> order{};
    std::array<bool, kRedirectedCount> taken{};
    for (std::size_t i = 0; i < kRedirectedCount; ++i) {
        const std::size_t step = kRedirectedFunctions[i].patchStep;
        if (step >= kRedirectedCount || taken[step]) {
            throw "patch steps are 0 .. count - 1, each once";
        }
        taken[step] = true;
        order[step] = i;
    }
    return order;
}
inline constexpr std::array<std::size_t, kRedirectedCount> kPatchOrder = PatchOrder();

} // namespace packvfs
