// zero.exe, the demo engine: the frosty valley with falling snow and glinting motes, drawn in software and
// shown full screen. It reads "Controls.cfg" from its working folder, mounts its pack through packvfs.dll and
// reads every asset through its runtime's file functions, runs its particles through sparkbank.dll, and plays
// its music and chimes where the system has a sound device.
#include "engine/core/assets.h"
#include "engine/core/frame_pacer.h"
#include "engine/core/particle_system.h"
#include "engine/core/render_size.h"
#include "engine/core/settings.h"
#include "engine/core/valley.h"
#include "engine/runtime/runtime_files.h"
#include "engine/win32/engine_audio.h"
#include "engine/win32/engine_log.h"
#include "engine/win32/engine_window.h"
#include "packvfs/packvfs.h"
#include "engine/win32/frame_timer.h"
#include "engine/win32/host_libraries.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::win32::Log;

constexpr char kPackName[] = "frostvale.pak";
constexpr float kFieldOfView = 1.2f; // radians across the width

// A whole file through the runtime: from the pack when a mounted pack holds its name, else from the disk.
std::optional<std::vector<std::uint8_t>> ReadThroughRuntime(const std::string& name) {
    unsigned char* bytes = nullptr;
    unsigned size = 0;
    if (!Runtime_ReadFile(name.c_str(), &bytes, &size)) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> data(bytes, bytes + size);
    Runtime_FreeFile(bytes);
    return data;
}

// The folder of zero.exe, with a trailing backslash: the pack lies beside the engine.
std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to, const LARGE_INTEGER& frequency) {
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

std::uint32_t Checksum(const engine::FrameView& frame) {
    std::uint32_t sum = 2166136261u;
    for (int y = 0; y < frame.height; ++y) {
        const std::uint32_t* row = frame.Row(y);
        for (int x = 0; x < frame.width; ++x) {
            sum = (sum ^ (row[x] & 0xFFFFFF)) * 16777619u;
        }
    }
    return sum;
}

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

std::string ClockText() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", now.wHour, now.wMinute, now.wSecond);
    return text;
}

std::string RectText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right - r.left) +
           "x" + std::to_string(r.bottom - r.top);
}

int Fail(const std::string& reason) {
    Log("failure=" + reason);
    Log("quit_tick=" + std::to_string(GetTickCount()));
    return 1;
}

