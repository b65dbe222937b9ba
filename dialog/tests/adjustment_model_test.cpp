/*
 * Drives AdjustmentModel through whole program runs over one in-memory profile store. Each test
 * checks the controls it shows, the Apply and Restore buttons, the two files it writes and how it
 * leaves. The fixture keeps the store across runs and replaces the DialogRun to act as the next
 * start, so what one run saves is what the next one loads. Camera speed tests tick the two
 * indicator timers by hand, either a fixed number of times or until both stop. The host and system
 * information record calls, so hides, terminations, opened documents, errors and measurements can
 * be counted.
 */
#include "dialog/tests/dialog_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace dialog::testing {
namespace {

class DialogTest : public ::testing::Test {
  protected:
    // Declared before run, so it already exists when run's initializer calls Start. Tests reassign
    // it to begin again from empty files.
    MemoryProfileStore store;
    std::unique_ptr<DialogRun> run = Start();

    // Builds a fresh run over the same store and finishes its opening, which loads the settings
    // and shows the pages. A bare DialogRun still holds the design values.
    std::unique_ptr<DialogRun> Start() {
        auto next = std::make_unique<DialogRun>(store);
        next->model.OpeningFinish();
        return next;
    }
    AdjustmentModel& Model() { return run->model; }
    const settings::AdjustmentControls& C() { return run->model.Controls(); }
    // Ticks each timer that is still on, up before down. A full sweep moves two points per tick,
    // so 200 ticks is far more than enough, and reaching the cap means a timer never switched
    // itself off.
    void RunSpeedTimers() {
        for (int ticks = 0; ticks < 200 && (Model().Speed().upTimer || Model().Speed().downTimer); ++ticks) {
            if (Model().Speed().upTimer) {
                Model().RaiseSpeedIndicator();
            }
            if (Model().Speed().downTimer) {
                Model().LowerSpeedIndicator();
            }
        }
        ASSERT_FALSE(Model().Speed().upTimer || Model().Speed().downTimer) << "the indicator never stopped";
    }
    int Percent() { return C().cameraSpeedPercent; }
};

// Position 65 is shown inverted: the readout is 100 − 65 = 35 and the indicator is one more than
// the readout, 36.
TEST_F(DialogTest, FirstRunShowsTheDefaultsWithApplyAndRestoreDisabled) {
    EXPECT_TRUE(Model().PagesVisible());
    EXPECT_EQ(C().musicVolumePosition, 65);
    EXPECT_EQ(C().soundFxVolumePosition, 65);
    EXPECT_EQ(C().musicVolumeReadout, "35");
    EXPECT_EQ(C().soundFxVolumeReadout, "35");
    EXPECT_EQ(Model().Volume(VolumeChannel::Music).indicatorPercent, 36);
    EXPECT_EQ(Model().Volume(VolumeChannel::SoundFX).indicatorPercent, 36);
    EXPECT_TRUE(C().showClock);
    EXPECT_FALSE(C().showFps || C().exitOnMouseMove || C().muteMusic || C().muteSoundFx);
    EXPECT_EQ(Percent(), 55);
    EXPECT_EQ(C().cameraSpeedCaption, "Normal      ");
    EXPECT_EQ(C().cameraSpeedArrows, 50);
    EXPECT_FALSE(Model().ApplyEnabled());
    EXPECT_FALSE(Model().RestoreEnabled());
}

TEST_F(DialogTest, PagesStayHiddenUntilTheOpeningHasFinished) {
    DialogRun fresh(store);
    EXPECT_FALSE(fresh.model.PagesVisible());
    EXPECT_EQ(fresh.model.Controls().musicVolumePosition, 50); // design state, nothing loaded
}

TEST_F(DialogTest, SliderPositionDrivesReadoutAndIndicator) {
    struct Case {
        int asked, position;
        const char* readout;
        int indicator;
    };
    // Positions are clamped to 0..100 first, so −5 behaves like 0 and 150 like 100. For example,
    // 30 gives readout 70 and indicator 71.
    for (const Case& c : {Case{0, 0, "100", 101}, Case{100, 100, "0", 1}, Case{-5, 0, "100", 101},
                          Case{150, 100, "0", 1}, Case{30, 30, "70", 71}}) {
        SCOPED_TRACE(c.asked);
        Model().MoveVolumeSlider(VolumeChannel::SoundFX, c.asked);
        EXPECT_EQ(C().soundFxVolumePosition, c.position);
        EXPECT_EQ(C().soundFxVolumeReadout, c.readout);
        EXPECT_EQ(Model().Volume(VolumeChannel::SoundFX).indicatorPercent, c.indicator);
    }
    EXPECT_EQ(C().musicVolumeReadout, "35") << "the other slider's readout must not move";
}

TEST_F(DialogTest, VolumeLabelClickResetsThatSliderToTheMiddle) {
    Model().MoveVolumeSlider(VolumeChannel::Music, 0);
    Model().ResetVolume(VolumeChannel::Music);
    EXPECT_EQ(C().musicVolumePosition, 50);
    EXPECT_EQ(C().musicVolumeReadout, "50");
    EXPECT_EQ(Model().Volume(VolumeChannel::Music).indicatorPercent, 51);
    EXPECT_EQ(C().soundFxVolumePosition, 65);
    EXPECT_FALSE(Model().ApplyEnabled()) << "a label click does not enable Apply by itself";
}

TEST_F(DialogTest, MuteBoxesHideTheirGroupsAndStayHiddenOnTheNextStart) {
    Model().ToggleOption(Option::MuteMusic);
    EXPECT_FALSE(Model().Volume(VolumeChannel::Music).groupVisible);
    EXPECT_TRUE(Model().Volume(VolumeChannel::SoundFX).groupVisible);
    Model().ToggleOption(Option::MuteSoundFx);
    EXPECT_FALSE(Model().Volume(VolumeChannel::SoundFX).groupVisible);
    EXPECT_FALSE(Model().ApplyEnabled()) << "toggling a mute box does not enable Apply by itself";
    Model().Apply();
    // Apply is called directly here, so it saves even while ApplyEnabled is still false.
    EXPECT_NE(store.Text(kEngineFile).find("music_on=0\r\nsound_on=0\r\nmusic_vo=35\r\nsound_vo=35"),
              std::string::npos);

    // A new run over the same store shows the mute state coming back from the file, and unticking
    // the box shows the group again.
    run = Start();
    EXPECT_FALSE(Model().Volume(VolumeChannel::Music).groupVisible);
    EXPECT_FALSE(Model().Volume(VolumeChannel::SoundFX).groupVisible);
    Model().ToggleOption(Option::MuteMusic);
    EXPECT_TRUE(Model().Volume(VolumeChannel::Music).groupVisible);
}

TEST_F(DialogTest, EventsThatEnableApplyAndRestore) {
    // Each enabler runs on a fresh run, so one case's effect cannot carry into the next.
    const std::vector<std::pair<const char*, std::function<void(AdjustmentModel&)>>> enablers = {
        {"options focus", [](AdjustmentModel& m) { m.FocusOptions(); }},
        {"volume group focus", [](AdjustmentModel& m) { m.FocusVolumeGroup(); }},
        {"page change", [](AdjustmentModel& m) { m.PageChange(Page::Sound); }},
        {"up-down click", [](AdjustmentModel& m) { m.StepCameraSpeed(Arrow::Down); }},
    };
    for (const auto& [name, enable] : enablers) {
        SCOPED_TRACE(name);
        run = Start();
        enable(Model());
        EXPECT_TRUE(Model().ApplyEnabled());
        EXPECT_TRUE(Model().RestoreEnabled());
    }
    // Runs on the last case's run, where both buttons are enabled.
    Model().Apply();
    EXPECT_FALSE(Model().ApplyEnabled());
    EXPECT_TRUE(Model().RestoreEnabled()) << "Apply disables only itself";
}

TEST_F(DialogTest, ApplyWritesBothFilesAndKeepsTheDialogOpen) {
    Model().FocusOptions();
    Model().Apply();
    EXPECT_EQ(store.Text(kEngineFile), kDefaultEngineText);
    EXPECT_EQ(store.Text(kDialogFile), kDefaultDialogText);
    EXPECT_EQ(run->host.hides, 0);
    EXPECT_EQ(run->host.terminates, 0);
}

TEST_F(DialogTest, OkAppliesOnlyWhenApplyIsEnabledThenTheHideStepSavesAgain) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        run = Start();
        if (enabled) {
            Model().FocusOptions();
        }
        // The store keeps a running total, so only the difference across Ok matters. With Apply
        // enabled, OK saves twice, once through its apply and again in the hide step; otherwise it
        // saves only in the hide step.
        const int deletesBefore = store.Deletes();
        Model().Ok();
        // ApplySettings deletes both files before it writes them.
        EXPECT_EQ((store.Deletes() - deletesBefore) / 2, enabled ? 2 : 1);
        EXPECT_EQ(run->host.hides, 1);
        EXPECT_EQ(run->host.terminates, 1);
        EXPECT_EQ(store.Text(kDialogFile), kDefaultDialogText);
    }
}

