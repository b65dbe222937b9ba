// A dialog model over the in-memory profile store, with a host and system information that record calls.
#pragma once

#include "adjustment_model.h"
#include "memory_profile_store.h"
#include "settings_texts.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace dialog::testing {

struct Recording_Host : Dialog_Host {
    void Hide_Window() override { ++hides; }
    void Terminate() override { ++terminates; }
    void Open_Document(const std::string& target, Show_Mode mode) override {
        opened.emplace_back(target, mode);
    }
    void Show_Error(const std::string& message) override { errors.push_back(message); }

    int hides = 0;
    int terminates = 0;
    std::vector<std::pair<std::string, Show_Mode>> opened;
    std::vector<std::string> errors;
};

struct Fake_System_Info : System_Info {
    std::optional<std::uint32_t> Video_Memory_Bytes() override {
        ++measurements;
        return video_bytes;
    }
    double Cpu_MHz() override { return 2400.97; }
    Memory_Status Memory() override { return {57, 4294967295u}; }
    std::string Long_Time_Text() override { return time_text; }
    Calendar_Date Today() override { return today; }

    std::optional<std::uint32_t> video_bytes = 268435456u;
    std::string time_text = "13:14:15";
    Calendar_Date today{2024, 5, 17};
    int measurements = 0;
};

using saver::testing::Default_Dialog_Text;
using saver::testing::Default_Engine_Text;
using saver::testing::Dialog_File;
using saver::testing::Engine_File;
using saver::testing::Memory_Profile_Store;

// One program run: a fresh dialog over the store that persists between runs.
struct Dialog_Run {
    explicit Dialog_Run(Memory_Profile_Store& store)
        : model(host, store, saver::Settings_Files{Engine_File, Dialog_File},
                Dialog_Paths{"C:\\Saver\\Info\\", "help.html",
                             "http://www.example.com/frostvale-3d-screensaver.shtml",
                             "http://www.example.com/support.shtml"},
                system) {}

    Recording_Host host;
    Fake_System_Info system;
    Adjustment_Model model;
};

} // namespace dialog::testing
