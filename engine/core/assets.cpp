/*
 * Loads the engine's pack through a reader the caller supplies. It reads the scene text first,
 * then the two TGA pictures, and stops at the first file that is missing or fails to decode,
 * naming that file.
 */
#include "engine/core/assets.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace engine {

FileReader FolderReader(std::string folder) {
    return [folder = std::move(folder)](const std::string& name) -> std::optional<std::vector<std::uint8_t>> {
        std::string path = folder + "/" + name;
        // Pack names use backslashes, so each separator is turned into '/' to let the same names
        // open through the standard file stream.
        std::replace(path.begin(), path.end(), '\\', '/');
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            return std::nullopt;
        }
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    };
}

std::optional<EngineAssets> LoadAssets(const FileReader& read, std::string& failedFile) {
    const auto scene = read(kSceneFile);
    if (!scene) {
        failedFile = kSceneFile;
        return std::nullopt;
    }
    std::optional<CoverageTexture> pictures[2];
    const char* names[2] = {kFlakeFile, kGlintFile};
    for (int i = 0; i < 2; ++i) {
        const auto bytes = read(names[i]);
        if (bytes) {
            pictures[i] = CoverageTexture::FromTga(*bytes);
        }
        // A file that reads but fails to decode is reported by name just as a missing one is.
        if (!pictures[i]) {
            failedFile = names[i];
            return std::nullopt;
        }
    }
    return EngineAssets{
        ParseScenePlan(std::string_view(reinterpret_cast<const char*>(scene->data()), scene->size())),
        std::move(*pictures[0]), std::move(*pictures[1])};
}

} // namespace engine