TEST_F(DialogTest, EveryWayOfLeavingSavesTheChangesOnce) {
    const std::vector<std::pair<const char*, std::function<void(AdjustmentModel&)>>> leaves = {
        {"Cancel", [](AdjustmentModel& m) { m.Cancel(); }},
        {"Esc", [](AdjustmentModel& m) { EXPECT_TRUE(m.PressKey(kVirtualKeyEscape)); }},
        {"close request", [](AdjustmentModel& m) { EXPECT_TRUE(m.RequestClose()); }},
        {"window hidden", [](AdjustmentModel& m) { m.WindowHidden(); }},
        {"Cancel then Esc",
         [](AdjustmentModel& m) {
             // Leaving again after the first leave, and hiding once more, must still save only
             // once, so only the first way out saves.
             m.Cancel();
             m.PressKey(kVirtualKeyEscape);
             m.WindowHidden();
         }},
    };
    for (const auto& [name, leave] : leaves) {
        SCOPED_TRACE(name);
        // A fresh store keeps the files saved by earlier cases from satisfying this case's checks.
        store = MemoryProfileStore();
        run = Start();
        Model().ToggleOption(Option::ShowFps);
        Model().MoveVolumeSlider(VolumeChannel::Music, 0);
        const int deletesBefore = store.Deletes();
        leave(Model());
        EXPECT_TRUE(Model().Hidden());
        EXPECT_EQ(run->host.terminates, 1);
        EXPECT_EQ(store.Deletes() - deletesBefore, 2) << "the hide step saves exactly once";
        EXPECT_NE(store.Text(kEngineFile).find("fpsch_on=1"), std::string::npos);
        EXPECT_NE(store.Text(kEngineFile).find("music_vo=99"), std::string::npos);

        // The next start reads the saved changes back: the FPS box ticked and the music slider at
        // its top end.
        run = Start();
        EXPECT_TRUE(C().showFps);
        EXPECT_EQ(C().musicVolumeReadout, "100");
    }
}

