// The wildcard patterns of a folder listing, as Windows reads them for the names the runtime asks about:
// '*' stands for any run of characters, '?' for one, letters match in either case, and a pattern ending in
// ".*" also takes names without a dot ("*.*" is every name).
#pragma once

#include <string_view>

namespace packvfs {

bool HasWildcards(std::string_view pattern);
bool MatchesPattern(std::string_view pattern, std::string_view name);

} // namespace packvfs
