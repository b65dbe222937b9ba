// JCALG1 block codec: our own encoder and decoder for the LZ77 block format that pack files use.
//
// A block is a 10-byte header ("JC", decompressed length, checksum, all little-endian) followed by the
// bit stream. The decoder never reads past the block it is given and never writes past the output span;
// any damage is reported, never undefined. The encoder always fills the checksum.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace jcalg1 {

inline constexpr std::size_t kHeaderSize = 10;
inline constexpr std::uint32_t kMinWindow = 2 * 1024;
inline constexpr std::uint32_t kMaxWindow = 64 * 1024;

// Checksum of decompressed data as carried in the block header (0 for data shorter than 4 bytes).
std::uint32_t Checksum(std::span<const std::uint8_t> data);

struct Header {
    std::uint32_t size = 0;     // decompressed length
    std::uint32_t checksum = 0; // 0 means "none"
};

// Parses the header; false when the block is shorter than a header or lacks the "JC" signature.
bool ReadHeader(std::span<const std::uint8_t> block, Header& header);

// Called from time to time while a block is encoded, with the input bytes consumed and the output bytes
// produced so far. Returning false is allowed but ignored: pack creation never stops the encoder.
using ProgressFn = bool (*)(void* context, std::uint32_t inputRead, std::uint32_t outputWritten);

struct Progress {
    ProgressFn fn = nullptr;
    void* context = nullptr;
};

// Encodes data as one complete block (header + stream) with distances limited to window bytes
// (clamped to [kMinWindow, kMaxWindow]). Empty input gives a valid block of length 0.
std::vector<std::uint8_t> Encode(std::span<const std::uint8_t> data, std::uint32_t window,
                                 const Progress* progress = nullptr);

// The same encoder, keeping its tables and buffers (about 1.5 MB at the largest window) from one block to
// the next: encoding many small files one after another then costs no allocation or clearing per file.
// One object serves one thread at a time; its blocks are the same as Encode's.
class BlockEncoder {
  public:
    BlockEncoder();
    ~BlockEncoder();
    BlockEncoder(BlockEncoder&&) noexcept;
    BlockEncoder& operator=(BlockEncoder&&) noexcept;

    std::vector<std::uint8_t> Encode(std::span<const std::uint8_t> data, std::uint32_t window,
                                     const Progress* progress = nullptr);

    struct Workspace;

  private:
    std::unique_ptr<Workspace> workspace_;
};

// A quick, conservative look (about a hundredth of an encoding) for data that no block would make shorter:
// bytes spread evenly over all values and hardly any repeats, as in already-compressed pictures, archives
// and audio. False for anything shorter than 512 bytes; the answer depends on the bytes alone.
bool LooksIncompressible(std::span<const std::uint8_t> data);

enum class DecodeStatus {
    Ok,
    BadHeader,    // shorter than a header or no "JC" signature
    SizeMismatch, // header length differs from the output span's length
    Truncated,    // the stream ended before the end token / expected length
    BadDistance,  // a copy reaches before the start of the output
    Overrun,      // the stream would write past the expected length
    BadChecksum,  // non-zero header checksum that does not match (only when asked to check)
};

const char* DecodeStatusText(DecodeStatus status);

// Decodes a whole block into out, whose length must equal the header's length. On failure the contents
// of out are unspecified but nothing outside it is touched.
DecodeStatus Decode(std::span<const std::uint8_t> block, std::span<std::uint8_t> out,
                    bool verifyChecksum = false);

} // namespace jcalg1
