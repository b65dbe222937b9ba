// The five exports the engine calls. The library's state lives from load to unload in one object: a SparkBank
// over the process's own memory; nothing escapes an export but its plain 32-bit result. Each export computes
// in the library's own floating-point environment and gives the host back its own.
#include "sparkbank/core/spark_bank.h"
#include "sparkbank/dll/direct_memory.h"
#include "sparkbank/dll/float_environment.h"
#include "sparkbank/sparkbank.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

using sparkbank::HostAddress;

namespace {

std::uint32_t TickCount() {
    return GetTickCount();
}

// The update's math path is chosen once, at load: the fastest this CPU runs, unless the environment variable
// SPARKBANK_MATH_PATH names another available one ("scalar", "sse2", "avx2"), as the tests do.
sparkbank::MathPath LoadTimeMathPath() {
    char request[16] = {};
    const DWORD length = GetEnvironmentVariableA("SPARKBANK_MATH_PATH", request, sizeof request);
    return sparkbank::ChooseMathPath(length > 0 && length < sizeof request ? request : nullptr);
}

// An emission from the 35 values of AddParticle_tm, in argument order, each copied as its 32 bits without
// passing through a floating-point register.
template <class... Values>
sparkbank::Emission EmissionFromBits(const Values&... values) {
    static_assert(((sizeof(Values) == 4) && ...));
    static_assert(sizeof(sparkbank::Emission) == 4 * sizeof...(Values), "one 32-bit field per argument");
    sparkbank::Emission emission;
    auto* field = reinterpret_cast<unsigned char*>(&emission);
    ((std::memcpy(field, &values, 4), field += 4), ...);
    return emission;
}

// Everything the library keeps between calls.
struct LibraryState {
    sparkbank::DirectMemory memory;
    sparkbank::SparkBank bank{memory, &TickCount};
    LibraryState() { bank.SetMathPath(LoadTimeMathPath()); }
};

LibraryState library;

} // namespace

extern "C" {

int SPARKBANK_CALL CreateBank_tm(HostAddress surface, std::int32_t vertexCount, HostAddress viewer) {
    const sparkbank::FloatEnvironment environment;
    try {
        library.bank.CreateBank(surface, vertexCount, viewer);
    } catch (...) {
    }
    return sparkbank::kBankDone;
}

int SPARKBANK_CALL AddBank_tm(HostAddress surface, std::int32_t quadCount) {
    const sparkbank::FloatEnvironment environment;
    try {
        library.bank.AddBank(surface, quadCount);
    } catch (...) {
    }
    return sparkbank::kBankDone;
}

int SPARKBANK_CALL DeleteBank_tm(HostAddress surface) {
    const sparkbank::FloatEnvironment environment;
    library.bank.DeleteBank(surface);
    return sparkbank::kBankDone;
}

int SPARKBANK_CALL AddParticle_tm(HostAddress surface, float x, float y, float z, float pitch, float yaw,
                                  float speedX, float speedY, float speedZ, float dampX, float dampY,
                                  float dampZ, float pitchRate, float yawRate, float pitchAccel,
                                  float yawAccel, float velX, float velY, float velZ, float accX, float accY,
                                  float accZ, float red, float green, float blue, float redRate,
                                  float greenRate, float blueRate, float roll, float rollRate, float alpha,
                                  float alphaRate, float size, float growth, std::int32_t growthMode,
                                  float life) {
    // The library's environment first, and the arguments copied as bits: an x87 load of a signalling NaN or a
    // denormal argument would raise a flag, which must not reach the host's environment.
    const sparkbank::FloatEnvironment environment;
    const sparkbank::Emission emission = EmissionFromBits(
        x, y, z, pitch, yaw, speedX, speedY, speedZ, dampX, dampY, dampZ, pitchRate, yawRate, pitchAccel,
        yawAccel, velX, velY, velZ, accX, accY, accZ, red, green, blue, redRate, greenRate, blueRate, roll,
        rollRate, alpha, alphaRate, size, growth, growthMode, life);
    try {
        return library.bank.AddParticle(surface, emission) ? sparkbank::kEmitted : sparkbank::kNotEmitted;
    } catch (...) {
        return sparkbank::kNotEmitted;
    }
}

// The vector steps spill to 16- and 32-byte aligned slots; a __stdcall caller keeps only 4-byte alignment.
__attribute__((force_align_arg_pointer)) int SPARKBANK_CALL UpdateParticle_tm() {
    const sparkbank::FloatEnvironment environment;
    try {
        return static_cast<int>(library.bank.UpdateParticles());
    } catch (...) {
        return 0;
    }
}

} // extern "C"
