// The engine's music and chimes through the system's default wave output. Everything runs on the engine's
// one thread: the device is opened without a callback, and the frame loop hands it fresh buffers as it
// finishes the old ones. Without a device, or with both parts switched off, the engine stays silent.
#pragma once

#include "engine/core/audio_mix.h"

#include <windows.h>

#include <mmsystem.h>

#include <array>
#include <optional>
#include <vector>

namespace engine::win32 {

class EngineAudio {
  public:
    // Loads the sounds and starts the output when the settings ask for any; logs "audio=" with the outcome.
    EngineAudio(const engine::FileReader& read, const engine::EngineSettings& settings);
    ~EngineAudio();
    EngineAudio(const EngineAudio&) = delete;
    EngineAudio& operator=(const EngineAudio&) = delete;
    // Refills whatever the device has played; call once a frame.
    void Service();
    // Buffers the device has played and handed back so far: the system's sound threads at work.
    long BuffersPlayed() const { return buffersPlayed_; }

  private:
    static constexpr int kBuffers = 6;
    static constexpr int kBufferSamples = 2048; // about 0.19 s at 11025 Hz: about a second queued in all

    bool Open();
    void Queue(WAVEHDR& header);

    std::optional<engine::AudioMixer> mixer_;
    HWAVEOUT device_ = nullptr;
    std::array<WAVEHDR, kBuffers> headers_{};
    std::vector<std::int16_t> samples_;
    long buffersPlayed_ = 0;
};

} // namespace engine::win32
