/*
 * Advances every live particle by one update and writes its quad to the host vertices, either
 * through a vector pass picked by ChooseMathPath or through the scalar pass here. The scalar pass
 * copies each record out of its slot, steps it, stores it back and notes the particles that died.
 * Those are retired through the death handler only after the whole pass, in list order.
 */
#include "sparkbank/core/particle_step.h"

#include "sparkbank/core/retire_dead.h"
#include "sparkbank/core/vector_step.h"

#include <algorithm>
#include <cstring>

namespace sparkbank {

// Order matters: pitch and yaw are sampled after AdvanceState changes them, and the facing inputs
// are read after MoveAndGrow has moved and grown the particle. All the trigonometry runs in
// double.
void StepParticle(Particle& p, const ViewerPosition& viewer, QuadOutput& out) {
    AdvanceState(p);
    MoveAndGrow(p, std::sin(static_cast<double>(p.pitch)), std::cos(static_cast<double>(p.pitch)),
                std::sin(static_cast<double>(p.yaw)), std::cos(static_cast<double>(p.yaw)));
    const FacingInputs in = FacingInputsOf(p, viewer);
    const double facingP = FacingPitch(std::acos(in.pitchCosine));
    const double facingY = FacingYaw(std::acos(in.yawCosine), in.yawSign);
    MakeQuad(p, std::sin(static_cast<double>(p.roll)), std::cos(static_cast<double>(p.roll)),
             std::sin(facingP), std::cos(facingP), std::sin(facingY), std::cos(facingY), out);
}

bool MathPathAvailable(MathPath path) {
#ifdef SPARKBANK_HAVE_VECTOR_STEPS
    __builtin_cpu_init(); // may run before the CPU model's own initialiser, from another static initialiser
#endif
    // Scalar is always available; a vector path also has to be compiled in, and the x86 paths need
    // the CPU to report their features.
    switch (path) {
    case MathPath::Scalar:
        return true;
    case MathPath::Sse2:
#ifdef SPARKBANK_HAVE_VECTOR_STEPS
        return __builtin_cpu_supports("sse2");
#else
        return false;
#endif
    case MathPath::Avx2:
#ifdef SPARKBANK_HAVE_VECTOR_STEPS
        // The CPU check includes the operating system's saving of the wide registers.
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#else
        return false;
#endif
    case MathPath::Simd128:
#ifdef SPARKBANK_HAVE_SIMD128
        return true; // WebAssembly checks no processor: the module's SIMD was checked when it was compiled
#else
        return false;
#endif
    }
    // Reached only for a value outside the enumeration.
    return false;
}

// A named request is honoured only when that path is available. Otherwise, as for null or an
// unknown name, the first available of Avx2, Sse2 and Simd128 wins. For example, "avx2" on a CPU
// with AVX2 but no FMA fails the check and gets Sse2.
MathPath ChooseMathPath(const char* request) {
    struct Named {
        const char* name;
        MathPath path;
    };
    static constexpr Named kPaths[] = {{"scalar", MathPath::Scalar},
                                       {"sse2", MathPath::Sse2},
                                       {"avx2", MathPath::Avx2},
                                       {"simd128", MathPath::Simd128}};
    if (request != nullptr) {
        for (const Named& named : kPaths) {
            if (std::strcmp(request, named.name) == 0 && MathPathAvailable(named.path)) {
                return named.path;
            }
        }
    }
    for (MathPath path : {MathPath::Avx2, MathPath::Sse2, MathPath::Simd128}) {
        if (MathPathAvailable(path)) {
            return path;
        }
    }
    return MathPath::Scalar;
}

namespace {

// The scalar pass: each particle's record out of its slot, stepped, and back.
void StepSlotsScalar(ParticleStore& store, const ViewerPosition& viewer, const VertexTarget& target,
                     std::vector<DeadSlot>& dead) {
    for (std::size_t slot = 0; slot < store.SlotEnd(); ++slot) {
        if (!store.IsLive(slot)) {
            continue;
        }
        Particle p = store.Get(slot);
        QuadOutput quad;
        StepParticle(p, viewer, quad);
        // Plain memory gets direct stores through the origin; any other memory goes through its
        // own StoreQuad.
        if (target.plain) {
            StoreQuadAt(target.origin, p.vertex, quad);
        } else {
            target.memory.StoreQuad(p.vertex, quad);
        }
        // Life drops after the quad is computed, and the record is written back before the death
        // test, so a dying particle's slot holds its final state.
        p.life -= 1.0f;
        store.Set(slot, p);
        if (IsDead(p.life, p.alpha)) {
            RecordDeath(dead, slot, p.vertex[0]);
        }
    }
}

} // namespace

void StepAllParticles(ParticleStore& store, const ViewerPosition& viewer, MathPath path,
                      const VertexTarget& target, DeathHandler& handler, std::vector<DeadSlot>& dead) {
    // Leaves in dead only this pass's deaths.
    dead.clear();
#ifdef SPARKBANK_HAVE_VECTOR_STEPS
    // Vector passes take the handler themselves and return here, so the RetireInListOrder call
    // below follows only the scalar pass.
    if (path == MathPath::Avx2) {
        StepSlotsAvx2(store, viewer, target, handler, dead);
        return;
    }
    if (path == MathPath::Sse2) {
        StepSlotsSse2(store, viewer, target, handler, dead);
        return;
    }
#endif
#ifdef SPARKBANK_HAVE_SIMD128
    if (path == MathPath::Simd128) {
        StepSlotsSimd128(store, viewer, target, handler, dead);
        return;
    }
#endif
    (void)path;
    StepSlotsScalar(store, viewer, target, dead);
    RetireInListOrder(store, target, handler, dead, [](const char*) {});
}

} // namespace sparkbank
