#include "dialog_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace dialog::testing {
namespace {

class Dialog_Test : public ::testing::Test {
  protected:
    Memory_Profile_Store store;
    std::unique_ptr<Dialog_Run> run = Start();

    std::unique_ptr<Dialog_Run> Start() {
        auto next = std::make_unique<Dialog_Run>(store);
        next->model.Opening_Finish();
        return next;
    }
    Adjustment_Model& Model() { return run->model; }
    saver::Adjustment_Controls& C() { return run->model.Controls(); }
    void Run_Speed_Timers() {
        for (int ticks = 0; ticks < 200 && (Model().Speed().Up_Timer || Model().Speed().Down_Timer);
             ++ticks) {
            if (Model().Speed().Up_Timer) {
                Model().Up_Timer_Tick();
            }
            if (Model().Speed().Down_Timer) {
                Model().Down_Timer_Tick();
            }
        }
        ASSERT_FALSE(Model().Speed().Up_Timer || Model().Speed().Down_Timer) << "the indicator never stopped";
    }
    int Percent() { return C().glProgressBar_Volume_SceneSpeed.Percent(); }
};

TEST_F(Dialog_Test, FirstRunShowsTheDefaultsWithApplyAndRestoreDisabled) {
    EXPECT_TRUE(Model().Pages_Visible());
    EXPECT_EQ(C().TrackBar_Volume_Music.Position(), 65);
    EXPECT_EQ(C().TrackBar_Volume_SoundFX.Position(), 65);
    EXPECT_EQ(C().Label35.Caption(), "35");
    EXPECT_EQ(C().Label4.Caption(), "35");
    EXPECT_EQ(Model().Volume(Volume_Channel::Music).Indicator_Percent, 36);
    EXPECT_EQ(Model().Volume(Volume_Channel::SoundFX).Indicator_Percent, 36);
    EXPECT_TRUE(C().CheckBox_Time.Checked());
    EXPECT_FALSE(C().CheckBox_FPS.Checked() || C().CheckBox_ExitMouse.Checked() ||
                 C().CheckBox_NoMusic.Checked() || C().CheckBox_NoSoundFX.Checked());
    EXPECT_EQ(Percent(), 55);
    EXPECT_EQ(C().glProgressBar_Volume_SceneSpeed.Caption(), "Normal      ");
    EXPECT_EQ(C().UpDown1.Position(), 50);
    EXPECT_FALSE(Model().Apply_Enabled());
    EXPECT_FALSE(Model().Restore_Enabled());
}

TEST_F(Dialog_Test, PagesStayHiddenUntilTheOpeningHasFinished) {
    Dialog_Run fresh(store);
    EXPECT_FALSE(fresh.model.Pages_Visible());
    EXPECT_EQ(fresh.model.Controls().TrackBar_Volume_Music.Position(), 50); // design state, nothing loaded
}

TEST_F(Dialog_Test, SliderPositionDrivesReadoutAndIndicator) {
    struct Case {
        int asked, position;
        const char* readout;
        int indicator;
    };
    for (const Case& c : {Case{0, 0, "100", 101}, Case{100, 100, "0", 1}, Case{-5, 0, "100", 101},
                          Case{150, 100, "0", 1}, Case{30, 30, "70", 71}}) {
        SCOPED_TRACE(c.asked);
        Model().Set_Volume_Position(Volume_Channel::SoundFX, c.asked);
        EXPECT_EQ(C().TrackBar_Volume_SoundFX.Position(), c.position);
        EXPECT_EQ(C().Label4.Caption(), c.readout);
        EXPECT_EQ(Model().Volume(Volume_Channel::SoundFX).Indicator_Percent, c.indicator);
    }
    EXPECT_EQ(C().Label35.Caption(), "35") << "the other slider's readout must not move";
}

TEST_F(Dialog_Test, VolumeLabelClickResetsThatSliderToTheMiddle) {
    Model().Set_Volume_Position(Volume_Channel::Music, 0);
    Model().Volume_Label_Click(Volume_Channel::Music);
    EXPECT_EQ(C().TrackBar_Volume_Music.Position(), 50);
    EXPECT_EQ(C().Label35.Caption(), "50");
    EXPECT_EQ(Model().Volume(Volume_Channel::Music).Indicator_Percent, 51);
    EXPECT_EQ(C().TrackBar_Volume_SoundFX.Position(), 65);
    EXPECT_FALSE(Model().Apply_Enabled()) << "a label click does not enable Apply by itself";
}

TEST_F(Dialog_Test, MuteBoxesHideTheirGroupsAndStayHiddenOnTheNextStart) {
    Model().Set_Checked(C().CheckBox_NoMusic, true);
    EXPECT_FALSE(Model().Volume(Volume_Channel::Music).Group_Visible);
    EXPECT_TRUE(Model().Volume(Volume_Channel::SoundFX).Group_Visible);
    Model().Set_Checked(C().CheckBox_NoSoundFX, true);
    EXPECT_FALSE(Model().Volume(Volume_Channel::SoundFX).Group_Visible);
    EXPECT_FALSE(Model().Apply_Enabled()) << "toggling a mute box does not enable Apply by itself";
    Model().Apply_Click();
    EXPECT_NE(store.Text(Engine_File).find("music_on=0\r\nsound_on=0\r\nmusic_vo=35\r\nsound_vo=35"),
              std::string::npos);

    run = Start();
    EXPECT_FALSE(Model().Volume(Volume_Channel::Music).Group_Visible);
    EXPECT_FALSE(Model().Volume(Volume_Channel::SoundFX).Group_Visible);
    Model().Set_Checked(C().CheckBox_NoMusic, false);
    EXPECT_TRUE(Model().Volume(Volume_Channel::Music).Group_Visible);
}

TEST_F(Dialog_Test, EventsThatEnableApplyAndRestore) {
    const std::vector<std::pair<const char*, std::function<void(Adjustment_Model&)>>> enablers = {
        {"options focus", [](Adjustment_Model& m) { m.Options_Focus_Enter(); }},
        {"volume group focus", [](Adjustment_Model& m) { m.Volume_Group_Focus_Enter(); }},
        {"page change", [](Adjustment_Model& m) { m.Page_Change(Page::Sound); }},
        {"up-down click", [](Adjustment_Model& m) { m.UpDown1_Click(Arrow::Down); }},
    };
    for (const auto& [name, enable] : enablers) {
        SCOPED_TRACE(name);
        run = Start();
        enable(Model());
        EXPECT_TRUE(Model().Apply_Enabled());
        EXPECT_TRUE(Model().Restore_Enabled());
    }
    Model().Apply_Click();
    EXPECT_FALSE(Model().Apply_Enabled());
    EXPECT_TRUE(Model().Restore_Enabled()) << "Apply disables only itself";
}

TEST_F(Dialog_Test, ApplyWritesBothFilesAndKeepsTheDialogOpen) {
    Model().Options_Focus_Enter();
    Model().Apply_Click();
    EXPECT_EQ(store.Text(Engine_File), Default_Engine_Text);
    EXPECT_EQ(store.Text(Dialog_File), Default_Dialog_Text);
    EXPECT_EQ(run->host.hides, 0);
    EXPECT_EQ(run->host.terminates, 0);
}

TEST_F(Dialog_Test, OkAppliesOnlyWhenApplyIsEnabledThenTheHideStepSavesAgain) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        run = Start();
        if (enabled) {
            Model().Options_Focus_Enter();
        }
        const int deletes_before = store.Deletes();
        Model().OK_Click();
        // Apply_Settings deletes both files before it writes them.
        EXPECT_EQ((store.Deletes() - deletes_before) / 2, enabled ? 2 : 1);
        EXPECT_EQ(run->host.hides, 1);
        EXPECT_EQ(run->host.terminates, 1);
        EXPECT_EQ(store.Text(Dialog_File), Default_Dialog_Text);
    }
}

