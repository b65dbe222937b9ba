#include "sparkbank/dll/float_environment.h"

namespace sparkbank {

namespace {

constexpr std::uint16_t kX87DoubleNearestMasked = 0x027F;
constexpr std::uint32_t kMxcsrNearestMasked = 0x1F80;

// The SSE control register exists only on CPUs with SSE.
bool HasSse() {
    static const bool kSse = (__builtin_cpu_init(), __builtin_cpu_supports("sse"));
    return kSse;
}

} // namespace

FloatEnvironment::FloatEnvironment() {
    // FNSTENV saves the host's whole x87 environment without waiting on its pending exceptions, and then
    // masks all of them; the library then starts from clear flags.
    asm volatile("fnstenv %0" : "=m"(hostX87_));
    asm volatile("fnclex");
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
    // Control word, status flags and the (empty) register tags exactly as the host left them; the library's
    // own flags go with its environment. The x87 stack is empty here, as it was on entry.
    asm volatile("fldenv %0"
                 :
                 : "m"(hostX87_)
                 : "memory", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
}

} // namespace sparkbank
