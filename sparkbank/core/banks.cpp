// Creating, growing and forgetting banks.
#include "sparkbank/core/spark_bank.h"

#include <algorithm>
#include <new>

namespace sparkbank {

void SparkBank::InsertFreeQuad(HostAddress surface, HostAddress vertexArray, std::int32_t firstVertex) {
    FreeQuad quad{};
    for (int k = 0; k < 4; ++k) {
        quad.vertex[k] = VertexAddress(vertexArray, firstVertex, k);
    }
    quad.surface = surface;
    quad.firstVertex = firstVertex;
    freeQuadList_.Insert(quad);
    memory_.PaintQuad(quad.vertex, kTransparentWhite);
}

void SparkBank::CreateBank(HostAddress surface, std::int32_t vertexCount, HostAddress viewerObject) {
    // Two sets of free quads over the same vertices would hand one quad to two particles.
    if (bankList_.Any([surface](const Bank& b) { return b.surface == surface; })) {
        DeleteBank(surface);
    }
    const HostAddress vertexArray = memory_.Load32(surface + kSurfaceVertexArrayOffset);
    viewer_ = viewerObject;
    // A negative count is taken as 0, silently (the exports validate nothing and report nothing): the bank
    // starts with no quads.
    const std::int32_t count = std::max(vertexCount, std::int32_t{0});
    try {
        // Whole quads only: a partial last group would reach past the count.
        for (std::int32_t i = 0; i <= count - 4; i += 4) {
            InsertFreeQuad(surface, vertexArray, i);
        }
        bankList_.Insert(Bank{surface, count - 1});
    } catch (const std::bad_alloc&) {
        DeleteBank(surface); // no half-made bank
        throw;
    }
}

void SparkBank::AddBank(HostAddress surface, std::int32_t quadCount) {
    if (!bankList_.Any([surface](const Bank& b) { return b.surface == surface; })) {
        return;
    }
    const HostAddress vertexArray = memory_.Load32(surface + kSurfaceVertexArrayOffset);
    // A negative count is taken as 0, silently: no quads are added, and the records are still re-pointed.
    const std::int64_t added = 4 * static_cast<std::int64_t>(std::max(quadCount, std::int32_t{0}));
    std::int64_t firstNew = 0, lastNew = -1; // vertices of the new quads
    bankList_.StartWalk();
    while (bankList_.StepForward()) {
        Bank& bank = bankList_.Current();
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
            InsertFreeQuad(surface, vertexArray, static_cast<std::int32_t>(i));
        }
    } catch (const std::bad_alloc&) {
        outOfMemory = true; // the quads not made are never used; the re-pointing below must still happen
    }
    // The array may have moved: every record of this surface follows it.
    particleList_.ForEachSlot([&](std::size_t slot) {
        if (particleList_.Word(kSurface, slot) == surface) {
            const auto firstVertex = static_cast<std::int32_t>(particleList_.Word(kFirstVertex, slot));
            particleList_.Word(kFirstVertexAddress, slot) = VertexAddress(vertexArray, firstVertex, 0);
        }
    });
    freeQuadList_.StartWalk();
    while (freeQuadList_.StepForward()) {
        FreeQuad& quad = freeQuadList_.Current();
        if (quad.surface == surface) {
            for (int k = 0; k < 4; ++k) {
                quad.vertex[k] = VertexAddress(vertexArray, quad.firstVertex, k);
            }
            memory_.PaintQuad(quad.vertex, kTransparentWhite);
        }
    }
    if (outOfMemory) {
        throw std::bad_alloc();
    }
}

void SparkBank::DeleteBank(HostAddress surface) {
    particleList_.RemoveIf([&](std::size_t slot) { return particleList_.Word(kSurface, slot) == surface; });
    freeQuadList_.StartWalk();
    while (freeQuadList_.StepForward()) {
        if (freeQuadList_.Current().surface == surface) {
            freeQuadList_.Remove();
        }
    }
    bankList_.StartWalk();
    while (bankList_.StepForward()) {
        if (bankList_.Current().surface == surface) {
            bankList_.Remove();
        }
    }
}

} // namespace sparkbank