TEST_F(DialogTest, RestoreErasesBothSectionsAndLeavingThenWritesTheDefaults) {
    Model().ToggleOption(Option::ExitOnMouseMove);
    Model().ToggleOption(Option::MuteMusic);
    Model().MoveVolumeSlider(VolumeChannel::SoundFX, 10);
    Model().FocusOptions();
    Model().Apply();

    // Restore erases the sections instead of writing defaults, so both files read as empty until
    // the next save. The controls return to the defaults straight away.
    Model().RestoreDefaults();
    EXPECT_TRUE(Model().PagesVisible());
    EXPECT_FALSE(Model().ApplyEnabled());
    EXPECT_FALSE(Model().RestoreEnabled());
    EXPECT_EQ(store.Text(kEngineFile), "") << "Restore writes no values";
    EXPECT_EQ(store.Text(kDialogFile), "");
    EXPECT_FALSE(C().exitOnMouseMove);
    EXPECT_TRUE(Model().Volume(VolumeChannel::Music).groupVisible);
    EXPECT_EQ(C().soundFxVolumePosition, 65);

    // Leaving then saves the defaults now shown, which gives the same texts as a first run's save.
    Model().Cancel();
    EXPECT_EQ(store.Text(kEngineFile), kDefaultEngineText);
    EXPECT_EQ(store.Text(kDialogFile), kDefaultDialogText);
}