TEST_F(Dialog_Test, EveryWayOfLeavingSavesTheChangesOnce) {
    const std::vector<std::pair<const char*, std::function<void(Adjustment_Model&)>>> leaves = {
        {"Cancel", [](Adjustment_Model& m) { m.Cancel_Click(); }},
        {"Esc", [](Adjustment_Model& m) { EXPECT_TRUE(m.Key_Down(Virtual_Key_Escape)); }},
        {"close request", [](Adjustment_Model& m) { EXPECT_TRUE(m.Close_Query()); }},
        {"window hidden", [](Adjustment_Model& m) { m.Form_Hide(); }},
        {"Cancel then Esc",
         [](Adjustment_Model& m) {
             m.Cancel_Click();
             m.Key_Down(Virtual_Key_Escape);
             m.Form_Hide();
         }},
    };
    for (const auto& [name, leave] : leaves) {
        SCOPED_TRACE(name);
        store = Memory_Profile_Store();
        run = Start();
        Model().Set_Checked(C().CheckBox_FPS, true);
        Model().Set_Volume_Position(Volume_Channel::Music, 0);
        const int deletes_before = store.Deletes();
        leave(Model());
        EXPECT_TRUE(Model().Hidden());
        EXPECT_EQ(run->host.terminates, 1);
        EXPECT_EQ(store.Deletes() - deletes_before, 2) << "the hide step saves exactly once";
        EXPECT_NE(store.Text(Engine_File).find("fpsch_on=1"), std::string::npos);
        EXPECT_NE(store.Text(Engine_File).find("music_vo=99"), std::string::npos);

        run = Start();
        EXPECT_TRUE(C().CheckBox_FPS.Checked());
        EXPECT_EQ(C().Label35.Caption(), "100");
    }
}

