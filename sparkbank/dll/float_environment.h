// The floating-point environment every export computes in, whatever the host has set: x87 at double
// precision, rounding to nearest, exceptions masked, and SSE likewise with no flushing of denormals. A
// Direct3D host, for one, runs the x87 unit at single precision. When the export returns, the host has its
// own environment back whole: control words and status flags, so that flags raised by the library's own
// arithmetic are never left pending for a host that unmasks them.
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
    // The x87 environment as FNSTENV stores it in 32-bit protected mode: control, status and tag words (each
    // in a 32-bit slot), then the last instruction's and operand's pointers.
    std::uint32_t hostX87_[7] = {};
    std::uint32_t hostMxcsr_ = 0;
};

} // namespace sparkbank