TEST_F(DialogTest, CameraSpeedArrowsStepTheIndicatorToTheirBand) {
    struct Case {
        const char* name;
        std::vector<Arrow> clicks; // each followed by the timers running to their end
        int position;
        const char* caption;
        int low, high; // the indicator ends one step past the target
    };
    // Up moves the arrows to 100 and Down to 0, and from either end the opposite arrow returns
    // them to 50. The indicator ends one step past its target in its direction of travel, so
    // coming down to Normal ends at 48 or 49 and coming up ends at 51 or 52. A second click at an
    // end changes nothing.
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
            Model().StepCameraSpeed(arrow);
            RunSpeedTimers();
        }
        EXPECT_EQ(C().cameraSpeedArrows, c.position);
        EXPECT_EQ(C().cameraSpeedCaption, c.caption);
        EXPECT_GE(Percent(), c.low);
        EXPECT_LE(Percent(), c.high);
        // The final percent must fall inside a named band, which is what lets Apply write it.
        EXPECT_NE(settings::BandOf(Percent()), nullptr);
    }
}

TEST_F(DialogTest, QuickUpArrowsFromSlowEndAtFastWithOneTimer) {
    // Seeds the saved indicator percent at 1 so the run starts near the bottom.
    store.WriteString(kDialogFile, settings::adjustment_file::kSection,
                      "glProgressBar_Volume_SceneSpeed .Percent", "1");
    run = Start();
    ASSERT_EQ(Percent(), 1);
    // The first Up aims at 50. After five ticks of two points the indicator is at 11, and the
    // second Up retargets the same up timer to 98 instead of starting the down one.
    Model().StepCameraSpeed(Arrow::Up);
    EXPECT_EQ(Model().Speed().target, 50);
    for (int i = 0; i < 5; ++i) {
        Model().RaiseSpeedIndicator();
    }
    Model().StepCameraSpeed(Arrow::Up);
    EXPECT_EQ(Model().Speed().target, 98);
    EXPECT_TRUE(Model().Speed().upTimer);
    EXPECT_FALSE(Model().Speed().downTimer);
    RunSpeedTimers();
    EXPECT_TRUE(Percent() == 99 || Percent() == 100) << Percent();
}

TEST_F(DialogTest, ReversingWhileMovingStopsTheRunningTimerAtItsNextTick) {
    Model().StepCameraSpeed(Arrow::Up); // towards 98
    for (int i = 0; i < 10; ++i) {
        Model().RaiseSpeedIndicator();
    }
    // Ten ticks of two points each: 55 + 20 = 75.
    ASSERT_EQ(Percent(), 75);
    Model().StepCameraSpeed(Arrow::Down); // Normal again, target 50 below the running up timer
    EXPECT_TRUE(Model().Speed().upTimer);
    EXPECT_TRUE(Model().Speed().downTimer);
    // The up timer's next tick finds the target now below it and only switches itself off, leaving
    // 75. The down timer then carries the indicator one step past 50, to 49.
    Model().RaiseSpeedIndicator();
    EXPECT_FALSE(Model().Speed().upTimer);
    EXPECT_EQ(Percent(), 75);
    RunSpeedTimers();
    EXPECT_EQ(Percent(), 49);
}