TEST_F(Dialog_Test, RestoreErasesBothSectionsAndLeavingThenWritesTheDefaults) {
    Model().Set_Checked(C().CheckBox_ExitMouse, true);
    Model().Set_Checked(C().CheckBox_NoMusic, true);
    Model().Set_Volume_Position(Volume_Channel::SoundFX, 10);
    Model().Options_Focus_Enter();
    Model().Apply_Click();

    Model().Restore_Click();
    EXPECT_TRUE(Model().Pages_Visible());
    EXPECT_FALSE(Model().Apply_Enabled());
    EXPECT_FALSE(Model().Restore_Enabled());
    EXPECT_EQ(store.Text(Engine_File), "") << "Restore writes no values";
    EXPECT_EQ(store.Text(Dialog_File), "");
    EXPECT_FALSE(C().CheckBox_ExitMouse.Checked());
    EXPECT_TRUE(Model().Volume(Volume_Channel::Music).Group_Visible);
    EXPECT_EQ(C().TrackBar_Volume_SoundFX.Position(), 65);

    Model().Cancel_Click();
    EXPECT_EQ(store.Text(Engine_File), Default_Engine_Text);
    EXPECT_EQ(store.Text(Dialog_File), Default_Dialog_Text);
}

TEST_F(Dialog_Test, CameraSpeedArrowsStepTheIndicatorToTheirBand) {
    struct Case {
        const char* name;
        std::vector<Arrow> clicks; // each followed by the timers running to their end
        int position;
        const char* caption;
        int low, high; // the indicator ends one step past the target
    };
    const Case cases[] = {
        {"Normal to Fast", {Arrow::Up}, 100, "Fast    ", 99, 100},
        {"Normal to Slow", {Arrow::Down}, 0, "Slow      ", 1, 2},
        {"Fast back to Normal", {Arrow::Up, Arrow::Down}, 50, "Normal      ", 48, 49},
        {"Slow up to Normal", {Arrow::Down, Arrow::Up}, 50, "Normal      ", 51, 52},
        {"up at the top end", {Arrow::Up, Arrow::Up}, 100, "Fast    ", 99, 100},
        {"down at the bottom end", {Arrow::Down, Arrow::Down}, 0, "Slow      ", 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run = Start();
        for (Arrow arrow : c.clicks) {
            Model().UpDown1_Click(arrow);
            Run_Speed_Timers();
        }
        EXPECT_EQ(C().UpDown1.Position(), c.position);
        EXPECT_EQ(C().glProgressBar_Volume_SceneSpeed.Caption(), c.caption);
        EXPECT_GE(Percent(), c.low);
        EXPECT_LE(Percent(), c.high);
        EXPECT_NE(saver::Band_Of(Percent()), saver::Speed_Band::None);
    }
}

TEST_F(Dialog_Test, QuickUpArrowsFromSlowEndAtFastWithOneTimer) {
    store.Write_String(Dialog_File, saver::Adjustment_Section, "glProgressBar_Volume_SceneSpeed .Percent",
                       "1");
    run = Start();
    ASSERT_EQ(Percent(), 1);
    Model().UpDown1_Click(Arrow::Up);
    EXPECT_EQ(Model().Speed().Target, 50);
    for (int i = 0; i < 5; ++i) {
        Model().Up_Timer_Tick();
    }
    Model().UpDown1_Click(Arrow::Up);
    EXPECT_EQ(Model().Speed().Target, 98);
    EXPECT_TRUE(Model().Speed().Up_Timer);
    EXPECT_FALSE(Model().Speed().Down_Timer);
    Run_Speed_Timers();
    EXPECT_TRUE(Percent() == 99 || Percent() == 100) << Percent();
}

TEST_F(Dialog_Test, ReversingWhileMovingStopsTheRunningTimerAtItsNextTick) {
    Model().UpDown1_Click(Arrow::Up); // towards 98
    for (int i = 0; i < 10; ++i) {
        Model().Up_Timer_Tick();
    }
    ASSERT_EQ(Percent(), 75);
    Model().UpDown1_Click(Arrow::Down); // Normal again, target 50 below the running up timer
    EXPECT_TRUE(Model().Speed().Up_Timer);
    EXPECT_TRUE(Model().Speed().Down_Timer);
    Model().Up_Timer_Tick();
    EXPECT_FALSE(Model().Speed().Up_Timer);
    EXPECT_EQ(Percent(), 75);
    Run_Speed_Timers();
    EXPECT_EQ(Percent(), 49);
}

TEST_F(Dialog_Test, ApplyBetweenBandsWritesNoSpeedAndTheNextStartShowsNormal) {
    Model().UpDown1_Click(Arrow::Down); // from 55 towards 3
    for (int i = 0; i < 12; ++i) {
        Model().Down_Timer_Tick();
    }
    ASSERT_EQ(Percent(), 31);
    Model().Apply_Click();
    EXPECT_EQ(store.Text(Engine_File).find("speed_mo"), std::string::npos);
    EXPECT_EQ(store.Text(Dialog_File).find(".Percent"), std::string::npos);

    run = Start();
    EXPECT_EQ(Percent(), 55);
    EXPECT_EQ(C().glProgressBar_Volume_SceneSpeed.Caption(), "Normal      ");
}

TEST_F(Dialog_Test, SavedValueEqualToTheDesignStateRunsNoChangeHandler) {
    store.Write_String(Dialog_File, saver::Adjustment_Section, "TrackBar_Volume_Music .Position", "50");
    run = Start();
    EXPECT_EQ(C().Label35.Caption(), "50") << "the load writes the readout itself";
    EXPECT_EQ(Model().Volume(Volume_Channel::Music).Indicator_Percent, 50)
        << "the indicator keeps its design percent";
    EXPECT_EQ(Model().Volume(Volume_Channel::SoundFX).Indicator_Percent, 36);
}

TEST_F(Dialog_Test, FailedSaveOnAClickIsShownAndTheDialogGoesOn) {
    store.Refuse_Writes(Engine_File);
    Model().Options_Focus_Enter();
    Model().OK_Click();
    ASSERT_EQ(run->host.errors.size(), 1u);
    EXPECT_EQ(run->host.errors[0], "Unable to write to " + Engine_File);
    EXPECT_FALSE(Model().Apply_Enabled());
    EXPECT_FALSE(Model().Hidden()) << "OK stops at the failed save";
    EXPECT_EQ(run->host.terminates, 0);
    EXPECT_FALSE(store.Exists(Dialog_File))
        << "a failure in the engine file leaves the dialog file unwritten";
}

TEST_F(Dialog_Test, FailedSaveInTheHideStepIsShownAndTheProgramStillEnds) {
    store.Refuse_Writes(Dialog_File);
    Model().Cancel_Click();
    ASSERT_EQ(run->host.errors.size(), 1u);
    EXPECT_EQ(run->host.errors[0], "Unable to write to " + Dialog_File);
    EXPECT_EQ(run->host.terminates, 1);
}

TEST_F(Dialog_Test, FailedRestoreIsShownAndThePagesComeBack) {
    store.Refuse_Writes(Engine_File);
    Model().Restore_Click();
    EXPECT_EQ(run->host.errors.size(), 1u);
    EXPECT_TRUE(Model().Pages_Visible());
}

TEST_F(Dialog_Test, KeysHelpAndLinksOpenTheirDocuments) {
    EXPECT_TRUE(Model().Key_Down(Virtual_Key_F1));
    EXPECT_FALSE(Model().Key_Down('A'));
    EXPECT_FALSE(Model().Key_Down(13));
    Model().Help_Click();
    Model().Support_Click();
    Model().Home_Click();
    Model().Logo_Mouse_Down();
    const std::vector<std::pair<std::string, Show_Mode>> expected = {
        {"C:\\Saver\\Info\\help.html", Show_Mode::Normal},
        {"C:\\Saver\\Info\\help.html", Show_Mode::Normal},
        {"http://www.example.com/support.shtml", Show_Mode::Hide},
        {"http://www.example.com/frostvale-3d-screensaver.shtml", Show_Mode::Hide},
        {"http://www.example.com/frostvale-3d-screensaver.shtml", Show_Mode::Maximized},
    };
    EXPECT_EQ(run->host.opened, expected);
    EXPECT_FALSE(Model().Hidden());
}

TEST_F(Dialog_Test, LinkColoursFollowThePointerAndTheClicks) {
    struct Step {
        const char* name;
        std::function<void(Adjustment_Model&)> act;
        Rgb support, home;
    };
    const Step steps[] = {
        {"over support", [](Adjustment_Model& m) { m.Mouse_Over_Support(); }, Link_Fuchsia, Link_Blue},
        {"over home", [](Adjustment_Model& m) { m.Mouse_Over_Home(); }, Link_Blue, Link_Fuchsia},
        {"home clicked", [](Adjustment_Model& m) { m.Home_Click(); }, Link_Blue, Link_Maroon},
        {"over the box", [](Adjustment_Model& m) { m.Mouse_Over_Links_Box(); }, Link_Blue, Link_Blue},
        {"support clicked", [](Adjustment_Model& m) { m.Support_Click(); }, Link_Maroon, Link_Blue},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act(Model());
        EXPECT_EQ(Model().Support_Link_Colour(), s.support);
        EXPECT_EQ(Model().Home_Link_Colour(), s.home);
    }
}

TEST_F(Dialog_Test, AboutPageMeasuresOnceAndItsClockRunsOnlyWhileShown) {
    Model().Page_Change(Page::Sound);
    EXPECT_TRUE(Model().About().First_Show());
    EXPECT_FALSE(Model().About().Clock_Running());

    Model().Page_Change(Page::About);
    EXPECT_EQ(run->system.measurements, 1);
    EXPECT_TRUE(Model().About().Clock_Running());
    EXPECT_EQ(Model().About().Video_Memory_Label(), "268 Mb");
    EXPECT_EQ(Model().About().Cpu_Speed_Label(), "2400 MHz");
    EXPECT_EQ(Model().About().RAM_Load_Label(), "57%");
    EXPECT_EQ(Model().About().RAM_Total_Label(), "4294 Mb");
    EXPECT_EQ(Model().About().Date(), (Calendar_Date{2024, 5, 17}));
    EXPECT_TRUE(Model().Apply_Enabled());

    Model().Page_Change(Page::Main);
    EXPECT_FALSE(Model().About().Clock_Running());
    Model().Page_Change(Page::About);
    EXPECT_TRUE(Model().About().Clock_Running());
    EXPECT_EQ(run->system.measurements, 1);
}

} // namespace
} // namespace dialog::testing
