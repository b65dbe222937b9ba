/*
 * Plays the engine's mixer through the default wave output and keeps it fed from the frame loop.
 * The constructor turns the settings into levels, loads the sounds, then Open prepares six buffers
 * cut from one sample block and queues each with fresh mix. Service requeues any buffer the device
 * has marked done, and the destructor resets, unprepares and closes. If loading or opening fails,
 * the device handle stays null, so Service and the destructor do nothing.
 */
#include "engine/win32/engine_audio.h"

#include "engine/win32/engine_log.h"

namespace engine::win32 {

EngineAudio::EngineAudio(const engine::FileReader& read, const engine::EngineSettings& settings) {
    const engine::AudioLevels levels = engine::LevelsFor(settings);
    if (levels.Silent()) {
        Log("audio=off");
        return;
    }
    std::string failed;
    mixer_ = engine::LoadAudio(read, levels, failed);
    if (!mixer_) {
        // The scene does not need its sounds: an unreadable one leaves the engine silent, not stopped.
        Log("audio=asset " + failed);
        return;
    }
    Log(Open() ? "audio=playing" : "audio=no-device");
}

bool EngineAudio::Open() {
    // No device, no open: asking for one that is not there costs time on some systems.
    if (waveOutGetNumDevs() == 0) {
        return false;
    }
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = static_cast<DWORD>(mixer_->Rate());
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    // On failure the handle is set back to null, which is what Service and the destructor test
    // for.
    if (waveOutOpen(&device_, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
        device_ = nullptr;
        return false;
    }
    // One block holds all buffers; each header points at its own slice of mono 16-bit samples, so
    // its length in bytes is the sample count times two.
    samples_.resize(static_cast<std::size_t>(kBuffers) * kBufferSamples);
    for (int i = 0; i < kBuffers; ++i) {
        WAVEHDR& header = headers_[i];
        header.lpData =
            reinterpret_cast<LPSTR>(samples_.data() + static_cast<std::size_t>(i) * kBufferSamples);
        header.dwBufferLength = kBufferSamples * 2;
        if (waveOutPrepareHeader(device_, &header, sizeof header) != MMSYSERR_NOERROR) {
            // With its flags cleared, this header never shows WHDR_PREPARED, so Service skips it
            // and Open still succeeds with fewer buffers.
            header.dwFlags = 0;
            continue;
        }
        Queue(header);
    }
    return true;
}

void EngineAudio::Queue(WAVEHDR& header) {
    mixer_->Fill({reinterpret_cast<std::int16_t*>(header.lpData), kBufferSamples});
    // Clearing DONE stops Service from queueing it again until the device hands it back.
    header.dwFlags &= ~WHDR_DONE;
    waveOutWrite(device_, &header, sizeof header);
}

void EngineAudio::Service() {
    if (!device_) {
        return;
    }
    for (WAVEHDR& header : headers_) {
        if ((header.dwFlags & WHDR_PREPARED) && (header.dwFlags & WHDR_DONE)) {
            ++buffersPlayed_;
            Queue(header);
        }
    }
}

EngineAudio::~EngineAudio() {
    if (!device_) {
        return;
    }
    waveOutReset(device_); // hands every queued buffer back, marked done
    for (WAVEHDR& header : headers_) {
        if (header.dwFlags & WHDR_PREPARED) {
            waveOutUnprepareHeader(device_, &header, sizeof header);
        }
    }
    waveOutClose(device_);
    // The mixer is always loaded here, because the handle is only set after it loads.
    Log("chimes=" + std::to_string(mixer_->ChimesStarted()));
}

} // namespace engine::win32