TEST_F(DialogTest, ApplyBetweenBandsWritesNoSpeedAndTheNextStartShowsNormal) {
    Model().StepCameraSpeed(Arrow::Down); // from 55 towards 3
    for (int i = 0; i < 12; ++i) {
        Model().LowerSpeedIndicator();
    }
    // Twelve ticks of two points down from 55 give 31, which lies in no band.
    ASSERT_EQ(Percent(), 31);
    // At a percent outside every band, Apply writes neither the engine speed nor the saved
    // indicator percent.
    Model().Apply();
    EXPECT_EQ(store.Text(kEngineFile).find("speed_mo"), std::string::npos);
    EXPECT_EQ(store.Text(kDialogFile).find(".Percent"), std::string::npos);

    run = Start();
    // With no saved percent, the next start falls back to the default 55 and the Normal caption.
    EXPECT_EQ(Percent(), 55);
    EXPECT_EQ(C().cameraSpeedCaption, "Normal      ");
}

TEST_F(DialogTest, SliderTheLoadLeavesInPlaceKeepsItsDesignIndicator) {
    // Position 50 is the slider's design position, so the load does not move it and nothing
    // recomputes the indicator. It keeps its design 50 instead of the 51 a move to 50 gives.
    store.WriteString(kDialogFile, settings::adjustment_file::kSection, "TrackBar_Volume_Music .Position",
                      "50");
    run = Start();
    EXPECT_EQ(C().musicVolumeReadout, "50") << "the load writes the readout itself";
    EXPECT_EQ(Model().Volume(VolumeChannel::Music).indicatorPercent, 50)
        << "the indicator keeps its design percent";
    EXPECT_EQ(Model().Volume(VolumeChannel::SoundFX).indicatorPercent, 36);
}

TEST_F(DialogTest, FailedSaveOnAClickIsShownAndTheDialogGoesOn) {
    // Refusing the engine file makes the first write of the save fail.
    store.RefuseWrites(kEngineFile);
    Model().FocusOptions();
    // OK with Apply enabled applies first. The failed save reports one error, disables Apply and
    // stops OK before it hides.
    Model().Ok();
    ASSERT_EQ(run->host.errors.size(), 1u);
    EXPECT_EQ(run->host.errors[0], "Unable to write to " + kEngineFile);
    EXPECT_FALSE(Model().ApplyEnabled());
    EXPECT_FALSE(Model().Hidden()) << "OK stops at the failed save";
    EXPECT_EQ(run->host.terminates, 0);
    EXPECT_FALSE(store.Exists(kDialogFile))
        << "a failure in the engine file leaves the dialog file unwritten";
}

TEST_F(DialogTest, FailedSaveInTheHideStepIsShownAndTheProgramStillEnds) {
    // The engine file is written first and succeeds, so only the dialog write fails. The hide step
    // reports it and still ends the program.
    store.RefuseWrites(kDialogFile);
    Model().Cancel();
    ASSERT_EQ(run->host.errors.size(), 1u);
    EXPECT_EQ(run->host.errors[0], "Unable to write to " + kDialogFile);
    EXPECT_EQ(run->host.terminates, 1);
}

TEST_F(DialogTest, FailedRestoreIsShownAndThePagesComeBack) {
    // With the engine file refused, the section erase fails and one error is reported, yet the
    // pages are shown again afterwards.
    store.RefuseWrites(kEngineFile);
    Model().RestoreDefaults();
    EXPECT_EQ(run->host.errors.size(), 1u);
    EXPECT_TRUE(Model().PagesVisible());
}

