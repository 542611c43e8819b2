/*
 * Fills the onboarding screen with title cards and reports which titles were offered. Setup walks
 * the configured entries, creates a card for each, pairs it with the loaded title of the same
 * semantic id, and finally sends one analytics event with the whole list. Inject must come first,
 * because it supplies the container for the cards and the analytics controller.
 */
#include "src/discovery/onboarding/OnboardingScreen.h"

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/scene/TemplateRegistry.h"
#include "src/backend/records/ToonResource.h"
#include "src/discovery/onboarding/OnboardingToonCard.h"
#include "src/engagement/IAnalyticsController.h"

namespace Orvane::Onboarding {

namespace {
// Of the analytics vocabulary, which lives above this subsystem.
constexpr std::string_view StartedEvent = "onboarding_started";
constexpr std::string_view ScreenIdParameter = "screen_id";
constexpr std::string_view ToonsListParameter = "toons_list";
} // namespace

void OnboardingScreen::Inject(Platform::Container& container)
{
    BaseScreen::Inject(container);
    _instantiator = &container;
    _analyticsController = container.TryResolve<Analytics::IAnalyticsController>();
}

void OnboardingScreen::Setup(const std::vector<std::shared_ptr<const Protocol::ToonResource>>& toons,
                             const OnboardingConfig& config)
{
    std::string toonsList;
    for (const OnboardingToonSelectionConfig& entry : config.toonSelectionConfigs) {
        if (!toonsList.empty())
            toonsList += ";";
        // Added before the card is attempted, so the event lists every configured id, even one
        // whose card could not be made. Two entries give, for example, "wild-storm;paper-oath".
        toonsList += entry.semanticId;
        if (!_toonsContainer)
            continue;
        auto* card = Platform::TemplateRegistry::Shared().Instantiate<OnboardingToonCard>(
            _toonCardTemplate, _toonsContainer, true, _instantiator);
        if (!card)
            continue;
        // Placing each new card last keeps the cards in configuration order, after whatever the
        // container already holds.
        card->GetNode().SetAsLastSibling();
        std::shared_ptr<const Protocol::ToonResource> toon;
        for (const auto& candidate : toons)
            if (candidate && candidate->semanticId == entry.semanticId) {
                toon = candidate;
                break;
            }
        // The title stays null when no loaded one has this id; the card is still set up from its
        // config entry.
        card->Setup(entry, std::move(toon));
        _cards.push_back(card);
    }
    if (_analyticsController)
        _analyticsController->SendEvent(
            StartedEvent, {Analytics::EventParameter(std::string(ScreenIdParameter), std::string(ScreenId)),
                           Analytics::EventParameter(std::string(ToonsListParameter), toonsList)});
}

} // namespace Orvane::Onboarding
