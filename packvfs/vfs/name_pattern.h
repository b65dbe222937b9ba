// The wildcard patterns of a folder listing, as Windows reads them: '*' stands for any run of characters and
// letters match in either case; '?' stands for one character, or for none where the name has a dot or ends
// ("level??.dat" finds level1.dat); a '*' just before a dot does not run past the name's last dot, and a dot
// before a wildcard or at the end also matches the end of a name without one ("*.*" is every name, "*." every
// name without an extension).
#pragma once

#include <string_view>

namespace packvfs {

bool HasWildcards(std::string_view pattern);
bool MatchesPattern(std::string_view pattern, std::string_view name);

} // namespace packvfs
