#include "packvfs/vfs/import_table.h"
#include "packvfs/vfs/slot_scan.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace packvfs {
namespace {

constexpr std::uint32_t kBase = 0x10000000;
constexpr std::uint32_t kBaseOfData = 0x3000;
// Indices into the real addresses, in the runtime's slot order.
enum : std::size_t {
    KernelCreateFileA,
    KernelGetFileType,
    KernelCloseHandle,
    KernelReadFile,
    KernelSetFilePointer
};
constexpr std::size_t FileFunctionCount = 5;
constexpr std::array<std::uint32_t, FileFunctionCount> kReal = {0x7B001111, 0x7B002222, 0x7B003333,
                                                                0x7B004444, 0x7B005555};

// A module image at kBase with PE headers pointing BaseOfData at kBaseOfData; reads outside it fail.
class FakeImage : public ModuleMemory {
  public:
    FakeImage() : bytes_(0x104000 + 0x800, 0) {
        Put(0x3C, 0x80);
        Put(0x80 + 0x30, kBaseOfData);
    }
    void Put(std::uint32_t offset, std::uint32_t value) { std::memcpy(&bytes_[offset], &value, 4); }
    void PutText(std::uint32_t offset, const std::string& text) {
        std::memcpy(&bytes_[offset], text.c_str(), text.size() + 1);
    }
    bool ReadU32(std::uint32_t address, std::uint32_t& value) const override {
        if (address < kBase || address - kBase + 4 > bytes_.size()) {
            return false;
        }
        std::memcpy(&value, &bytes_[address - kBase], 4);
        return true;
    }
    void Shrink(std::size_t size) { bytes_.resize(size); }

