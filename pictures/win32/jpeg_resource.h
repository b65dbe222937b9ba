// JPEG pictures among a module's resources (type "JPEG"), and drawing a decoded picture into a device
// context: the saver's preview and the dialog's slide show both go through here.
#pragma once

#include "pictures/picture.h"

#include <windows.h>

#include <string>

namespace pictures::win32 {

// Decodes the "JPEG" resource name of module. Throws std::runtime_error naming the resource when it is
// missing ("Resource <name> not found") or not a JPEG the decoder reads.
Picture LoadJpegResource(HMODULE module, const std::string& name);

// Stretches the whole picture over (0, 0, width, height) of dc with the dc's own stretch mode.
void StretchPicture(HDC dc, const Picture& picture, int width, int height);

} // namespace pictures::win32
