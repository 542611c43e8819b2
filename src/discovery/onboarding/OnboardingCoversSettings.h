#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class Sprite;
}

namespace Orvane::Onboarding {

// The covers the onboarding cards show, shipped with the app: never from the network.
struct OnboardingCoversSettings {
    struct CoverSettings {
        std::vector<std::string> semanticIds;
        std::shared_ptr<Platform::Sprite> sprite;
    };

    std::vector<CoverSettings> settings;

    // The sprite of the first entry naming the id; null when none does.
    std::shared_ptr<Platform::Sprite> GetCover(std::string_view semanticId) const;

    // The covers in the resources folder, one picture per title of the local default choice;
    // loaded once and shared by every card.
    static std::shared_ptr<const OnboardingCoversSettings> Shipped();
    // A PNG under the resources folder as a sprite; null (and an error line) when unreadable.
    static std::shared_ptr<Platform::Sprite> LoadSprite(std::string_view resourcePath);
};

} // namespace Orvane::Onboarding
