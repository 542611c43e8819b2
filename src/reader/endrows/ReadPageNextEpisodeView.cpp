/*
 * Shows the next downloadable episode on a card and fills in its progress and lock state through a
 * chain of events. Start sets the episode and requests the title's access data; the access event
 * stores that data and asks for the reading progress; the progress handler then writes both to the
 * card. A resource update that brings a next episode starts the chain again. The access and
 * progress events carry a title id, and those for other titles are ignored. Inject should come
 * before Awake, which passes the stored container to the card it creates.
 */
#include "src/reader/endrows/ReadPageNextEpisodeView.h"

#include "platform/di/Container.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "src/commerce/IToonsAccessManager.h"
#include "src/core/logging/Vessik.h"
#include "src/reader/ToonReadingProgressService.h"
#include "src/reader/ToonResourceWrapper.h"
#include "src/reader/screen/ReadPageScreen.h"
#include "src/screens/IScreenManager.h"
#include "src/series/IComicEpisodesScreen.h"
#include "src/series/IItemCardEpisodeComic.h"

namespace Orvane::Reader {

void ReadPageNextEpisodeView::Inject(Platform::Container& container)
{
    // Stored before the services are checked, so that Awake can still create the card with the
    // container when one of them is missing.
    _instantiator = &container;
    auto* access = container.TryResolve<Commerce::IToonsAccessManager>();
    auto* screens = container.TryResolve<IScreenManager>();
    auto* wrapper = container.TryResolve<ToonResourceWrapper>();
    auto* progress = container.TryResolve<ToonReadingProgressService>();
    // Construct gets all four or is not called, which is why Start tests only the wrapper and then
    // uses the others unchecked.
    if (!access || !screens || !wrapper || !progress) {
        Vessik::LogError("Unable to show the next episode: the reader's services are missing", LogChannel);
        return;
    }
    // The reader screen may be null; it is only passed on to the episode list.
    Construct(*access, *screens, *wrapper, container.TryResolve<ReadPageScreen>(), *progress);
}

void ReadPageNextEpisodeView::Awake()
{
    Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared();
    // A card set through SetParts is kept, and the slot is then left alone.
    if (_episodeComic || !_cardSlot || !templates.Contains(Series::IItemCardEpisodeComic::TemplatePath))
        return;
    Platform::Node& card =
        templates.Instantiate(Series::IItemCardEpisodeComic::TemplatePath, _cardSlot, true, _instantiator);
    _episodeComic = card.GetComponent<Series::IItemCardEpisodeComic>();
}

void ReadPageNextEpisodeView::Start()
{
    if (!_toonResourceWrapper)
        return;
    _nextEpisode = _toonResourceWrapper->GetNextDownloadableEpisode();
    if (_episodeComic)
        _episodeComic->SetDataOrNull(_nextEpisode);
    _progressReceived = _readingProgressService->OnReadingProgressReceived().Subscribe(
        [this](int toonId, const ToonReadingProgressService::Progress&) { OnReadingProgressReceived(toonId); });
    _accessUpdated = _toonsAccessManager->OnToonAccessDataUpdated().Subscribe(
        [this](int toonId, std::shared_ptr<Protocol::ToonAccessData> data) {
            OnToonAccessDataUpdated(toonId, std::move(data));
        });
    _toonResourceUpdated = _toonResourceWrapper->OnToonResourceUpdated().Subscribe([this] { OnToonResourceUpdated(); });
    if (_seeAllButton)
        _seeAllClicked = _seeAllButton->onClick.Subscribe([this] { OnSeeAllClicked(); });
    // Comes last so that an access event raised during the call already finds its handler
    // subscribed.
    SendAccessRequest();
}

void ReadPageNextEpisodeView::OnDestroy()
{
    // Set before the subscriptions go, so that a handler that still runs returns without touching
    // the card.
    _isDestroyed = true;
    _progressReceived.Reset();
    _accessUpdated.Reset();
    _toonResourceUpdated.Reset();
    _seeAllClicked.Reset();
}

// The card is filled from the access-updated event this request raises, not from its result.
void ReadPageNextEpisodeView::SendAccessRequest()
{
    _toonsAccessManager->GetToonAccess(_toonResourceWrapper->ToonId(), true, {}).Forget();
}

void ReadPageNextEpisodeView::OnToonAccessDataUpdated(int toonId, std::shared_ptr<Protocol::ToonAccessData> data)
{
    if (_isDestroyed || toonId != _toonResourceWrapper->ToonId())
        return;
    // Must be stored before the progress is requested, because the progress handler reads it when
    // it fills the card.
    _toonAccessData = std::move(data);
    // Only a fetch from the back end raises the progress event that fills the card. When the
    // progress was cached before the first access answer came, no event follows: fill it now, or
    // the card would never show its lock.
    Platform::Task<ToonReadingProgressService::Progress> progress =
        _readingProgressService->GetReadingProgressAsync(toonId);
    // If the progress event was raised during the call above, the card is already filled and this
    // is skipped. If the task is still pending, the card is left to the event.
    if (!_cardFilled && progress.IsCompleted())
        OnReadingProgressReceived(toonId);
    progress.Forget();
}

void ReadPageNextEpisodeView::OnReadingProgressReceived(int toonId)
{
    if (_isDestroyed || !_nextEpisode || toonId != _toonResourceWrapper->ToonId())
        return;
    if (!_episodeComic)
        return;
    const Protocol::EpisodeProgressData* progress = nullptr;
    // An episode never opened has no progress, but the card still works out its lock state.
    if (!_readingProgressService->TryGetEpisodeReadingProgress(toonId, _nextEpisode, progress))
        progress = nullptr;
    _episodeComic->SetupReadingProgressOrNull(progress, std::nullopt);
    _episodeComic->SetToonAccessData(_toonAccessData);
    // Progress can arrive before the access data. The card then counts as unfilled, so the access
    // handler will fill it again with the lock state.
    _cardFilled = _toonAccessData != nullptr;
}

void ReadPageNextEpisodeView::OnToonResourceUpdated()
{
    // With no further episode to offer, the card keeps the one it shows.
    if (_isDestroyed || !_toonResourceWrapper->HasNextDownloadableEpisode())
        return;
    _nextEpisode = _toonResourceWrapper->GetNextDownloadableEpisode();
    // The lock state shown belonged to the former episode. Without this reset, the next access
    // answer would not refill the card when the progress is already cached.
    _cardFilled = false;
    if (_episodeComic)
        _episodeComic->SetDataOrNull(_nextEpisode);
    SendAccessRequest();
}

void ReadPageNextEpisodeView::OnSeeAllClicked()
{
    // An episode list that is already open is closed first, so that the new one opens with the
    // current data and does not stack on the old.
    if (auto* open = _screenManager->FindScreen<Series::IComicEpisodesScreen>())
        open->CloseScreen();
    auto* screen = _screenManager->CreateScreen<Series::IComicEpisodesScreen>();
    if (!screen)
        return;
    // Stands in when the service returns null, so that Setup gets an empty list. It must live
    // until Setup has been called, since its address goes into the lookup.
    const ToonReadingProgressService::EpisodeProgressList none;
    const auto* progress = _readingProgressService->GetEpisodeProgressDataItems(_toonResourceWrapper->ToonId(), &none);
    screen->Setup(_toonResourceWrapper->GetToonResource(), progress ? *progress : none, _toonAccessData,
                  _readPageScreen);
}

} // namespace Orvane::Reader
