// Identifiers of frostvale3d's resources, shared by the .rc file and the code (plain #defines for windres).
#pragma once

#define IDS_DISPLAY_NAME 1
#define IDS_HELP_FILE 65237
#define IDS_CONTROLS_FILE 65238
#define IDS_ADJUSTMENT_FILE 65239

#define IDI_MAIN_ICON 100
