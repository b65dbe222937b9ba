#include "startup.h"

#include "settings_model.h"

namespace saver {

Conversion_Error::Conversion_Error(const std::string& text)
    : std::runtime_error("'" + text + "' is not a valid integer value") {}

std::int32_t Str_To_Int(const std::string& text) {
    const auto value = Parse_Profile_Integer(text);
    if (!value) {
        throw Conversion_Error(text);
    }
    return *value;
}

std::string Reduce_Switch(const std::string& first_argument) {
    if (first_argument.size() > 1) {
        return first_argument.substr(1, 1);
    }
    return first_argument;
}

std::string Saver_Mode_For(const std::string& reduced_switch) {
    if (reduced_switch == "a" || reduced_switch == "A") {
        return "a";
    }
    if (reduced_switch == "c" || reduced_switch == "C") {
        return "c";
    }
    if (reduced_switch == "p" || reduced_switch == "P") {
        return "p";
    }
    if (reduced_switch == "r" || reduced_switch == "R") {
        return "c";
    }
    return "";
}

std::string Install_Path_From(const std::optional<std::string>& registry_path) {
    std::string path = registry_path ? *registry_path + "\\" : std::string();
    if (path.empty()) {
        path = Install_Path_Fallback;
    }
    return path;
}

std::string Page_Name(std::string_view display_name) {
    std::string name(display_name);
    for (char& c : name) {
        if (c == ' ') {
            c = '-';
        } else if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return name;
}

Startup_State Make_Startup_State(const std::optional<std::string>& registry_path,
                                 const std::vector<std::string>& arguments) {
    Startup_State state;
    state.Install_Path = Install_Path_From(registry_path);
    state.Info_Path = state.Install_Path + "Info\\";
    state.Home_Page_Address = std::string(Maker_Site_Address) + Page_Name(Product_Display_Name) + ".shtml";
    state.Support_Page_Address = std::string(Maker_Site_Address) + "support.shtml";
    if (arguments.size() > 1 && !arguments[1].empty()) {
        // Window handles are 32-bit words: a negative number names the same handle bits.
        state.Parent_Window = static_cast<std::uint32_t>(Str_To_Int(arguments[1]));
    }
    state.Saver_Mode = Saver_Mode_For(Reduce_Switch(arguments.empty() ? std::string() : arguments[0]));
    return state;
}

} // namespace saver
