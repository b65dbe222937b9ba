// The floating-point environment every export computes in, whatever the host has set: x87 at double
// precision, rounding to nearest, exceptions masked, and SSE likewise with no flushing of denormals. A
// Direct3D host, for one, runs the x87 unit at single precision. The host's own settings (and the SSE
// status flags) are back in place when the export returns.
#pragma once

#include <cstdint>

namespace sparkbank {

class FloatEnvironment {
  public:
    FloatEnvironment();
    ~FloatEnvironment();
    FloatEnvironment(const FloatEnvironment&) = delete;
    FloatEnvironment& operator=(const FloatEnvironment&) = delete;

  private:
    std::uint16_t hostX87Control_ = 0;
    std::uint32_t hostMxcsr_ = 0;
};

} // namespace sparkbank
