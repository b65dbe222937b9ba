// sparkbank.dll as its host sees it: the five exports, their results, and the host memory they read and
// write. The DLL's definitions, the demo engine's loader and the tests all include this header, so a change
// to an argument list or a layout fact shows at compile time everywhere it is relied on.
//
// Calling convention: every export is __stdcall (the callee removes the arguments), exported undecorated
// (sparkbank/dll/sparkbank.def), and every argument and result is one 32-bit word.
//
// Ownership: the host owns its surfaces, their vertex arrays and the viewer object; the library keeps raw
// addresses into them until DeleteBank_tm of the surface, never allocates or frees them, and writes only
// vertex positions and colours and the surface's dirty word. The library owns its banks and particles, made
// empty at load and released at unload; there is no start-up or shut-down export.
//
// Failures: no export validates its arguments, throws or reports an error. Running out of memory ends the
// call with its usual result and no half-made record: the particle is not emitted, the quads not made are
// missing.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define SPARKBANK_CALL __stdcall
#else
#define SPARKBANK_CALL
#endif

namespace sparkbank {

// A 32-bit address in the host's process.
using HostAddress = std::uint32_t;

// Layout of the host's objects, in bytes.
inline constexpr HostAddress kSurfaceVertexArrayOffset = 28; // word: address of the surface's vertex array
inline constexpr HostAddress kSurfaceDirtyWordOffset = 64;   // word: set to 0 after every update pass
inline constexpr HostAddress kVertexStride = 64;             // vertex n lies at the array + 64 * n
inline constexpr HostAddress kVertexColourOffset = 24;       // colour word; the position floats at 0, 4, 8
inline constexpr HostAddress kViewerPositionOffset = 64;     // the viewer's x, y, z floats at 64, 68, 72
// A particle's quad is four consecutive vertices of its bank's surface.
inline constexpr int kVerticesPerQuad = 4;

// Colour word of a vertex: channels of 0 to 255 joined by OR without masking, as the host reads them.
constexpr std::uint32_t MakeArgb(std::uint32_t alpha, std::uint32_t red, std::uint32_t green,
                                 std::uint32_t blue) {
    return alpha << 24 | red << 16 | green << 8 | blue;
}
// A quad that carries no particle: alpha 0, white.
inline constexpr std::uint32_t kTransparentWhite = MakeArgb(0, 255, 255, 255);

// Results. The bank exports always return kBankDone; AddParticle_tm returns kEmitted or kNotEmitted (the
// surface has no bank, or every quad of it carries a particle); UpdateParticle_tm returns the number of
// particles still live.
inline constexpr int kBankDone = 0;
inline constexpr int kEmitted = 1;
inline constexpr int kNotEmitted = 0;

} // namespace sparkbank

extern "C" {

// Makes a bank of vertexCount / 4 free quads over the surface's first vertexCount vertices (painted
// transparent white) and makes `viewer` the object every quad faces. A negative count is taken as 0: the bank
// starts with no quads. A surface that already has a bank loses it first, as if DeleteBank_tm had run.
int SPARKBANK_CALL CreateBank_tm(sparkbank::HostAddress surface, std::int32_t vertexCount,
                                 sparkbank::HostAddress viewer);
// After the host has appended 4 * quadCount vertices to the surface: adds that many free quads and re-points
// every quad of the surface at its vertex array, which may have moved. A negative count is taken as 0 (the
// quads are still re-pointed). A surface without a bank is left alone.
int SPARKBANK_CALL AddBank_tm(sparkbank::HostAddress surface, std::int32_t quadCount);
// Forgets the surface's bank, its free quads and its particles; their vertices keep what they last showed.
int SPARKBANK_CALL DeleteBank_tm(sparkbank::HostAddress surface);
// Emits one particle on a free quad of the surface's bank. Angles in degrees except the pitch and yaw rates
// and their changes (radians); rates, multipliers and the life count update calls.
int SPARKBANK_CALL AddParticle_tm(sparkbank::HostAddress surface, float x, float y, float z, float pitch,
                                  float yaw, float speedX, float speedY, float speedZ, float dampX,
                                  float dampY, float dampZ, float pitchRate, float yawRate, float pitchAccel,
                                  float yawAccel, float velX, float velY, float velZ, float accX, float accY,
                                  float accZ, float red, float green, float blue, float redRate,
                                  float greenRate, float blueRate, float roll, float rollRate, float alpha,
                                  float alphaRate, float size, float growth, std::int32_t growthMode,
                                  float life);
// One step of every live particle, each quad rewritten to face the viewer; dead particles' quads become free
// and transparent. Returns the number of particles still live.
int SPARKBANK_CALL UpdateParticle_tm();

} // extern "C"

namespace sparkbank {

// The exports as a host that looks them up by name holds them.
using CreateBankFunction = decltype(&CreateBank_tm);
using AddBankFunction = decltype(&AddBank_tm);
using DeleteBankFunction = decltype(&DeleteBank_tm);
using AddParticleFunction = decltype(&AddParticle_tm);
using UpdateParticleFunction = decltype(&UpdateParticle_tm);

inline constexpr const char* kCreateBankName = "CreateBank_tm";
inline constexpr const char* kAddBankName = "AddBank_tm";
inline constexpr const char* kDeleteBankName = "DeleteBank_tm";
inline constexpr const char* kAddParticleName = "AddParticle_tm";
inline constexpr const char* kUpdateParticleName = "UpdateParticle_tm";

} // namespace sparkbank
