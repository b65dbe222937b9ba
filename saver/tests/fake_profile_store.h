// An in-memory stand-in for the private-profile functions: ordered sections and keys per file, names
// matched without regard to case, and a write budget after which writes to a file are refused.
#pragma once

#include "settings_model.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace saver::testing {

// Files map to lists of sections kept in the order they were created. Every section or key name is
// compared without regard to case. A write fails when its file is in refused or once the write
// budget is used up.
class Fake_Profile_Store : public Profile_Store {
  public:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> keys;
    };

    std::optional<std::string> Read_String(const std::string& file, const std::string& section,
                                           const std::string& key) override {
        // Every lookup is counted, whether it finds the key or not.
        ++reads;
        if (Section* s = Find(file, section)) {
            for (auto& [k, v] : s->keys) {
                if (Same(k, key)) {
                    return v;
                }
            }
        }
        return std::nullopt;
    }

    bool Write_String(const std::string& file, const std::string& section, const std::string& key,
                      const std::string& value) override {
        // Refusal is checked before the budget is spent, so a refused file uses up no writes. A
        // budget of 0 refuses writes to every file.
        if (refused.count(file) || writes_left == 0) {
            return false;
        }
        // Only a positive budget counts down, so -1 stays unlimited.
        if (writes_left > 0) {
            --writes_left;
        }
        Section* s = Find(file, section);
        // A missing section, and the file entry itself when that is missing, is appended last, so
        // Text lists it after the existing sections.
        if (s == nullptr) {
            files[file].push_back({section, {}});
            s = &files[file].back();
        }
        // An existing key, matched in any case, gets its value replaced in place and keeps its
        // spelling and position. A new key is appended.
        for (auto& [k, v] : s->keys) {
            if (Same(k, key)) {
                v = value;
                return true;
            }
        }
        s->keys.emplace_back(key, value);
        return true;
    }

    // The budget does not apply here; only a refused file fails. files[file] creates an empty
    // entry for a missing file, which Text still shows as "".
    bool Erase_Section(const std::string& file, const std::string& section) override {
        if (refused.count(file)) {
            return false;
        }
        auto& sections = files[file];
        sections.erase(std::remove_if(sections.begin(), sections.end(),
                                      [&](const Section& s) { return Same(s.name, section); }),
                       sections.end());
        return true;
    }

    // A refused file is silently kept, as the Profile_Store contract allows.
    void Delete_File(const std::string& file) override {
        if (!refused.count(file)) {
            files.erase(file);
        }
    }

    // The file as the profile functions would lay it out.
    std::string Text(const std::string& file) const {
        // A missing file gives "". Each line ends with "\r\n".
        std::string text;
        auto it = files.find(file);
        if (it == files.end()) {
            return text;
        }
        for (const Section& s : it->second) {
            text += "[" + s.name + "]\r\n";
            for (const auto& [k, v] : s.keys) {
                text += k + "=" + v + "\r\n";
            }
        }
        return text;
    }

    void Put(const std::string& file, const std::string& section, const std::string& key,
             const std::string& value) {
        // The budget is saved, lifted and restored, so test setup neither spends it nor is blocked
        // by it. A refused file still drops the write.
        const int budget = writes_left;
        writes_left = -1;
        Write_String(file, section, key, value);
        writes_left = budget;
    }

    std::map<std::string, std::vector<Section>> files;
    std::set<std::string> refused;
    int writes_left = -1; // -1: no limit
    int reads = 0;

  private:
    // Lengths must match. Each char goes through unsigned char, since std::tolower needs a
    // non-negative value.
    static bool Same(const std::string& a, const std::string& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
        });
    }
    // The first matching section is returned, or null when the file or section is missing.
    Section* Find(const std::string& file, const std::string& section) {
        auto it = files.find(file);
        if (it == files.end()) {
            return nullptr;
        }
        for (Section& s : it->second) {
            if (Same(s.name, section)) {
                return &s;
            }
        }
        return nullptr;
    }
};

} // namespace saver::testing
