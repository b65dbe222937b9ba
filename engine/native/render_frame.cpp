// Renders one frame of the scene to a 24-bit BMP file, natively, from the asset folder: a quick look at the
// art without Windows.  Usage: engine_render_frame ASSET_FOLDER OUTPUT.bmp [width height seconds]
#include "engine/core/assets.h"
#include "engine/core/valley.h"
#include "engine/native/flat_host.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3 && argc != 6) {
        std::fprintf(stderr, "usage: engine_render_frame ASSET_FOLDER OUTPUT.bmp [width height seconds]\n");
        return 2;
    }
    const std::string folder = argv[1];
    // Without the three optional arguments the frame is 1280 by 720 at 20 seconds. atoi gives 0
    // for text that is not a number, which the size check below refuses.
    const int width = argc == 6 ? std::atoi(argv[3]) : 1280, height = argc == 6 ? std::atoi(argv[4]) : 720;
    const double seconds = argc == 6 ? std::atof(argv[5]) : 20.0;
    std::string failed;
    auto assets = engine::LoadAssets(engine::FolderReader(folder), failed);
    if (!assets || width <= 0 || height <= 0) {
        std::fprintf(stderr, "engine_render_frame: cannot read %s\n", failed.c_str());
        return 1;
    }
    // The host is built first because the library and the particle system both work in its memory.
    engine::FlatHost host(engine::HostBytesFor(assets->plan));
    engine::CoreParticleLibrary library(host);
    engine::ParticleSystem particles(host, library, assets->plan);
    const engine::Valley valley(assets->plan);
    // Two seconds of 30 frames a second lead up to the picture, so the particles are under way.
    constexpr double kStep = 1.0 / 30;
    // Stepping starts two seconds back, or at 0 for earlier times. Each step poses the camera
    // along the flight at factor 1.0.
    for (double t = std::max(0.0, seconds - 2.0); t <= seconds; t += kStep) {
        particles.Step(engine::PoseAt(assets->plan.flight, t, 1.0), static_cast<float>(kStep));
    }
    const engine::Camera camera(engine::PoseAt(assets->plan.flight, seconds, 1.0), width, height, 1.2f);
    engine::Frame frame(width, height);
    // The valley writes every pixel first, so the particles drawn afterwards land on top of it.
    valley.Draw(frame.View(), camera, seconds);
    particles.Draw(frame.View(), camera, assets->flake.View(), assets->glint.View());

    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out) {
        return 1;
    }
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes, padded to 16.
    const int rowBytes = (width * 3 + 3) & ~3;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(rowBytes) * height;
    // A 14-byte file header followed by a 40-byte info header; bytes left at zero mean no
    // compression.
    std::uint8_t header[54] = {'B', 'M'};
    auto put32 = [&](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            header[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
        }
    };
    // Offset 2 holds the file size, 10 the pixel data offset, 14 the info header size, and 18 and
    // 22 the width and height.
    put32(2, 54 + dataBytes);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    // One colour plane, 24 bits a pixel.
    header[26] = 1;
    header[28] = 24;
    std::fwrite(header, 1, sizeof header, out);
    std::vector<std::uint8_t> row(rowBytes);
    // A positive height stores rows bottom-up, so the frame's last row is written first.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = frame.At(x, y);
            // Frame pixels are read as 0xRRGGBB and written in the blue, green, red order BMP
            // uses.
            row[x * 3] = p & 0xFF, row[x * 3 + 1] = p >> 8 & 0xFF, row[x * 3 + 2] = p >> 16 & 0xFF;
        }
        std::fwrite(row.data(), 1, row.size(), out);
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
