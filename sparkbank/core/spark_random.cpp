/*
 * Draws 32-bit numbers from a 64-bit counter that advances by a fixed step and is mixed by
 * multiply-xorshift rounds; the counter is seeded from the tick source on the first draw, and UpTo
 * rejects draws so its range stays uniform.
 */
#include "sparkbank/core/spark_random.h"

namespace sparkbank {

std::uint32_t SparkRandom::Next32() {
    if (!seeded_) {
        // The 32-bit tick count fills only the low half of the state.
        state_ = ticks_();
        seeded_ = true;
    }
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

std::uint32_t SparkRandom::UpTo(std::uint32_t maxInclusive) {
    // Here span would wrap to 0, but every 32-bit draw is already uniform. Example: maxInclusive 2
    // gives span 3 and limit UINT32_MAX - 1, which leaves a count of values divisible by 3.
    if (maxInclusive == UINT32_MAX) {
        return Next32();
    }
    const std::uint32_t span = maxInclusive + 1;
    // Reject the top partial run of 2^32 values so every result is equally likely.
    const std::uint32_t limit = UINT32_MAX - (UINT32_MAX % span + 1) % span;
    std::uint32_t value;
    do {
        value = Next32();
    } while (value > limit);
    return value % span;
}

} // namespace sparkbank
