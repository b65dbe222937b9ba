#include "float_environment.h"

namespace sparkbank {

namespace {

constexpr std::uint16_t kX87DoubleNearestMasked = 0x027F;
constexpr std::uint32_t kMxcsrNearestMasked = 0x1F80;

// The SSE control register exists only on CPUs with SSE.
bool HasSse() {
    static const bool sse = (__builtin_cpu_init(), __builtin_cpu_supports("sse"));
    return sse;
}

} // namespace

FloatEnvironment::FloatEnvironment() {
    asm volatile("fnstcw %0" : "=m"(hostX87Control_));
    const std::uint16_t x87 = kX87DoubleNearestMasked;
    asm volatile("fldcw %0" : : "m"(x87) : "memory");
    if (HasSse()) {
        asm volatile("stmxcsr %0" : "=m"(hostMxcsr_));
        const std::uint32_t mxcsr = kMxcsrNearestMasked;
        asm volatile("ldmxcsr %0" : : "m"(mxcsr) : "memory");
    }
}

FloatEnvironment::~FloatEnvironment() {
    if (HasSse()) {
        asm volatile("ldmxcsr %0" : : "m"(hostMxcsr_) : "memory");
    }
    asm volatile("fldcw %0" : : "m"(hostX87Control_) : "memory");
}

} // namespace sparkbank
