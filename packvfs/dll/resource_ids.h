// Bitmap resources of packvfs.dll (shared by the .rc file and the code).
#pragma once

#define IDB_PROGRESS_BACKGROUND 101
#define IDB_PROGRESS_INPUT 102
#define IDB_PROGRESS_OUTPUT 103
#define IDB_ERROR_PICTURE 104
