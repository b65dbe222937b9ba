// The particle library: banks of quads on host surfaces, particles emitted into them and the per-call update
// that writes every live particle's quad into host vertex memory.
//
// Ownership: the host owns surfaces, vertex arrays and the viewer; the library owns only its three lists and
// keeps raw host addresses. After DeleteBank it holds no address into that surface. No operation throws
// except std::bad_alloc from a record insert, which leaves every list consistent and every held address
// valid.
//
// Host contract assumed (the engine's): a surface has at least the vertices it was given to CreateBank, and
// 4 x quadCount more were appended before each AddBank. Under it the library writes only the position and
// colour of vertices inside those arrays, the dirty word of bank surfaces, and nothing else.
#pragma once

#include "sparkbank/core/cursor_list.h"
#include "sparkbank/core/host_memory.h"
#include "sparkbank/core/particle_step.h"
#include "sparkbank/core/particle_store.h"
#include "sparkbank/core/records.h"
#include "sparkbank/core/spark_random.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace sparkbank {

class SparkBank : private DeathHandler {
  public:
    SparkBank(HostMemory& memory, SparkRandom::TickSource ticks) : memory_(memory), random_(ticks) {}

    // Free quads over whole groups of four of the first vertexCount vertices (none for a negative count); a
    // surface that already has a bank loses it first, as if DeleteBank had run.
    void CreateBank(HostAddress surface, std::int32_t vertexCount, HostAddress viewerObject);
    // Quads over the 4 x quadCount vertices appended since (none for a negative count); re-points the
    // surface's records at its (possibly moved) vertex array. Does nothing for a surface without a bank.
    void AddBank(HostAddress surface, std::int32_t quadCount);
    void DeleteBank(HostAddress surface);
    // True when the surface had a free quad for the particle.
    bool AddParticle(HostAddress surface, const Emission& emission);
    // One step of every live particle; returns the number still live.
    std::uint32_t UpdateParticles();

    // The path the update runs; one this CPU cannot run leaves the fastest one.
    void SetMathPath(MathPath path) { mathPath_ = MathPathAvailable(path) ? path : ChooseMathPath(nullptr); }

    // For inspection.
    const CursorList<Bank>& Banks() const { return bankList_; }
    const CursorList<FreeQuad>& FreeQuads() const { return freeQuadList_; }
    const ParticleStore& Particles() const { return particleList_; }
    std::optional<HostAddress> ViewerObject() const { return viewer_; }

  private:
    void InsertFreeQuad(HostAddress surface, HostAddress vertexArray, std::int32_t firstVertex);
    bool Retire(const Particle& dead, std::size_t slot) override;

    HostMemory& memory_;
    CursorList<Bank> bankList_;
    CursorList<FreeQuad> freeQuadList_;
    ParticleStore particleList_;
    std::optional<HostAddress> viewer_; // one for all banks; the last CreateBank wins
    SparkRandom random_;
    MathPath mathPath_ = ChooseMathPath(nullptr);
    std::vector<DeadSlot> dead_; // the update's scratch
};

// Vertex k of a quad starting at firstVertex.
constexpr HostAddress VertexAddress(HostAddress vertexArray, std::int32_t firstVertex, int k) {
    return vertexArray + kVertexStride * static_cast<HostAddress>(firstVertex + k);
}

} // namespace sparkbank
