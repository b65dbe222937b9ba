// The particle update natively on each math path, over the designer page's bank and the scene the page's
// benchmark times in the browser (bench/designer_page_bench.py): N immortal particles spread through a cloud
// that the viewer sees from outside. Prints ns per particle and ms per update for each path (best of three
// rounds, each about two million particle steps).
//   designer_update_bench [N ...]      default 10000 50000 200000
#include "designer/core/page_bank.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

constexpr int kWarmUpdates = 10;
constexpr int kRounds = 3;

// Updates a round times: about two million particle steps, at least five updates.
int TimedUpdates(std::int32_t count) {
    return std::max(5, 2'000'000 / std::max(count, 1));
}

sparkbank::Emission CloudParticle(std::mt19937& random) {
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    sparkbank::Emission e{};
    e.x = uniform(-20, 20);
    e.y = uniform(0, 10);
    e.z = uniform(-20, 20);
    e.yawDegrees = uniform(0, 360);
    e.speedX = uniform(0.001f, 0.01f);
    e.dampX = e.dampY = e.dampZ = 1;
    e.yawRate = uniform(0.01f, 0.05f);
    e.velY = uniform(-0.001f, 0.001f);
    e.red = e.green = e.blue = 255;
    e.rollRateDegrees = uniform(-2, 2);
    e.alpha = uniform(200, 255);
    e.size = uniform(0.2f, 0.5f);
    e.growth = 1;
    e.life = 1e5f;
    return e;
}

// Milliseconds per update, or a negative number when the path is not available here.
double TimeUpdates(std::int32_t count, sparkbank::MathPath path) {
    if (!sparkbank::MathPathAvailable(path)) {
        return -1;
    }
    designer::PageBank bank;
    if (!bank.Reset(count, path)) {
        return -1;
    }
    bank.SetViewer(0, 5, -60);
    std::mt19937 random(7);
    for (std::int32_t i = 0; i < count; ++i) {
        bank.Emit(CloudParticle(random));
    }
    for (int i = 0; i < kWarmUpdates; ++i) {
        bank.Update();
    }
    // The best of a few rounds: a machine shared with other work slows some rounds, never speeds one up.
    double best = 0;
    for (int round = 0; round < kRounds; ++round) {
        const auto started = std::chrono::steady_clock::now();
        const int updates = TimedUpdates(count);
        for (int i = 0; i < updates; ++i) {
            bank.Update();
        }
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - started;
        const double ms = elapsed.count() / updates;
        best = round == 0 ? ms : std::min(best, ms);
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::int32_t> counts;
    for (int i = 1; i < argc; ++i) {
        counts.push_back(std::atoi(argv[i]));
    }
    if (counts.empty()) {
        counts = {10000, 50000, 200000};
    }
    struct Named {
        const char* name;
        sparkbank::MathPath path;
    };
    const Named paths[] = {{"scalar", sparkbank::MathPath::Scalar},
                           {"sse2", sparkbank::MathPath::Sse2},
                           {"avx2", sparkbank::MathPath::Avx2}};
    for (std::int32_t count : counts) {
        for (const Named& named : paths) {
            const double ms = TimeUpdates(count, named.path);
            if (ms < 0) {
                std::printf("native %-6s %7d particles: not available here\n", named.name, count);
                continue;
            }
            std::printf("native %-6s %7d particles: %7.2f ns/particle, %7.3f ms/update\n", named.name, count,
                        1e6 * ms / count, ms);
        }
    }
    return 0;
}