TEST_F(DialogTest, KeysHelpAndLinksOpenTheirDocuments) {
    // F1 opens help and reports the key as handled. A letter and code 13 report false.
    EXPECT_TRUE(Model().PressKey(kVirtualKeyF1));
    EXPECT_FALSE(Model().PressKey('A'));
    EXPECT_FALSE(Model().PressKey(13));
    Model().OpenHelp();
    Model().OpenSupportPage();
    Model().OpenHomePage();
    Model().PressLogo();
    // Help opens as folder plus file name in a normal window, the two web links open with the
    // hidden show mode, and the logo opens the home page maximized.
    const std::vector<std::pair<std::string, ShowMode>> expected = {
        {"C:\\Saver\\Info\\help.html", ShowMode::Normal},
        {"C:\\Saver\\Info\\help.html", ShowMode::Normal},
        {"http://www.example.com/support.shtml", ShowMode::Hide},
        {"http://www.example.com/frostvale-3d-screensaver.shtml", ShowMode::Hide},
        {"http://www.example.com/frostvale-3d-screensaver.shtml", ShowMode::Maximized},
    };
    EXPECT_EQ(run->host.opened, expected);
    EXPECT_FALSE(Model().Hidden());
}

TEST_F(DialogTest, LinkColoursFollowThePointerAndTheClicks) {
    struct Step {
        const char* name;
        std::function<void(AdjustmentModel&)> act;
        Rgb support, home;
    };
    // Pointing at a link turns it fuchsia and the other blue. A click turns the clicked link
    // maroon and the other blue, and pointing at the surrounding box turns both back to blue.
    const Step steps[] = {
        {"over support", [](AdjustmentModel& m) { m.PointAtSupportLink(); }, kLinkFuchsia, kLinkBlue},
        {"over home", [](AdjustmentModel& m) { m.PointAtHomeLink(); }, kLinkBlue, kLinkFuchsia},
        {"home clicked", [](AdjustmentModel& m) { m.OpenHomePage(); }, kLinkBlue, kLinkMaroon},
        {"over the box", [](AdjustmentModel& m) { m.PointAtLinksBox(); }, kLinkBlue, kLinkBlue},
        {"support clicked", [](AdjustmentModel& m) { m.OpenSupportPage(); }, kLinkMaroon, kLinkBlue},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act(Model());
        EXPECT_EQ(Model().SupportLinkColour(), s.support);
        EXPECT_EQ(Model().HomeLinkColour(), s.home);
    }
}

TEST_F(DialogTest, AboutPageMeasuresOnceAndItsClockRunsOnlyWhileShown) {
    // Visiting another page enables Apply but neither measures nor starts the About clock, so the
    // About page is still on its first show.
    Model().PageChange(Page::Sound);
    EXPECT_TRUE(Model().About().FirstShow());
    EXPECT_FALSE(Model().About().ClockRunning());

    // The first About visit measures once, fills every label from FakeSystemInfo's defaults and
    // starts the clock. Later visits only restart the clock.
    Model().PageChange(Page::About);
    EXPECT_EQ(run->system.measurements, 1);
    EXPECT_TRUE(Model().About().ClockRunning());
    EXPECT_EQ(Model().About().VideoMemoryLabel(), "268 Mb");
    EXPECT_EQ(Model().About().CpuSpeedLabel(), "2400 MHz");
    EXPECT_EQ(Model().About().RamLoadLabel(), "57%");
    EXPECT_EQ(Model().About().RamTotalLabel(), "4294 Mb");
    EXPECT_EQ(Model().About().Date(), (CalendarDate{2024, 5, 17}));
    EXPECT_TRUE(Model().ApplyEnabled());

    Model().PageChange(Page::Main);
    EXPECT_FALSE(Model().About().ClockRunning());
    Model().PageChange(Page::About);
    EXPECT_TRUE(Model().About().ClockRunning());
    EXPECT_EQ(run->system.measurements, 1);
}

} // namespace
} // namespace dialog::testing