int Run(HINSTANCE instance) {
    // The window comes first: the screen saver takes whatever window is in front two seconds after it started
    // the engine for the engine's, and the pack library looks for it when it is loaded.
    engine::win32::EngineWindow window(instance);
    engine::win32::OpenLog();
    Log("window_shown_tick=" + std::to_string(GetTickCount()));
    const RECT& bounds = window.Bounds();
    const RECT& scene = window.SceneArea();
    Log("window=" + RectText(bounds) + " scene=" + RectText(scene) + " dpi=" + engine::win32::DpiAwareness());
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, folder);
    Log(std::string("working_folder=") + folder);
    Log("start_tick=" + std::to_string(GetTickCount()));

    // The settings file is read through the runtime too; no pack holds it, so it comes from the disk.
    const auto controls = ReadThroughRuntime("Controls.cfg");
    Log(std::string("controls_cfg=") + (controls ? "found" : "missing"));
    const engine::EngineSettings settings = engine::ParseControls(
        controls ? std::string_view(reinterpret_cast<const char*>(controls->data()), controls->size())
                 : std::string_view());
    Log("settings=fps:" + std::to_string(settings.showFps) + " clock:" + std::to_string(settings.showClock) +
        " mouse:" + std::to_string(settings.quitOnMouse) +
        " speed:" + std::to_string(static_cast<int>(settings.speed)));

    window.QuitOnMouseMove(settings.quitOnMouse);

    const engine::win32::PackLibrary packs;
    if (!packs.Ready()) {
        return Fail("packvfs.dll");
    }
    Log(std::string("file_slots=") + (Runtime_FilesRedirected() ? "redirected" : "kernel32"));
    const std::uint32_t pack = packs.Mount(ProgramFolder() + kPackName);
    Log("pack_index=" + std::to_string(pack));
    if (pack == packvfs::kMountFailed) {
        return Fail("pack");
    }
    std::string missing;
    const auto assets = engine::LoadAssets(ReadThroughRuntime, missing);
    if (!assets) {
        return Fail("asset " + missing);
    }
    Log("assets=loaded");
    engine::win32::EngineAudio audio(ReadThroughRuntime, settings);

    // The host memory is declared first so that it outlives the library that keeps addresses into it.
    engine::win32::ProcessMemory memory;
    engine::win32::SparkLibrary sparks;
    if (!sparks.Ready()) {
        return Fail("sparkbank.dll");
    }
    engine::ParticleSystem particles(memory, sparks, assets->plan);
    const engine::Valley valley(assets->plan);
    engine::RenderSize renderSize(window.ScreenWidth(), window.ScreenHeight());
    const double speed = settings::RowOf(settings.speed).factor;
    const long lifetimeMs = std::atol(engine::win32::Environment("FROSTVALE_ZERO_LIFETIME_MS").c_str());
    // FROSTVALE_ZERO_SIZE=WxH fixes the internal size: small frames are quick even under an emulator.
    int fixedWidth = 0, fixedHeight = 0;
    if (std::sscanf(engine::win32::Environment("FROSTVALE_ZERO_SIZE").c_str(), "%dx%d", &fixedWidth,
                    &fixedHeight) != 2 ||
        fixedWidth <= 0 || fixedHeight <= 0) {
        fixedWidth = fixedHeight = 0;
    }

    // Frames come at most at the display's rate; between them the engine sleeps until the next is due or a
    // message arrives.
    engine::win32::FrameTimer timer(window);
    // FROSTVALE_ZERO_REFRESH_HZ paces at another rate than the display's: tests under an emulator, which
    // cannot draw as fast as a real display refreshes, see the pacing at a rate they can reach.
    const int reportedHz = engine::win32::DisplayRefreshHz();
    const int rateOverride = std::atoi(engine::win32::Environment("FROSTVALE_ZERO_REFRESH_HZ").c_str());
    engine::FramePacer pacer(rateOverride > 0 ? rateOverride : reportedHz);
    Log("refresh_hz=" + std::to_string(pacer.Hz()) + " reported=" + std::to_string(reportedHz) +
        " timer=" + timer.Kind());

    LARGE_INTEGER frequency, start, last;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    last = start;
    float frameSeconds = 1.0f / 30;
    double fpsSeconds = 0;
    int fpsFrames = 0;
    std::string fpsText = "FPS --";
    long frames = 0;
    double totalDrawMs = 0;
    while (window.Pump() && pacer.WaitForNextFrame(timer)) {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        const double elapsed = Seconds(start, now, frequency);
        if (lifetimeMs > 0 && elapsed * 1000.0 >= lifetimeMs) {
            window.RequestQuit("lifetime");
            break;
        }
        const engine::Pose pose = engine::PoseAt(assets->plan.flight, elapsed, speed);
        particles.Step(pose, frameSeconds);
        const engine::FrameView frame = fixedWidth ? window.Frame(fixedWidth, fixedHeight)
                                                   : window.Frame(renderSize.Width(), renderSize.Height());
        if (!frame.pixels) {
            return Fail("frame");
        }
        const engine::Camera camera(pose, frame.width, frame.height, kFieldOfView);
        valley.Draw(frame, camera, elapsed);
        particles.Draw(frame, camera, assets->flake.View(), assets->glint.View());
        if (frames < 5 || frames % 30 == 0) {
            Log("frame=" + std::to_string(frames) + " size=" + std::to_string(frame.width) + "x" +
                std::to_string(frame.height) + " live=" + std::to_string(particles.Live()) +
                " checksum=" + Hex(Checksum(frame)));
        }
        window.Present(settings.showFps ? fpsText : std::string(),
                       settings.showClock ? ClockText() : std::string());
        ++frames;
        audio.Service();

        LARGE_INTEGER done;
        QueryPerformanceCounter(&done);
        const double frameTime = Seconds(last, done, frequency);
        last = done;
        frameSeconds = static_cast<float>(frameSeconds * 0.8 + frameTime * 0.2);
        const double drawMs = Seconds(now, done, frequency) * 1000.0;
        renderSize.Observe(drawMs);
        totalDrawMs += drawMs;
        fpsSeconds += frameTime;
        if (++fpsFrames >= 10) {
            char text[32];
            std::snprintf(text, sizeof text, "FPS %.1f", fpsFrames / fpsSeconds);
            fpsText = text;
            fpsSeconds = 0;
            fpsFrames = 0;
        }
    }
    LARGE_INTEGER end;
    QueryPerformanceCounter(&end);
    char summary[96];
    std::snprintf(summary, sizeof summary, "frames=%ld seconds=%.3f draw_ms=%.2f", frames,
                  Seconds(start, end, frequency), frames ? totalDrawMs / frames : 0.0);
    Log(summary);
    Log("audio_buffers_played=" + std::to_string(audio.BuffersPlayed()));
    Log("quit_reason=" + window.QuitReason());
    Log("quit_tick=" + std::to_string(GetTickCount()));
    return 0;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    try {
        return Run(instance);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}
