/*
 * Connects the reader's events to a hint mode chosen by the title's type. Awake subscribes to the
 * screen and bar events, then Initialize picks the mode, and picks again on each title update
 * because the type may be unknown at first or change. The mode decides which hints to enqueue,
 * while the base class holds the mode and shows the queued hints. Inject must come before Awake,
 * which needs the title wrapper and the preferences.
 */
#include "src/reader/controls/ReadPageHintController.h"

#include "platform/di/Container.h"
#include "src/core/logging/Vessik.h"
#include "src/core/storage/AppPreferences.h"
#include "src/reader/ToonResourceWrapper.h"
#include "src/reader/controls/ReadPageHintControllerModes.h"
#include "src/reader/controls/ReadPageUiVisibilityController.h"
#include "src/screens/hints/HintCard.h"

namespace Orvane::Reader {

// Expands four cards into eight templates, since each one is registered under both its comic and
// its novel hint type with the same text key and place.
std::vector<HintTemplate> ReadPageHintController::ReaderHintTemplates()
{
    using Place = HintCard::Place;
    struct Card {
        HintType comic;
        HintType novel;
        std::string_view key;
        Place place;
    };
    // Each card near what it is about: the open-menu hint under the settings button at the top,
    // the change-episode hint over the episode buttons at the bottom.
    constexpr Card Cards[] = {
        {HintType::ReadPageScrollHint, HintType::NovelReadPageScrollHint, ScrollHintKey, Place::Middle},
        {HintType::ReadPageShowUiHint, HintType::NovelReadPageShowUiHint, ShowUiHintKey, Place::Middle},
        {HintType::ReadPageOpenMenuHint, HintType::NovelReadPageOpenMenuHint, OpenMenuHintKey, Place::Top},
        {HintType::ReadPageChangeEpisodeHint, HintType::NovelReadPageChangeEpisodeHint, ChangeEpisodeHintKey,
         Place::Bottom},
    };
    std::vector<HintTemplate> templates;
    for (const Card& card : Cards) {
        templates.push_back({card.comic, HintCard::Builder(std::string(card.key), card.place)});
        templates.push_back({card.novel, HintCard::Builder(std::string(card.key), card.place)});
    }
    return templates;
}

void ReadPageHintController::Inject(Platform::Container& container)
{
    HintControllerBase::Inject(container);
    // The title wrapper is required, as Construct takes it by reference; preferences may be
    // missing, and Initialize handles that.
    Construct(container.Resolve<ToonResourceWrapper>(), container.TryResolve<StorageSystem::AppPreferences>());
}

void ReadPageHintController::Awake()
{
    if (_screenShown)
        _screenShownSubscription = _screenShown->Subscribe([this] { ProcessScreenOpen(); });
    if (_uiVisibilityController)
        _visibilityFinished = _uiVisibilityController->OnUiVisibilityChangeFinished().Subscribe(
            [this](bool visible) { OnUiVisibilityChangeFinished(visible); });
    // Called once directly, so a title that is already loaded gets its mode without waiting for
    // the next update.
    Initialize();
    if (_toonResourceWrapper)
        _toonResourceUpdated = _toonResourceWrapper->OnToonResourceUpdated().Subscribe([this] { Initialize(); });
}

void ReadPageHintController::OnDestroy()
{
    // These callbacks capture this and must be dropped before the controller goes away.
    _screenShownSubscription.Reset();
    _visibilityFinished.Reset();
    _toonResourceUpdated.Reset();
}

void ReadPageHintController::Initialize()
{
    if (_analyticScreenId)
        SetParentScreenId(_analyticScreenId());
    // The mode factory needs preferences by reference, so without them no mode is set here, and
    // OnUiVisibilityChangeFinished returns early while there is none.
    if (!_preferences) {
        Vessik::LogError("Unable to count reader visits: no preferences", LogChannel);
        return;
    }
    // Stays empty until a title is loaded, which makes the factory choose the mode that offers no
    // hints.
    std::optional<Protocol::ToonTypeSingle> contentType;
    if (_toonResourceWrapper && _toonResourceWrapper->GetToonResource())
        contentType = Protocol::ToonTypeSingleExtensions::FromString(_toonResourceWrapper->GetToonResource()->type);
    // Null means the current mode already fits and must be kept, so it is not passed on to
    // SetControllerMode.
    if (auto mode =
            ReadPageHintControllerModeFactory::CreateOrReuse(contentType, *this, ControllerMode(), *_preferences))
        SetControllerMode(std::move(mode));
}

void ReadPageHintController::OnUiVisibilityChangeFinished(bool visible)
{
    IHintControllerMode* mode = ControllerMode();
    if (!mode)
        return;
    // Only appearing bars add the open-menu hint, but the step below runs after hiding too, so a
    // hint queued earlier can show at either moment.
    if (visible)
        mode->TryEnqueueOpenMenuHint();
    // Leaves a hint that is already on screen in place; the new one waits in the queue.
    if (!IsHintShowing())
        ShowNextHint();
}

} // namespace Orvane::Reader
