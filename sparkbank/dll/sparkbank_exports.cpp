// The five exports the engine calls. The library's state lives from load to unload in one SparkBank over the
// process's own memory; nothing escapes an export but its plain 32-bit result.
#include "direct_memory.h"
#include "sparkbank/spark_bank.h"

#include <windows.h>

#include <cstdint>

using sparkbank::HostAddress;

namespace {

std::uint32_t tickCount() {
    return GetTickCount();
}

sparkbank::DirectMemory hostMemory;
sparkbank::SparkBank library(hostMemory, &tickCount);

} // namespace

extern "C" {

int __stdcall CreateBank_tm(HostAddress surface, int vertexCount, HostAddress viewer) {
    try {
        library.createBank(surface, vertexCount, viewer);
    } catch (...) {
    }
    return 0;
}

int __stdcall AddBank_tm(HostAddress surface, int quadCount) {
    try {
        library.addBank(surface, quadCount);
    } catch (...) {
    }
    return 0;
}

int __stdcall DeleteBank_tm(HostAddress surface) {
    library.deleteBank(surface);
    return 0;
}

int __stdcall AddParticle_tm(HostAddress surface, float x, float y, float z, float pitch, float yaw,
                             float speedX, float speedY, float speedZ, float dampX, float dampY, float dampZ,
                             float pitchRate, float yawRate, float pitchAccel, float yawAccel, float velX,
                             float velY, float velZ, float accX, float accY, float accZ, float red,
                             float green, float blue, float redRate, float greenRate, float blueRate,
                             float roll, float rollRate, float alpha, float alphaRate, float size,
                             float growth, int growthMode, float life) {
    const sparkbank::Emission emission{x,        y,     z,         pitch,   yaw,       speedX,     speedY,
                                       speedZ,   dampX, dampY,     dampZ,   pitchRate, yawRate,    pitchAccel,
                                       yawAccel, velX,  velY,      velZ,    accX,      accY,       accZ,
                                       red,      green, blue,      redRate, greenRate, blueRate,   roll,
                                       rollRate, alpha, alphaRate, size,    growth,    growthMode, life};
    try {
        return library.addParticle(surface, emission) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

int __stdcall UpdateParticle_tm() {
    try {
        return static_cast<int>(library.updateParticles());
    } catch (...) {
        return 0;
    }
}

} // extern "C"
