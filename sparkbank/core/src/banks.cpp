// Creating, growing and forgetting banks.
#include "sparkbank/spark_bank.h"

#include <algorithm>
#include <new>

namespace sparkbank {

void SparkBank::insertFreeQuad(HostAddress surface, HostAddress vertexArray, std::int32_t firstVertex) {
    FreeQuad quad{};
    for (int k = 0; k < 4; ++k) {
        quad.vertex[k] = vertexAddress(vertexArray, firstVertex, k);
    }
    quad.surface = surface;
    quad.firstVertex = firstVertex;
    freeQuadList.insert(quad);
    memory_.paintQuad(quad.vertex, kTransparentWhite);
}

void SparkBank::createBank(HostAddress surface, std::int32_t vertexCount, HostAddress viewerObject) {
    // Two sets of free quads over the same vertices would hand one quad to two particles.
    if (bankList.any([surface](const Bank& b) { return b.surface == surface; })) {
        deleteBank(surface);
    }
    const HostAddress vertexArray = memory_.load32(surface + kSurfaceVertexArrayOffset);
    viewer = viewerObject;
    const std::int32_t count = std::max(vertexCount, std::int32_t{0});
    try {
        // Whole quads only: a partial last group would reach past the count.
        for (std::int32_t i = 0; i <= count - 4; i += 4) {
            insertFreeQuad(surface, vertexArray, i);
        }
        bankList.insert(Bank{surface, count - 1});
    } catch (const std::bad_alloc&) {
        deleteBank(surface); // no half-made bank
        throw;
    }
}

void SparkBank::addBank(HostAddress surface, std::int32_t quadCount) {
    if (!bankList.any([surface](const Bank& b) { return b.surface == surface; })) {
        return;
    }
    const HostAddress vertexArray = memory_.load32(surface + kSurfaceVertexArrayOffset);
    const std::int64_t added = 4 * static_cast<std::int64_t>(std::max(quadCount, std::int32_t{0}));
    std::int64_t firstNew = 0, lastNew = -1; // vertices of the new quads
    bankList.startWalk();
    while (bankList.stepForward()) {
        Bank& bank = bankList.current();
        // A count past the largest vertex index cannot describe a real array: it adds nothing.
        if (bank.surface == surface && bank.lastVertex + added <= INT32_MAX) {
            firstNew = bank.lastVertex + std::int64_t{1};
            lastNew = bank.lastVertex + added;
            bank.lastVertex = static_cast<std::int32_t>(lastNew);
        }
    }
    bool outOfMemory = false;
    try {
        for (std::int64_t i = firstNew; i + 3 <= lastNew; i += 4) {
            insertFreeQuad(surface, vertexArray, static_cast<std::int32_t>(i));
        }
    } catch (const std::bad_alloc&) {
        outOfMemory = true; // the quads not made are never used; the re-pointing below must still happen
    }
    // The array may have moved: every record of this surface follows it.
    particleList.startWalk();
    while (particleList.stepForward()) {
        Particle& p = particleList.current();
        if (p.surface == surface) {
            for (int k = 0; k < 4; ++k) {
                p.vertex[k] = vertexAddress(vertexArray, p.firstVertex, k);
            }
        }
    }
    freeQuadList.startWalk();
    while (freeQuadList.stepForward()) {
        FreeQuad& quad = freeQuadList.current();
        if (quad.surface == surface) {
            for (int k = 0; k < 4; ++k) {
                quad.vertex[k] = vertexAddress(vertexArray, quad.firstVertex, k);
            }
            memory_.paintQuad(quad.vertex, kTransparentWhite);
        }
    }
    if (outOfMemory) {
        throw std::bad_alloc();
    }
}

void SparkBank::deleteBank(HostAddress surface) {
    particleList.startWalk();
    while (particleList.stepForward()) {
        if (particleList.current().surface == surface) {
            particleList.remove();
        }
    }
    freeQuadList.startWalk();
    while (freeQuadList.stepForward()) {
        if (freeQuadList.current().surface == surface) {
            freeQuadList.remove();
        }
    }
    bankList.startWalk();
    while (bankList.stepForward()) {
        if (bankList.current().surface == surface) {
            bankList.remove();
        }
    }
}

} // namespace sparkbank
