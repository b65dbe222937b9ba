#include "assets.h"

namespace engine {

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
