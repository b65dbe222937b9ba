// A dialog model over the in-memory profile store, with a host and system information that record calls.
#pragma once

#include "dialog/model/adjustment_model.h"
#include "settings/tests/support/memory_profile_store.h"
#include "settings/tests/support/settings_texts.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace dialog::testing {

// Records each host call instead of acting on it. Tests can then count hides and terminations and
// inspect the opened documents and error messages in order.
struct RecordingHost : DialogHost {
    void HideWindow() override { ++hides; }
    void Terminate() override { ++terminates; }
    void OpenDocument(const std::string& target, ShowMode mode) override {
        opened.emplace_back(target, mode);
    }
    void ShowError(const std::string& message) override { errors.push_back(message); }

    int hides = 0;
    int terminates = 0;
    std::vector<std::pair<std::string, ShowMode>> opened;
    std::vector<std::string> errors;
};

// Returns fixed or test-set values. Only VideoMemoryBytes counts a measurement, so each About-page
// measurement adds exactly one.
struct FakeSystemInfo : SystemInfo {
    std::optional<std::uint32_t> VideoMemoryBytes() override {
        ++measurements;
        return videoBytes;
    }
    double CpuMHz() override { return 2400.97; }
    MemoryStatus Memory() override { return memory; }
    std::string LongTimeText() override { return timeText; }
    CalendarDate Today() override { return today; }

    // 268435456 shows as 268 Mb; set it to std::nullopt to make the page show n/a.
    std::optional<std::uint32_t> videoBytes = 268435456u;
    // The reported load of 57 is used as is, and the total of 4294967295 shows as 4294 Mb.
    MemoryStatus memory{57, 4294967295u, 1000000000u};
    std::string timeText = "13:14:15";
    CalendarDate today{2024, 5, 17};
    int measurements = 0;
};

using settings::testing::kDefaultDialogText;
using settings::testing::kDefaultEngineText;
using settings::testing::kDialogFile;
using settings::testing::kEngineFile;
using settings::testing::MemoryProfileStore;

// One program run: a fresh dialog over the store that persists between runs.
struct DialogRun {
    // host and system are declared before model, so they already exist when the model is built
    // with them.
    explicit DialogRun(MemoryProfileStore& store)
        : model(host, store, settings::SettingsFiles{kEngineFile, kDialogFile},
                DialogPaths{"C:\\Saver\\Info\\", "help.html",
                            "http://www.example.com/frostvale-3d-screensaver.shtml",
                            "http://www.example.com/support.shtml"},
                system) {}

    RecordingHost host;
    FakeSystemInfo system;
    AdjustmentModel model;
};

} // namespace dialog::testing
