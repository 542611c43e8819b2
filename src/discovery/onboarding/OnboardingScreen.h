/*
 * Declares the screen that offers a configured choice of titles. SetParts names the container node
 * and the card template, Inject finds the services, and Setup then creates the cards and keeps
 * pointers to them for Cards.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "src/core/config/records/OnboardingConfig.h"
#include "src/screens/BaseScreen.h"

namespace Platform {
class Node;
}
namespace Orvane::Analytics {
class IAnalyticsController;
}
namespace Orvane::Protocol {
struct ToonResource;
}

namespace Orvane::Onboarding {

class OnboardingToonCard;

// The first-run choice: one card per configured title, in the configuration's order.
class OnboardingScreen final : public BaseScreen {
public:
    static constexpr std::string_view ScreenType = "OnboardingScreen";
    static constexpr std::string_view TemplatePath = "Screens/OnboardingScreen";
    static constexpr std::string_view ScreenId = "onboarding_shows_selection";

    void SetParts(Platform::Node* toonsContainer, std::string toonCardTemplate)
    {
        _toonsContainer = toonsContainer;
        _toonCardTemplate = std::move(toonCardTemplate);
    }

    void Inject(Platform::Container& container) override;
    std::string AnalyticsScreenId() const override { return std::string(ScreenId); }

    // Call it after SetParts and Inject. The order of toons does not matter, except that the first
    // of two with the same id is used.
    void Setup(const std::vector<std::shared_ptr<const Protocol::ToonResource>>& toons, const OnboardingConfig& config);

    const std::vector<OnboardingToonCard*>& Cards() const { return _cards; }

private:
    Platform::Container* _instantiator = nullptr;
    Analytics::IAnalyticsController* _analyticsController = nullptr;
    Platform::Node* _toonsContainer = nullptr;
    std::string _toonCardTemplate;
    // Can be shorter than the configured list, since entries whose card could not be instantiated
    // are left out. Setup adds to it without clearing.
    std::vector<OnboardingToonCard*> _cards;
};

} // namespace Orvane::Onboarding
