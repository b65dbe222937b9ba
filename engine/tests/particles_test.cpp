// The particle surfaces as the engine lays them out for the library, the launches, and drawing quads from
// vertex memory.
#include "engine/core/particle_system.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

namespace engine {
namespace {

// Host memory in blocks at made-up 32-bit addresses.
class BlockHost final : public HostAllocator {
  public:
    HostBlock Allocate(std::uint32_t bytes) override {
        blocks_.emplace_back(bytes, 0);
        const std::uint32_t address = next_;
        next_ += (bytes + 0xFFF) & ~0xFFFu;
        at_[address] = blocks_.back().data();
        return {address, blocks_.back().data()};
    }
    std::uint8_t* Bytes(std::uint32_t address) { return at_.at(address); }

  private:
    std::vector<std::vector<std::uint8_t>> blocks_;
    std::map<std::uint32_t, std::uint8_t*> at_;
    std::uint32_t next_ = 0x400000;
};

struct Bank {
    std::uint32_t surface;
    std::int32_t vertexCount;
    std::uint32_t viewer;
    int emitted = 0;
};

// Records the engine's calls; a bank takes as many particles as it has quads.
class RecordingLibrary final : public ParticleLibrary {
  public:
    void CreateBank(std::uint32_t surface, std::int32_t vertexCount, std::uint32_t viewer) override {
        banks.push_back({surface, vertexCount, viewer});
    }
    bool AddParticle(std::uint32_t surface, const ParticleLaunch& launch) override {
        for (Bank& b : banks) {
            if (b.surface == surface && b.emitted < b.vertexCount / 4) {
                ++b.emitted;
                launches.push_back(launch);
                return true;
            }
        }
        return false;
    }
    std::uint32_t Update() override {
        ++updates;
        return static_cast<std::uint32_t>(launches.size());
    }
    std::vector<Bank> banks;
    std::vector<ParticleLaunch> launches;
    int updates = 0;
};

std::uint32_t Word(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

TEST(ParticleSystem, LaysOutSurfacesAndViewerForTheLibrary) {
    BlockHost host;
    RecordingLibrary library;
    ScenePlan plan;
    plan.snowCount = 50;
    plan.moteCount = 8;
    ParticleSystem system(host, library, plan);
    ASSERT_EQ(library.banks.size(), 2u);
    EXPECT_EQ(library.banks[0].vertexCount, 200);
    EXPECT_EQ(library.banks[1].vertexCount, 32);
    EXPECT_EQ(library.banks[0].viewer, library.banks[1].viewer);
    for (const Bank& b : library.banks) {
        // The surface names its vertex array at byte 28; the array holds 64 bytes per vertex.
        const std::uint32_t array = Word(host.Bytes(b.surface) + kSurfaceVertexArrayOffset);
        EXPECT_NE(array, 0u);
        EXPECT_NE(array, b.surface);
    }

    // The first frame fills the air; the viewer follows the camera; one update per frame.
    system.Step({{1.5f, 3.0f, -40.0f}, 0.2f, 0.0f}, 1.0f / 30);
    EXPECT_EQ(library.banks[0].emitted, 50);
    EXPECT_EQ(library.updates, 1);
    float eye[3];
    std::memcpy(eye, host.Bytes(library.banks[0].viewer) + kViewerPositionOffset, sizeof eye);
    EXPECT_EQ(eye[0], 1.5f);
    EXPECT_EQ(eye[1], 3.0f);
    EXPECT_EQ(eye[2], -40.0f);
    system.Step({{2.0f, 3.0f, -40.0f}, 0.2f, 0.0f}, 1.0f / 30);
    EXPECT_EQ(library.updates, 2);
    std::memcpy(eye, host.Bytes(library.banks[0].viewer) + kViewerPositionOffset, sizeof eye);
    EXPECT_EQ(eye[0], 2.0f);
}

TEST(ParticleSource, FlakesFallInFrontOfTheCameraAndLandWhenTheirLifeEnds) {
    ParticleSource source(3);
    const ScenePlan plan;
    const Pose camera{{0, 3, -40}, 0.0f, 0.0f}; // looking along +z
    for (int i = 0; i < 500; ++i) {
        const ParticleLaunch f = source.Snowflake(plan, camera, 1.0f / 30, true);
        EXPECT_GT(f.z, camera.position.z) << i; // ahead
        EXPECT_LT(f.velY, 0.0f);
        EXPECT_GT(f.y, 0.0f);
        // After `life` updates the flake is at most one update's fall above the snow.
        EXPECT_NEAR(f.y + f.velY * f.life, 0.0f, -f.velY * 1.01f) << i;
        EXPECT_GT(f.alpha, 0.0f);
        const ParticleLaunch m = source.Mote(camera, 1.0f / 30);
        EXPECT_GT(m.z, camera.position.z);
        EXPECT_NEAR(m.alpha + m.alphaRate * m.life, 0.0f, 0.01f) << "fades out exactly over its life";
    }
}

// One quad of side 2 at distance 10 straight ahead, in the library's corner order.
void WriteQuad(std::uint8_t* quad, float z, std::uint32_t argb) {
    const float corners[4][3] = {{-1, 1, z}, {1, 1, z}, {1, -1, z}, {-1, -1, z}};
    for (int k = 0; k < 4; ++k) {
        std::memcpy(quad + k * kVertexBytes, corners[k], sizeof corners[k]);
        std::memcpy(quad + k * kVertexBytes + kVertexColourOffset, &argb, 4);
    }
}

TEST(DrawQuads, DrawsVisibleQuadsFromVertexMemoryOnly) {
    std::vector<std::uint8_t> texels(16 * 16, 255);
    const AlphaTexture solid{texels.data(), 4};
    std::vector<std::uint8_t> vertices(3 * 4 * kVertexBytes);
    WriteQuad(vertices.data(), 10, 0xFF4080C0);                       // visible, opaque
    WriteQuad(vertices.data() + 4 * kVertexBytes, 10, 0x00FFFFFF);    // a free quad: transparent white
    WriteQuad(vertices.data() + 8 * kVertexBytes, -10, 0xFFFFFFFF);   // behind the viewer
    const Camera camera({{0, 0, 0}, 0.0f, 0.0f}, 64, 64, 1.5707964f); // focal 32: the quad spans 6.4 pixels
    Frame frame(64, 64);
    EXPECT_EQ(DrawQuads(frame.View(), camera, vertices.data(), 3, solid, BlendMode::Over), 1);
    int painted = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            if (frame.At(x, y) != 0) {
                EXPECT_EQ(frame.At(x, y), 0x4080C0u);
                EXPECT_TRUE(x >= 28 && x < 36 && y >= 28 && y < 36) << x << "," << y;
                ++painted;
            }
        }
    }
    // Centres from 28.8 to 35.2: columns and rows 29..34.
    EXPECT_EQ(painted, 36);
}

} // namespace
} // namespace engine
