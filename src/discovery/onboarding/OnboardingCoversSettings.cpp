/*
 * Maps title ids to cover sprites read from PNG files in the resources folder. Shipped builds one
 * shared table on first use, calling LoadSprite for each picture, and GetCover searches such a
 * table by id. A picture that fails to load is logged and leaves its entry with a null sprite.
 */
#include "src/discovery/onboarding/OnboardingCoversSettings.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Resources.h"
#include "src/core/logging/Vessik.h"

namespace Orvane::Onboarding {

namespace {

constexpr std::string_view LogChannel = "OnboardingCoversSettings";

struct ShippedCover {
    const char* file;
    std::vector<std::string> semanticIds;
};

} // namespace

// Entries are tried in order and the first match wins, even if its sprite is null. A null result
// can thus mean an unknown id or a picture that did not load.
std::shared_ptr<Platform::Sprite> OnboardingCoversSettings::GetCover(std::string_view semanticId) const
{
    for (const CoverSettings& entry : settings)
        if (std::find(entry.semanticIds.begin(), entry.semanticIds.end(), semanticId) != entry.semanticIds.end())
            return entry.sprite;
    return nullptr;
}

std::shared_ptr<Platform::Sprite> OnboardingCoversSettings::LoadSprite(std::string_view resourcePath)
{
    const std::filesystem::path file = Platform::Resources::Root() / (std::string(resourcePath) + ".png");
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened yields no bytes, so missing and empty files take the same error
    // path below.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto texture = Platform::Texture2D::Create(1, 1, std::string(resourcePath));
    std::string error;
    if (bytes.empty() || !texture->LoadImage(bytes, &error)) {
        Vessik::LogError("Unable to load the onboarding cover " + std::string(resourcePath) + ": " +
                             (bytes.empty() ? std::string("missing or empty") : error),
                         LogChannel);
        return nullptr;
    }
    // The texture starts as 1 by 1, so its size is read only after LoadImage has succeeded.
    return Platform::Sprite::Create(
        texture, Platform::Rect(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())),
        {0.5f, 0.5f});
}

std::shared_ptr<const OnboardingCoversSettings> OnboardingCoversSettings::Shipped()
{
    // A function-local static is initialised once, even with concurrent first callers. Failed
    // pictures are not retried while the app runs.
    static const std::shared_ptr<const OnboardingCoversSettings> shipped = [] {
        // Several ids may share one picture: "ashen-orchard-novel" and "ashen-orchard" both lead
        // to the same sprite.
        const std::vector<ShippedCover> covers = {
            {"Onboarding/Covers/wild_storm", {"wild-storm"}},
            {"Onboarding/Covers/ashen_orchard", {"ashen-orchard-novel", "ashen-orchard"}},
            {"Onboarding/Covers/paper_oath", {"paper-oath-show", "paper-oath"}},
            {"Onboarding/Covers/golden_diner", {"golden-diner-audio", "golden-diner"}},
        };
        auto settings = std::make_shared<OnboardingCoversSettings>();
        for (const ShippedCover& cover : covers)
            settings->settings.push_back({cover.semanticIds, LoadSprite(cover.file)});
        return settings;
    }();
    return shipped;
}

} // namespace Orvane::Onboarding
