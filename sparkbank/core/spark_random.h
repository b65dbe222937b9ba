// The library's one pseudo-random generator (splitmix64), seeded from the tick count the first time a number
// is drawn. Only dying particles draw numbers, to scatter their parked vertices.
#pragma once

#include <cstdint>

namespace sparkbank {

class SparkRandom {
  public:
    using TickSource = std::uint32_t (*)();
    explicit SparkRandom(TickSource ticks) : ticks_(ticks) {}

    // Uniform over 0 .. maxInclusive.
    std::uint32_t UpTo(std::uint32_t maxInclusive);

  private:
    std::uint32_t Next32();

    TickSource ticks_;
    bool seeded_ = false;
    std::uint64_t state_ = 0;
};

} // namespace sparkbank
