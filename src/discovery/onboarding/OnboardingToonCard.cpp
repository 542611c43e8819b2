/*
 * Fills a title card from its configuration and title, and carries out the pick when its button is
 * clicked. Inject gathers the services, Awake connects the button to Select, and Setup stores the
 * title and sets cover, genre and tags. Select reports the choice, completes the onboarding,
 * replaces the screens with the main one and then opens the first episode, or the series page if
 * there is none. Closing the onboarding takes the card with it, so the last part of Select works
 * from local copies.
 */
#include "src/discovery/onboarding/OnboardingToonCard.h"

#include <vector>

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "src/backend/records/ToonResource.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/core/logging/Vessik.h"
#include "src/core/util/CommonExtensions.h"
#include "src/discovery/IOnboardingManager.h"
#include "src/discovery/onboarding/OnboardingCoversSettings.h"
#include "src/discovery/onboarding/OnboardingTagView.h"
#include "src/discovery/onboarding/OnboardingScreen.h"
#include "src/engagement/IAnalyticsController.h"
#include "src/engagement/IContentParametersCollector.h"
#include "src/reader/IReadPageScreenManager.h"
#include "src/screens/IScreenManager.h"
#include "src/series/page/ComicPageScreensManager.h"

namespace Orvane::Onboarding {

namespace {
// Of the analytics vocabulary, which lives above this subsystem.
constexpr std::string_view ToonSelectedEvent = "onboarding_toon_selected";
} // namespace

// Services are optional: the code that uses them checks each pointer first, so a missing one skips
// only its own step. The container is kept for creating tag chips later.
void OnboardingToonCard::Inject(Platform::Container& container)
{
    _instantiator = &container;
    _analyticsController = container.TryResolve<Analytics::IAnalyticsController>();
    _contentParameters = container.TryResolve<Analytics::IContentParametersCollector>();
    _screenManager = container.TryResolve<IScreenManager>();
    _readPageScreenManager = container.TryResolve<Reader::IReadPageScreenManager>();
    _onboardingManager = container.TryResolve<IOnboardingManager>();
    _comicPageScreensManager = container.TryResolve<Series::ComicPageScreensManager>();
}

// The parts must be set before this runs, otherwise the button is missing and clicks are never
// connected.
void OnboardingToonCard::Awake()
{
    if (_parts.button)
        _click = _parts.button->onClick.Subscribe([this] { Select(); });
}

void OnboardingToonCard::OnDestroy()
{
    _click.Reset();
}

// Expects a card that has not been filled yet, since SetTags appends chips to the row. The title
// may be null: cover and genre are still set, but no tags appear and a click does nothing.
void OnboardingToonCard::Setup(const OnboardingToonSelectionConfig& config,
                               std::shared_ptr<const Protocol::ToonResource> toon)
{
    _toonResource = std::move(toon);
    if (_parts.cover && _parts.coversSettings)
        if (auto sprite = _parts.coversSettings->GetCover(config.semanticId)) {
            _parts.cover->SetSprite(std::move(sprite));
            // The image's colour tints its sprite, so white replaces the template's fill to show
            // the cover unchanged.
            _parts.cover->SetColor(Platform::Color(1, 1, 1, 1));
        }
    if (_parts.genreLocalizer)
        _parts.genreLocalizer->SetLocalizationKey(config.genreNameKey);
    // The text's present colour is passed as the fallback for a configured colour that cannot be
    // parsed.
    if (_parts.genreText)
        _parts.genreText->SetColor(
            CommonExtensions::ParseHtmlColor(config.genreTextHexColor, _parts.genreText->GetColor()));
    SetTags();
}

// Adds generic tags in order until one does not fit, then stops, even if a later tag is narrower.
// The first chip is kept whatever its width.
void OnboardingToonCard::SetTags()
{
    if (!_parts.tagsContainer || !_toonResource || _parts.tagViewTemplate.empty())
        return;
    const float available = _parts.tagsContainer->GetRect().width;
    const float spacing = _parts.tagsContainerLayoutGroup ? _parts.tagsContainerLayoutGroup->Spacing() : 0.0f;
    // Each chip adds its width and one spacing, though there is one gap fewer than chips, so the
    // sum starts one spacing below the padding. With no padding, spacing 12 and chips of 100 and
    // 200, it runs -12, 100, 312, which is 100 + 12 + 200.
    float used =
        (_parts.tagsContainerLayoutGroup ? _parts.tagsContainerLayoutGroup->Padding().Horizontal() : 0.0f) - spacing;
    Platform::Node& container = _parts.tagsContainer->GetNode();
    int chips = 0;
    for (const auto& tag : Protocol::ToonResourceExtensions::GetTags(_toonResource.get(), Protocol::TagType::Generic)) {
        if (!tag)
            continue;
        // Measured on a chip made from the template, kept only when it is shown.
        auto* chip = Platform::TemplateRegistry::Shared().Instantiate<OnboardingTagView>(
            _parts.tagViewTemplate, &container, false, _instantiator);
        if (!chip)
            return;
        used += chip->GetWidth(*tag) + spacing;
        if (used > available && chips > 0) {
            chip->GetNode().Destroy();
            return;
        }
        chip->SetTag(*tag);
        chip->GetNode().SetActive(true);
        ++chips;
    }
}

// Does nothing without a title. The event goes out before the onboarding completes, and is sent
// with no parameters if there is no collector.
void OnboardingToonCard::Select()
{
    if (!_toonResource)
        return;
    const Protocol::ToonResource& toon = *_toonResource;
    if (_analyticsController) {
        std::vector<Analytics::EventParameter> parameters;
        if (_contentParameters)
            _contentParameters->CollectContentParameters(toon, parameters);
        _analyticsController->SendEvent(ToonSelectedEvent, parameters);
    }
    if (_onboardingManager)
        _onboardingManager->Complete(std::string(OnboardingScreen::ScreenId), OnboardingResultType::Completed);
    if (!_screenManager)
        return;
    // The card goes with the onboarding screen below: everything it needs is held here.
    const std::shared_ptr<const Protocol::ToonResource> keep = _toonResource;
    IScreenManager& screens = *_screenManager;
    Reader::IReadPageScreenManager* reader = _readPageScreenManager;
    Series::ComicPageScreensManager* pages = _comicPageScreensManager;
    // Looked up through the card's own node, so it has to happen before any screen is closed.
    OnboardingScreen* own = GetNode().GetComponentInParent<OnboardingScreen>();
    screens.CreateScreen(MainScreenType);
    screens.CloseScreensExceptMain();
    // The unwinding stops at the main screen, which now lies above the onboarding.
    if (own)
        own->CloseScreen(true);
    // The card may be gone from here on, so only locals and static constants are used. The checks
    // cover an absent list, an empty one and a null first entry.
    if (keep->episodes && !keep->episodes->empty() && keep->episodes->front() && reader) {
        Protocol::ToonResourceExtensions::OpenScreenByContentType(*keep, *keep->episodes->front(), screens, *reader,
                                                                  false);
        return;
    }
    // A title without episodes has nothing to start: its page shows what there is.
    Vessik::LogError("Unable to open the first episode of " + keep->semanticId +
                         ": the title came without episodes; opening its series page",
                     LogChannel);
    // The held title is const, so the page is given a copy of its own.
    if (pages)
        pages->Open(std::make_shared<Protocol::ToonResource>(*keep));
}

} // namespace Orvane::Onboarding
