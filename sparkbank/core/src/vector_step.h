// The vectorised step, built only where the vector math library is available.
#pragma once

#include "sparkbank/particle_step.h"

namespace sparkbank {

#ifdef SPARKBANK_HAVE_VECTOR_MATH
void stepParticlesAvx2(Particle* const* particles, std::size_t count, const ViewerPosition& viewer,
                       QuadOutput* out);
#endif

} // namespace sparkbank
