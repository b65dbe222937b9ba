// The tests' one in-memory stand-in for the private-profile functions: ordered sections and keys per file,
// names matched without regard to case, files whose writes (and deletion) the system refuses, a write budget
// after which every write is refused, and counts of the reads and writes asked of it.
#pragma once

#include "settings/settings_model.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace settings::testing {

class MemoryProfileStore : public ProfileStore {
  public:
    std::optional<std::string> ReadString(const std::string& file, const std::string& section,
                                          const std::string& key) override {
        ++reads_;
        if (Section* s = Find(file, section)) {
            for (auto& [k, v] : s->keys) {
                if (Same(k, key)) {
                    return v;
                }
            }
        }
        return std::nullopt;
    }

    bool WriteString(const std::string& file, const std::string& section, const std::string& key,
                     const std::string& value) override {
        ++writes_;
        if (refused_.count(file) || writesLeft_ == 0) {
            return false;
        }
        if (writesLeft_ > 0) {
            --writesLeft_;
        }
        Section* s = Find(file, section);
        if (s == nullptr) {
            files_[file].push_back({section, {}});
            s = &files_[file].back();
        }
        for (auto& [k, v] : s->keys) {
            if (Same(k, key)) {
                v = value;
                return true;
            }
        }
        s->keys.emplace_back(key, value);
        return true;
    }

    bool EraseSection(const std::string& file, const std::string& section) override {
        if (refused_.count(file)) {
            return false;
        }
        auto it = files_.find(file);
        if (it != files_.end()) {
            auto& sections = it->second;
            sections.erase(std::remove_if(sections.begin(), sections.end(),
                                          [&](const Section& s) { return Same(s.name, section); }),
                           sections.end());
        }
        return true;
    }

    void RemoveFile(const std::string& file) override {
        ++deletes_;
        if (!refused_.count(file)) {
            files_.erase(file);
        }
    }

    // The file as the profile functions would lay it out; empty when it does not exist.
    std::string Text(const std::string& file) const {
        std::string text;
        auto it = files_.find(file);
        if (it == files_.end()) {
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

    // Stores a value outside the write budget: the files as they were before a test begins.
    void Put(const std::string& file, const std::string& section, const std::string& key,
             const std::string& value) {
        const int budget = std::exchange(writesLeft_, -1);
        WriteString(file, section, key, value);
        writesLeft_ = budget;
        --writes_;
    }

    bool Exists(const std::string& file) const { return files_.count(file) != 0; }
    void RefuseWrites(const std::string& file) { refused_.insert(file); }
    // Writes after the next `count` are refused; -1 lifts the limit.
    void LimitWrites(int count) { writesLeft_ = count; }
    int Deletes() const { return deletes_; }
    // Reads and writes asked for so far, refused ones included (Put is not counted).
    int Reads() const { return reads_; }
    int Writes() const { return writes_; }

  private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> keys;
    };

    static bool Same(const std::string& a, const std::string& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
        });
    }
    Section* Find(const std::string& file, const std::string& section) {
        auto it = files_.find(file);
        if (it == files_.end()) {
            return nullptr;
        }
        for (Section& s : it->second) {
            if (Same(s.name, section)) {
                return &s;
            }
        }
        return nullptr;
    }

    std::map<std::string, std::vector<Section>> files_;
    std::set<std::string> refused_;
    int writesLeft_ = -1; // -1: no limit
    int deletes_ = 0;
    int reads_ = 0;
    int writes_ = 0;
};

} // namespace settings::testing
