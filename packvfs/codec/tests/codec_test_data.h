// Access to the shared real-block test data, and generated inputs for the codec tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace jcalg1::testing {

using Bytes = std::vector<std::uint8_t>;

// Reads a file under the shared JCALG1 test data folder; nothing when it is absent.
std::optional<Bytes> ReadTestFile(const std::string& relativePath);

// Deterministic pseudo-random bytes.
Bytes RandomBytes(std::size_t n, std::uint32_t seed);

// Text-like data with repeats at many distances, some runs and some high bytes.
Bytes MixedData(std::size_t n, std::uint32_t seed);

} // namespace jcalg1::testing
