/*
 * Holds what episode cards share: it stores the episode, fills the texts, forwards clicks, and
 * passes state, progress, pass and price to the state handler. SetDataOrNull comes first, because
 * SetToonAccessData and SetupReadingProgressOrNull both read the stored episode. The latter works
 * out a percentage, asks the access manager whether the episode is open, and ends in SetState,
 * which also notifies listeners. Subclasses change the description by overriding SetupDescription,
 * which Refresh calls.
 */
#include "src/series/cards/ItemCardEpisodeBase.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/di/Container.h"
#include "platform/runtime/Cancellation.h"
#include "platform/scene/Node.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"
#include "src/commerce/IToonsAccessManager.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/core/logging/Vessik.h"
#include "src/series/cards/ItemCardEpisodeStateHandlerBase.h"
#include "src/series/labels/ItemCardEpisodeLabelsContainer.h"
#include "src/ui/LoadableSkeleton.h"
#include "src/ui/buttons/MultiGraphicsButton.h"

namespace Orvane::Series {

using CardState = ItemCardEpisodeComicState;

void ItemCardEpisodeBase::Inject(Platform::Container& container)
{
    // A missing access manager is not logged: the card then skips the access lookup and keeps the
    // state taken from the reading progress.
    _toonsAccessManager = container.TryResolve<Commerce::IToonsAccessManager>();
    _localizationManager = container.TryResolve<Localization::ILocalizationManager>();
    if (!_localizationManager)
        Vessik::LogError("Unable to show the episode card's texts: the localization is missing", LogChannel);
}

void ItemCardEpisodeBase::Awake()
{
    if (_parts.button)
        _buttonClicked = _parts.button->onClick.Subscribe([this] { OnCardClick(); });
    if (_parts.loadableSkeleton)
        _skeletonChanged = _parts.loadableSkeleton->OnActiveChanged().Subscribe([this] { RefreshInfoVisibility(); });
    // The skeleton's event reports only later changes, so its current state is applied once here.
    RefreshInfoVisibility();
}

void ItemCardEpisodeBase::OnDestroy()
{
    // Both handlers capture this, so they must not outlive the card.
    _buttonClicked.Reset();
    _skeletonChanged.Reset();
}

void ItemCardEpisodeBase::OnCardClick()
{
    if (_onClick.HasHandlers())
        _onClick.Invoke(*this);
}

// Copies the record, so the card shares ownership of its own copy and the caller's may change or
// go away afterwards.
void ItemCardEpisodeBase::SetDataOrNull(const Protocol::EpisodeResource* data)
{
    SetDataOrNull(data ? std::make_shared<Protocol::EpisodeResource>(*data) : nullptr);
}

void ItemCardEpisodeBase::SetDataOrNull(std::shared_ptr<Protocol::EpisodeResource> episode)
{
    _episodeResource = std::move(episode);
    if (_parts.labelsContainer)
        _parts.labelsContainer->SetData(_episodeResource);
    _isInitialized = true;
    Refresh();
}

void ItemCardEpisodeBase::Refresh()
{
    if (_parts.nameText)
        _parts.nameText->SetText(_episodeResource ? _episodeResource->title : std::string());
    SetupDescription();
}

void ItemCardEpisodeBase::SetupDescription()
{
    if (!_parts.descriptionText)
        return;
    if (!_episodeResource || !_localizationManager) {
        _parts.descriptionText->SetText("");
        return;
    }
    _parts.descriptionText->SetText(_localizationManager->GetStringByKey(std::string(EpisodeNumberKey), "num",
                                                                         std::to_string(_episodeResource->number)));
}

void ItemCardEpisodeBase::RefreshInfoVisibility()
{
    // A card without a skeleton has its texts visible from the start.
    const bool visible = !(_parts.loadableSkeleton && _parts.loadableSkeleton->IsActive());
    if (_parts.nameText)
        _parts.nameText->GetNode().SetActive(visible);
    if (_parts.descriptionText)
        _parts.descriptionText->GetNode().SetActive(visible);
}

void ItemCardEpisodeBase::SetState(ItemCardEpisodeComicState state, DateTime passEndDate, float progress)
{
    _state = state;
    if (_parts.stateHandler) {
        _parts.stateHandler->SetState(state, passEndDate);
        // A negative progress leaves the handler's progress as it was, so a caller can change the
        // state alone.
        if (progress >= 0.0f)
            _parts.stateHandler->SetProgress(progress);
    }
    _onStateChaged.Invoke(state);
}

void ItemCardEpisodeBase::SetSelected(bool selected)
{
    if (_parts.stateHandler)
        _parts.stateHandler->SetSelected(selected);
}

void ItemCardEpisodeBase::SetPreferredLayout(float width, float height)
{
    if (!_parts.layoutElement)
        return;
    _parts.layoutElement->SetPreferredWidth(width);
    _parts.layoutElement->SetPreferredHeight(height);
}

void ItemCardEpisodeBase::SetToonAccessData(std::shared_ptr<Protocol::ToonAccessData> access)
{
    if (!access || !_episodeResource || !_parts.stateHandler || !_toonsAccessManager)
        return;
    const int episodeId = _episodeResource->id;
    // The daily pass is tried first and wins when both passes would fit. Either one must be
    // available for the title in general and for this episode; otherwise the type stays None.
    Commerce::PassType passType = Commerce::PassType::None;
    if (_toonsAccessManager->IsDailyPassAnyEpisodeAvailable(*access) &&
        _toonsAccessManager->IsDailyPassUnlockAvailable(*access, episodeId))
        passType = Commerce::PassType::DailyPass;
    else if (_toonsAccessManager->IsAdPassAnyEpisodeAvailable(*access) &&
             _toonsAccessManager->IsAdPassUnlockAvailable(*access, episodeId))
        passType = Commerce::PassType::AdPass;
    _parts.stateHandler->SetPass(passType);
    _parts.stateHandler->SetPrice(Commerce::CurrencyType::Coins, access->episodePrice.value_or(0));
}

void ItemCardEpisodeBase::SetupReadingProgressOrNull(const Protocol::EpisodeProgressData* progress,
                                                     std::optional<float> liveProgress)
{
    // The task may still be running after the caller's pointer is gone, so it gets its own copy.
    // Nothing awaits it, which is why it handles its own exceptions around the fetch.
    std::optional<Protocol::EpisodeProgressData> copy;
    if (progress)
        copy = *progress;
    SetupReadingProgressAsync(std::move(copy), liveProgress).Forget();
}

// Combines three sources: the saved progress gives a first percentage and state, the title's
// access may turn the state to Closed, and a live progress replaces the percentage. Without saved
// progress it starts from 0 and InProgress.
Platform::Task<> ItemCardEpisodeBase::SetupReadingProgressAsync(std::optional<Protocol::EpisodeProgressData> progress,
                                                                std::optional<float> liveProgress)
{
    float percent = 0.0f;
    CardState state = CardState::InProgress;
    if (progress) {
        // Adding 1 counts the current position as read: position 4 with a maximum of 10 gives 5 /
        // 10, or 50 percent. A maximum below 1 skips the division and leaves 0.
        if (progress->maxPosition >= 1)
            percent =
                static_cast<float>(progress->currentPosition + 1) / static_cast<float>(progress->maxPosition) * 100.0f;
        state = progress->isFinished ? CardState::Completed : CardState::InProgress;
    }
    DateTime passEnd;
    // This copy keeps the record alive across the co_await, since its id is read afterwards.
    const std::shared_ptr<Protocol::EpisodeResource> episode = _episodeResource;
    if (episode && episode->toon && _toonsAccessManager) {
        // Taken before the wait, so that the check after it does not need the card itself.
        const Platform::CancellationToken destroyed = DestroyCancellationToken();
        std::shared_ptr<Protocol::ToonAccessData> record;
        try {
            Platform::Task<std::shared_ptr<Protocol::ToonAccessData>> fetching =
                _toonsAccessManager->GetToonAccess(episode->toon->id, false, destroyed);
            record = co_await fetching;
        } catch (const std::exception& exception) {
            // A destroyed card ends quietly. On a live one the failure is logged and the record
            // stays null, which UpdateToonAccess turns into Closed.
            if (destroyed.IsCancellationRequested())
                co_return;
            Vessik::LogError(std::string("Unable to get the title's access, exception = ") + exception.what(),
                             LogChannel);
        }
        // The card may have been destroyed during the wait, so this check has to come before its
        // members are used again.
        if (destroyed.IsCancellationRequested())
            co_return;
        state = UpdateToonAccess(record.get(), state);
        if (record)
            passEnd = _toonsAccessManager->GetAccessExpiresAt(*record, episode->id).value_or(DateTime());
    }
    // Live progress is a fraction: 0.5 becomes 50 and overrides the saved value.
    if (liveProgress)
        percent = *liveProgress * 100.0f;
    // A position at or past the last one reads as a whole episode, never more.
    percent = std::isfinite(percent) ? std::clamp(percent, 0.0f, 100.0f) : 0.0f;
    // The percentage is cut to a whole number, not rounded: position 1 of 3 gives 66.67 and is
    // passed as 66. After the clamp it is not negative, so SetState hands it on to the handler.
    SetState(state, passEnd, static_cast<float>(static_cast<int>(percent)));
}

// Access can only close the card: an episode with access keeps oldState, so Completed stays
// Completed. A missing record or a missing entry for the episode counts as no access.
ItemCardEpisodeComicState ItemCardEpisodeBase::UpdateToonAccess(const Protocol::ToonAccessData* record,
                                                                ItemCardEpisodeComicState oldState)
{
    CardState state = oldState;
    if (!record || !_episodeResource) {
        Vessik::LogError("ToonAccessData or EpisodeResource is null", LogChannel);
        state = CardState::Closed;
    } else {
        const Protocol::EpisodeAccessData* entry =
            _toonsAccessManager->GetEpisodeAccessData(*record, _episodeResource->id);
        if (!entry || !entry->hasAccess)
            state = CardState::Closed;
    }
    _state = state;
    return state;
}

} // namespace Orvane::Series
