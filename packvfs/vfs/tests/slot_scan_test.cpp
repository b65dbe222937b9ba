#include "packvfs/vfs/slot_scan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace packvfs {
namespace {

constexpr std::uint32_t kBase = 0x10000000;
constexpr std::uint32_t kBaseOfData = 0x3000;
constexpr std::array<std::uint32_t, FileFunctionCount> kReal = {0x7B001111, 0x7B002222, 0x7B003333,
                                                                0x7B004444, 0x7B005555};

// A module image at kBase with PE headers pointing BaseOfData at kBaseOfData; reads outside it fail.
class FakeImage final : public ModuleMemory {
  public:
    FakeImage() : bytes_(0x104000 + 0x800, 0) {
        Put(0x3C, 0x80);
        Put(0x80 + 0x30, kBaseOfData);
    }
    void Put(std::uint32_t offset, std::uint32_t value) { std::memcpy(&bytes_[offset], &value, 4); }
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

} // namespace
} // namespace packvfs
