#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/di/IDisposable.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "src/core/config/records/BlurConfig.h"

namespace Platform {
class Image;
}

namespace Orvane::Config {
class GameBalanceController;
}

namespace Orvane::UI {

// Blur placement ids of the remote configuration "blur_config".
struct BlurConfigIds {
    static constexpr std::string_view Default = "default_blur_config";
    static constexpr std::string_view AudioPlayer = "audio_player";
};

// Makes blurred copies of sprites once and shares them: a copy is kept under (source, divisor,
// samples) from the first request until the last owner link lets go. Main thread only.
class BlurredSpritesManager final : public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "BlurredSpritesManager";
    static inline const BlurPlacementConfig FallbackConfig{"fallback", 16, 16};

    // Without a game balance controller every placement by id uses the fallback.
    explicit BlurredSpritesManager(Config::GameBalanceController* gameBalanceController);
    ~BlurredSpritesManager() override;
    BlurredSpritesManager(const BlurredSpritesManager&) = delete;
    BlurredSpritesManager& operator=(const BlurredSpritesManager&) = delete;

    // The blurred copy for the link; made now when no owner holds one. Null for no source.
    std::shared_ptr<Platform::Sprite> GetBlurredSprite(const std::shared_ptr<Platform::Sprite>& source,
                                                       const void* link, int sizeDivisor, int samples);
    std::shared_ptr<Platform::Sprite> GetBlurredSprite(const std::shared_ptr<Platform::Sprite>& source,
                                                       const void* link, const std::string& blurConfigId);
    // The link gives up every copy it holds; copies no one holds any more are destroyed.
    void ReleaseByLink(const void* link);

    // Shows the sprite on the image, blurred or plain, with the material fallbacks for devices
    // that cannot copy render textures.
    void SetBlurredHelper(bool blurred, const std::shared_ptr<Platform::Sprite>& sprite, Platform::Image& image,
                          const void* link, std::shared_ptr<Platform::Material> fallbackBlurMaterial,
                          std::shared_ptr<Platform::Material> fallbackDefaultMaterial, int sizeDivisor, int samples);
    void SetBlurredHelper(bool blurred, const std::shared_ptr<Platform::Sprite>& sprite, Platform::Image& image,
                          const void* link, std::shared_ptr<Platform::Material> fallbackBlurMaterial,
                          std::shared_ptr<Platform::Material> fallbackDefaultMaterial, const std::string& blurConfigId);

    void Dispose() override;

    bool IsSupported() const { return _isSupported; }
    // The placement of the id, checked: divisor and samples at least 1.
    BlurPlacementConfig GetPlacementConfig(const std::string& blurConfigId) const;
    std::size_t CachedCount() const { return _blurredSpriteForSources.size(); }

private:
    struct SpriteInfo {
        std::shared_ptr<Platform::Sprite> sprite;
        int sizeDivisor = 0;
        int samples = 0;
        bool operator==(const SpriteInfo& other) const
        {
            return sprite == other.sprite && sizeDivisor == other.sizeDivisor && samples == other.samples;
        }
    };
    struct SpriteInfoHash {
        std::size_t operator()(const SpriteInfo& info) const
        {
            std::size_t hash =
                static_cast<std::size_t>(info.sizeDivisor) * 6737 + static_cast<std::size_t>(info.samples) * 4447;
            if (info.sprite)
                hash = hash * 23 + std::hash<const Platform::Sprite*>()(info.sprite.get());
            return hash;
        }
    };

    bool CheckNumbers(int& sizeDivisor, int& samples) const;

    Config::GameBalanceController* _gameBalanceController;
    std::unique_ptr<Platform::Material> _blurRendererMaterial;
    std::unordered_map<SpriteInfo, std::shared_ptr<Platform::Sprite>, SpriteInfoHash> _blurredSpriteForSources;
    std::unordered_map<SpriteInfo, std::shared_ptr<Platform::Sprite>, SpriteInfoHash> _sourceForBlurredSprites;
    std::unordered_map<SpriteInfo, std::unordered_set<const void*>, SpriteInfoHash> _blurredSpriteUsages;
    bool _isSupported;
};

} // namespace Orvane::UI
