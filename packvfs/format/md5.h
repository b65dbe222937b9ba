// MD5 message digest (RFC 1321), used only to derive the one-byte scramble key of pack blocks.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace packvfs {

using Md5Digest = std::array<std::uint8_t, 16>;

Md5Digest Md5(std::span<const std::uint8_t> data);

} // namespace packvfs
