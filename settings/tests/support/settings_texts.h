// The two settings files as a fresh installation writes them, and where the in-memory tests keep them.
#pragma once

#include <string>

namespace settings::testing {

// Inside MemoryProfileStore these paths are only keys of its file map; nothing is opened at them.
inline const std::string kEngineFile = "C:\\Saver\\Controls.cfg";
inline const std::string kDialogFile = "C:\\Saver\\ControlsAdj.cfg";

// These engine values follow from the dialog defaults: position 65 gives volume 100 - 65 = 35, and
// percent 55 lies in the middle band, so speed_mo=1.
inline const std::string kDefaultEngineText =
    "[FullScreen behaviour Control]\r\n"
    "fpsch_on=0\r\nclock_on=1\r\nmouse_on=0\r\nmusic_on=1\r\nsound_on=1\r\n"
    "music_vo=35\r\nsound_vo=35\r\nspeed_mo=1\r\n";
// Sections and keys appear in the order Apply writes them, each line ending in CRLF, exactly as
// MemoryProfileStore::Text lays them out.
inline const std::string kDefaultDialogText = "[Adjustment Form Control Panel Settings]\r\n"
                                              "TrackBar_Volume_Music .Position=65\r\n"
                                              "TrackBar_Volume_SoundFX .Position=65\r\n"
                                              "CheckBox_NoMusic .Checked/UnChecked=0\r\n"
                                              "CheckBox_NoSoundFX .Checked/UnChecked=0\r\n"
                                              "CheckBox_ExitMouse .Checked/UnChecked=0\r\n"
                                              "CheckBox_FPS .Checked/UnChecked=0\r\n"
                                              "CheckBox_Time .Checked/UnChecked=1\r\n"
                                              "glProgressBar_Volume_SceneSpeed .Percent=55\r\n";

} // namespace settings::testing
