// Password-change mode: the system's screen-saver password dialog through the password provider.
#pragma once

#include <string>
#include <vector>

namespace saver::win32 {

// Loads the provider library, calls its "PwdChangePasswordA" with "SCRSAVE", the second argument as the owner
// window, 0 and 0, and frees it. A missing library or function ends silently; a second argument that is no
// whole number (empty included) throws ConversionError once the function was found.
void PasswordChange(const std::vector<std::string>& arguments, const char* library = "MPR.DLL");

} // namespace saver::win32
