/*
 * Caches blurred sprites and records their users by link. One map leads from source and numbers to
 * the copy, a second from the copy back to its source, and a third holds the links using each
 * copy; the three must change together. GetBlurredSprite fills them and adds the link,
 * ReleaseByLink removes the link and destroys copies left without one, and Dispose destroys the
 * rest. Requests by placement id are turned into numbers first and then take the same path.
 */
#include "src/ui/BlurredSpritesManager.h"

#include <vector>

#include "platform/render/Graphics.h"
#include "platform/ui/Image.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/logging/Vessik.h"
#include "src/ui/BlurredSpriteRenderer.h"

namespace Orvane::UI {

BlurredSpritesManager::BlurredSpritesManager(Config::GameBalanceController* gameBalanceController)
    : _gameBalanceController(gameBalanceController), _isSupported(Platform::Graphics::IsCopyTextureSupported())
{
    // Must come first: the material below is created from the shader's name.
    BlurredSpriteRenderer::RegisterShader();
    // A private copy, so the samples set for one blur never leak into another user's material.
    _blurRendererMaterial = std::make_unique<Platform::Material>(
        *Platform::Material::Create(std::string(BlurredSpriteRenderer::ShaderName)));
}

BlurredSpritesManager::~BlurredSpritesManager()
{
    Dispose();
}

bool BlurredSpritesManager::CheckNumbers(int& sizeDivisor, int& samples) const
{
    // One bad number replaces both, so 0 and 8 become 16 and 16, not a mix.
    if (sizeDivisor >= 1 && samples >= 1)
        return true;
    Vessik::LogError("Invalid blur parameters, divisor = " + std::to_string(sizeDivisor) +
                         ", samples = " + std::to_string(samples) + ". The fallback config is used.",
                     LogChannel);
    sizeDivisor = FallbackConfig.sizeDivisor;
    samples = FallbackConfig.samples;
    return false;
}

BlurPlacementConfig BlurredSpritesManager::GetPlacementConfig(const std::string& blurConfigId) const
{
    BlurPlacementConfig placement = FallbackConfig;
    std::shared_ptr<BlurConfig> config;
    // Without a controller, before its initialization ends, or when it returns no config, the
    // fallback stays and the error below is logged.
    if (_gameBalanceController && _gameBalanceController->IsInitializationCompleted())
        config = _gameBalanceController->GetConfig<BlurConfig>(FirebaseNames::BlurConfig);
    if (config) {
        placement = config->GetConfig(blurConfigId);
    } else {
        Vessik::LogError("Game balance controller isn't ready yet. If you need a blurred sprite this early, don't use "
                         "config in settings, provide blur parameters directly. For this call fallback config will be "
                         "used.",
                         LogChannel);
    }
    CheckNumbers(placement.sizeDivisor, placement.samples);
    return placement;
}

std::shared_ptr<Platform::Sprite>
BlurredSpritesManager::GetBlurredSprite(const std::shared_ptr<Platform::Sprite>& source, const void* link,
                                        int sizeDivisor, int samples)
{
    // The material is null after Dispose, so later requests return null instead of rendering.
    if (!_blurRendererMaterial || !Platform::IsAlive(source) || !source->GetTexture() ||
        source->GetTexture()->IsDestroyed())
        return nullptr;
    // Runs before the key is built, so requests with bad numbers share the entry for 16 and 16.
    CheckNumbers(sizeDivisor, samples);
    // The key holds the source by shared pointer, so its address cannot be reused by another
    // sprite while the entry exists.
    const SpriteInfo key{source, sizeDivisor, samples};
    if (const auto found = _blurredSpriteForSources.find(key); found != _blurredSpriteForSources.end()) {
        // The links form a set, not a count: a link that asks several times is stored once, and
        // one release is enough.
        _blurredSpriteUsages[SpriteInfo{found->second, sizeDivisor, samples}].insert(link);
        return found->second;
    }
    std::shared_ptr<Platform::Sprite> blurred =
        BlurredSpriteRenderer::Render(*source, *_blurRendererMaterial, sizeDivisor, samples);
    _blurredSpriteForSources.emplace(key, blurred);
    _sourceForBlurredSprites.emplace(SpriteInfo{blurred, sizeDivisor, samples}, source);
    _blurredSpriteUsages[SpriteInfo{blurred, sizeDivisor, samples}] = {link};
    return blurred;
}

std::shared_ptr<Platform::Sprite>
BlurredSpritesManager::GetBlurredSprite(const std::shared_ptr<Platform::Sprite>& source, const void* link,
                                        const std::string& blurConfigId)
{
    if (!Platform::IsAlive(source))
        return nullptr;
    const BlurPlacementConfig placement = GetPlacementConfig(blurConfigId);
    return GetBlurredSprite(source, link, placement.sizeDivisor, placement.samples);
}

void BlurredSpritesManager::ReleaseByLink(const void* link)
{
    std::vector<SpriteInfo> unused;
    // Collects first and erases after, since erasing from the map inside this loop would
    // invalidate its iterator. The collected entries also keep the sprite objects allocated until
    // they are destroyed below.
    for (auto& [blurred, links] : _blurredSpriteUsages)
        if (links.erase(link) > 0 && links.empty())
            unused.push_back(blurred);
    for (const SpriteInfo& blurred : unused) {
        _blurredSpriteUsages.erase(blurred);
        if (const auto source = _sourceForBlurredSprites.find(blurred); source != _sourceForBlurredSprites.end()) {
            // Rebuilds the forward key from the source and the copy's numbers, so it has to run
            // before the reverse entry, which holds the source, is erased.
            _blurredSpriteForSources.erase(SpriteInfo{source->second, blurred.sizeDivisor, blurred.samples});
            _sourceForBlurredSprites.erase(source);
        }
        if (blurred.sprite->GetTexture())
            blurred.sprite->GetTexture()->Destroy();
        blurred.sprite->Destroy();
    }
}

void BlurredSpritesManager::SetBlurredHelper(bool blurred, const std::shared_ptr<Platform::Sprite>& sprite,
                                             Platform::Image& image, const void* link,
                                             std::shared_ptr<Platform::Material> fallbackBlurMaterial,
                                             std::shared_ptr<Platform::Material> fallbackDefaultMaterial,
                                             int sizeDivisor, int samples)
{
    // A supported device gets a real copy and the image's material is left alone. Otherwise the
    // source sprite is shown and only the material changes between blurred and plain.
    if (blurred && _isSupported) {
        image.SetSprite(GetBlurredSprite(sprite, link, sizeDivisor, samples));
    } else if (blurred) {
        image.SetSprite(sprite);
        image.SetMaterial(std::move(fallbackBlurMaterial));
    } else {
        image.SetSprite(sprite);
        if (!_isSupported)
            image.SetMaterial(std::move(fallbackDefaultMaterial));
    }
}

void BlurredSpritesManager::SetBlurredHelper(bool blurred, const std::shared_ptr<Platform::Sprite>& sprite,
                                             Platform::Image& image, const void* link,
                                             std::shared_ptr<Platform::Material> fallbackBlurMaterial,
                                             std::shared_ptr<Platform::Material> fallbackDefaultMaterial,
                                             const std::string& blurConfigId)
{
    BlurPlacementConfig placement = FallbackConfig;
    // Looks up the id only when a copy will be requested, so a plain image logs no config error;
    // in the other cases the numbers go unused.
    if (blurred && _isSupported)
        placement = GetPlacementConfig(blurConfigId);
    SetBlurredHelper(blurred, sprite, image, link, std::move(fallbackBlurMaterial), std::move(fallbackDefaultMaterial),
                     placement.sizeDivisor, placement.samples);
}

void BlurredSpritesManager::Dispose()
{
    // Ignores the links, so copies still in use are destroyed too. The maps are empty afterwards,
    // so the destructor's call after an explicit Dispose does nothing more.
    for (auto& [source, blurred] : _blurredSpriteForSources) {
        if (blurred->GetTexture())
            blurred->GetTexture()->Destroy();
        blurred->Destroy();
    }
    _blurredSpriteForSources.clear();
    _sourceForBlurredSprites.clear();
    _blurredSpriteUsages.clear();
    _blurRendererMaterial.reset();
}

} // namespace Orvane::UI
