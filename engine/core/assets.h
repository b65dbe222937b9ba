// Everything the engine reads from its pack: the scene description and the two particle pictures. The
// caller supplies how a named file is read (the runtime's file functions in the engine, plain files in
// tools).
#pragma once

#include "engine/core/scene_plan.h"
#include "engine/core/texture.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

inline constexpr const char* kSceneFile = "data\\scene.ini";
inline constexpr const char* kFlakeFile = "data\\flake.tga";
inline constexpr const char* kGlintFile = "data\\glint.tga";

struct EngineAssets {
    ScenePlan plan;
    CoverageTexture flake;
    CoverageTexture glint;
};

using FileReader = std::function<std::optional<std::vector<std::uint8_t>>(const std::string& name)>;

// Reads names (with '\\' separators, as in the pack) below a folder on disk: the asset folder itself, for
// tools, tests and the benchmark.
FileReader FolderReader(std::string folder);

// The assets, or the name of the first file that is missing or unreadable in `failedFile`.
std::optional<EngineAssets> LoadAssets(const FileReader& read, std::string& failedFile);

} // namespace engine
