/*
 * Turns a setting's file text into its value.
 */
#include "settings/settings_table.h"

#include "settings/whole_number.h"

namespace settings {

// No text or unparseable text both give the key's default.
int ReadSetting(const SettingKey& key, const std::optional<std::string_view>& text) {
    if (!text) {
        return key.defaultValue;
    }
    return ParseWholeNumber(*text).value_or(key.defaultValue);
}

} // namespace settings