  private:
    std::vector<std::uint8_t> bytes_;
};

TEST(SlotScan, FindsUnalignedSlotsInTheDataWindow) {
    FakeImage image;
    const std::uint32_t offsets[] = {0x0, 0x101, 0x203, 0x306, 0x500}; // 0x500 is the last position scanned
    for (std::size_t f = 0; f < FileFunctionCount; ++f) {
        image.Put(kBaseOfData + offsets[f], kReal[f]);
    }
    const SlotAddresses slots = FindImportSlots(image, kBase, kReal);
    for (std::size_t f = 0; f < FileFunctionCount; ++f) {
        EXPECT_EQ(slots[f], kBase + kBaseOfData + offsets[f]) << f;
    }
}

TEST(SlotScan, MissingSlotsAreSoughtInTheNextWindows) {
    FakeImage image;
    image.Put(kBaseOfData + 0x10, kReal[KernelCreateFileA]);
    image.Put(kBaseOfData + 0x501, kReal[KernelReadFile]); // just past the first window
    image.Put(0x100000 + 0x20, kReal[KernelReadFile]);     // second window
    image.Put(0x100000 + 0x40, kReal[KernelCreateFileA]);  // a later match replaces the earlier one
    image.Put(0x103000 + 0x33, kReal[KernelGetFileType]);  // third window
    image.Put(0x103000 + 0x501, kReal[KernelCloseHandle]); // past the third window: never found
    const SlotAddresses slots = FindImportSlots(image, kBase, kReal);
    EXPECT_EQ(slots[KernelCreateFileA], kBase + 0x100040);
    EXPECT_EQ(slots[KernelReadFile], kBase + 0x100020);
    EXPECT_EQ(slots[KernelGetFileType], kBase + 0x103033);
    EXPECT_EQ(slots[KernelCloseHandle], 0u);
    EXPECT_EQ(slots[KernelSetFilePointer], 0u);
}

TEST(SlotScan, LaterWindowsAreNotScannedOnceAllAreFound) {
    FakeImage image;
    for (std::size_t f = 0; f < FileFunctionCount; ++f) {
        image.Put(kBaseOfData + 8 * f, kReal[f]);
    }
    image.Put(0x100000, kReal[KernelCreateFileA]);
    EXPECT_EQ(FindImportSlots(image, kBase, kReal)[KernelCreateFileA], kBase + kBaseOfData);
}

TEST(SlotScan, UnreadableWindowsAreSkipped) {
    FakeImage image;
    image.Put(kBaseOfData + 4, kReal[KernelSetFilePointer]);
    image.Shrink(0x100010); // the second window is cut short, the third is missing altogether
    const SlotAddresses slots = FindImportSlots(image, kBase, kReal);
    EXPECT_EQ(slots[KernelSetFilePointer], kBase + kBaseOfData + 4);
    EXPECT_EQ(slots[KernelCreateFileA], 0u);
}

// An import directory at RVA 0x2000: USER32 (MessageBoxA), then kernel32 with FindClose by ordinal first and
// by name after two others, then a DLL without a name table.
struct ImportImage : FakeImage {
    static constexpr std::uint32_t kKernelSlots = 0x2500;
    ImportImage() {
        Put(0x80 + 0x80, 0x2000);
        Descriptor(0, 0x2100, "USER32.dll", 0x2200, {"MessageBoxA"});
        Descriptor(1, 0x2400, "kernel32.DLL", kKernelSlots, {"", "CopyFileA", "FindFirstFileA", "FindClose"});
        Put(0x2000 + 2 * 20 + 12, 0x2900); // a third DLL: a name and slots, but no name table
        PutText(0x2900, "GDI32.dll");
        Put(0x2000 + 2 * 20 + 16, 0x2A00);
    }
    // Empty names stand for imports by ordinal.
    void Descriptor(std::uint32_t index, std::uint32_t nameTable, const std::string& dll, std::uint32_t slots,
                    const std::vector<std::string>& functions) {
        const std::uint32_t at = 0x2000 + index * 20;
        Put(at, nameTable);
        Put(at + 12, nameTable + 0x180);
        PutText(nameTable + 0x180, dll);
        Put(at + 16, slots);
        std::uint32_t text = 0x3000 + index * 0x200;
        for (std::size_t i = 0; i < functions.size(); ++i) {
            if (functions[i].empty()) {
                Put(nameTable + 4 * static_cast<std::uint32_t>(i), 0x80000007);
                continue;
            }
            Put(nameTable + 4 * static_cast<std::uint32_t>(i), text);
            PutText(text + 2, functions[i]); // after the 2-byte hint
            text += 0x40;
        }
    }
};

TEST(ImportTable, FindsASlotByItsDllAndFunctionName) {
    const ImportImage image;
    const struct {
        const char* dll;
        const char* function;
        std::uint32_t slot;
    } cases[] = {
        {"KERNEL32.dll", "FindClose", kBase + ImportImage::kKernelSlots + 12},
        {"kernel32.dll", "CopyFileA", kBase + ImportImage::kKernelSlots + 4},
        {"USER32.DLL", "MessageBoxA", kBase + 0x2200},
        {"KERNEL32.dll", "FindClos", 0},        // names match whole
        {"KERNEL32.dll", "findclose", 0},       // and with their case
        {"USER32.dll", "FindClose", 0},         // from the DLL asked for only
        {"KERNEL32", "FindClose", 0},           // the DLL's name as the module spells it
        {"GDI32.dll", "AddFontResourceA", 0},   // no name table to read
        {"d3dxof.dll", "DirectXFileCreate", 0}, // not imported
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dll) + "!" + c.function);
        EXPECT_EQ(FindImportSlot(image, kBase, c.dll, c.function), c.slot);
    }
}

TEST(ImportTable, DamagedOrMissingDirectoriesFindNothing) {
    ImportImage image;
    image.Put(0x80 + 0x80, 0x7FFFFF00); // the directory lies outside the image
    EXPECT_EQ(FindImportSlot(image, kBase, "KERNEL32.dll", "FindClose"), 0u);
    image.Put(0x80 + 0x80, 0); // no imports at all
    EXPECT_EQ(FindImportSlot(image, kBase, "KERNEL32.dll", "FindClose"), 0u);
    image.Put(0x80 + 0x80, 0x2000);
    image.Put(0x2000 + 20, 0x1047FE); // kernel32's name table lies across the image's end
    EXPECT_EQ(FindImportSlot(image, kBase, "KERNEL32.dll", "FindClose"), 0u);
}

} // namespace
} // namespace packvfs
