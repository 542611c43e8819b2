/*
 * Passes one series' data on to the page's views and picks which episode cards the page shows.
 * Init sets up the card block first and then the description and the episodes list; SetToon and
 * Refresh later push new data to the card block and the description. SelectEpisodeCards walks the
 * loaded episodes in order, AddToEpisodesList starts the row around the episode to read, and
 * FillEpisodesList tops it up backwards. The views are optional, so a missing one is skipped by a
 * null check.
 */
#include "src/series/page/ComicPageViewsController.h"

#include <algorithm>
#include <cctype>

#include "platform/di/Container.h"
#include "src/backend/resources/EpisodeResourceExtensions.h"
#include "src/community/IBotPanelView.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/reader/ToonReadingProgressService.h"
#include "src/series/page/ComicPageCardBlockView.h"
#include "src/series/page/ComicPageDescriptionView.h"
#include "src/series/page/ComicPageEpisodesListViewBase.h"
#include "src/series/page/ComicPageTryOtherFormatsView.h"
#include "src/series/page/PageFailures.h"

namespace Orvane::Series {

// SetParts has to come before this call for the template's own bot panel to win: the choice is
// made here, and a later SetParts does not renew it. The services may stay null, and the methods
// below do without them.
void ComicPageViewsController::Inject(Platform::Container& container)
{
    _localizationManager = container.TryResolve<Localization::ILocalizationManager>();
    _readingProgressService = container.TryResolve<Reader::ToonReadingProgressService>();
    _botPanelView = _parts.botPanelView ? _parts.botPanelView : container.TryResolve<Community::IBotPanelView>();
}

Platform::Task<bool> ComicPageViewsController::Init(std::shared_ptr<Protocol::ToonResource> toonResource,
                                                    std::shared_ptr<Protocol::ToonAccessData> access,
                                                    BaseScreen* parentScreen, Protocol::IGameClient* client)
{
    // Stored before the asynchronous part is called, so methods that read the field already see
    // this series while the card block is still loading.
    _toonResource = toonResource;
    return InitAsync(std::move(toonResource), std::move(access), parentScreen, client);
}

// The shared pointers are taken by value so that the coroutine keeps them alive while it is
// suspended. parentScreen is a plain pointer used after the await, so it must still exist then.
// Without a card block the result is true; a false returned by the card block is passed on, but
// the other two views are set up all the same.
Platform::Task<bool> ComicPageViewsController::InitAsync(std::shared_ptr<Protocol::ToonResource> toonResource,
                                                         std::shared_ptr<Protocol::ToonAccessData> access,
                                                         BaseScreen* parentScreen, Protocol::IGameClient* client)
{
    bool cardBlockResult = true;
    if (_parts.cardBlockView) {
        // A failure leaves the other blocks as they were; a cancellation passes on.
        try {
            auto initializing = _parts.cardBlockView->Init(toonResource, access, client);
            cardBlockResult = co_await initializing;
        } catch (...) {
            if (PageFailures::IsCancellation(std::current_exception()))
                throw;
            co_return false;
        }
    }
    if (_parts.descriptionView)
        _parts.descriptionView->Init(toonResource);
    if (_parts.episodesListView)
        _parts.episodesListView->Init(toonResource, std::move(access), parentScreen);
    co_return cardBlockResult;
}

void ComicPageViewsController::SetToon(std::shared_ptr<Protocol::ToonResource> toonResource,
                                       std::shared_ptr<Protocol::ToonAccessData> access)
{
    _toonResource = std::move(toonResource);
    if (_parts.cardBlockView)
        _parts.cardBlockView->SetToon(_toonResource, access);
    if (_parts.descriptionView)
        _parts.descriptionView->Refresh(_toonResource);
}

// Unlike SetToon, this hands the card block only the access data, not the series, and renews its
// reading progress too, with 0 when the service or the series is missing.
void ComicPageViewsController::Refresh(std::shared_ptr<Protocol::ToonResource> toonResource,
                                       std::shared_ptr<Protocol::ToonAccessData> access)
{
    _toonResource = std::move(toonResource);
    if (_parts.cardBlockView) {
        _parts.cardBlockView->Refresh(access);
        const float progress = _readingProgressService && _toonResource
                                   ? _readingProgressService->GetFinishedEpisodesProgress(_toonResource->id)
                                   : 0.0f;
        _parts.cardBlockView->SetReadingProgress(progress);
    }
    if (_parts.descriptionView)
        _parts.descriptionView->Refresh(_toonResource);
}

void ComicPageViewsController::SetupOtherFormatsView(const std::shared_ptr<Protocol::ToonResource>& toonResource)
{
    if (toonResource && _parts.tryOtherFormatsView)
        _parts.tryOtherFormatsView->Setup(toonResource);
}

void ComicPageViewsController::SetupBotPanelView(const std::shared_ptr<Protocol::ToonResource>& toonResource,
                                                 const std::string& analyticsScreenId)
{
    if (toonResource && _botPanelView)
        _botPanelView->Init(toonResource->storyGroupId, analyticsScreenId);
}

std::string ComicPageViewsController::CurrentLanguage() const
{
    std::string code = _localizationManager ? _localizationManager->CurrentLanguageCode() : "en";
    // The unsigned char parameter matters: std::tolower is undefined for most negative values,
    // which a plain char can hold. A code such as "EN" becomes "en".
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
    return code;
}

// A saved entry wins even when its episode is not among the loaded ones; the selection then finds
// no match and fills the row from the end of the list.
int ComicPageViewsController::EpisodeIdToRead(const StorageSystem::EpisodesReadingSaveData* saveData, int toonId) const
{
    if (saveData && saveData->episodesIdByToonId) {
        auto found = saveData->episodesIdByToonId->find(toonId);
        if (found != saveData->episodesIdByToonId->end())
            return found->second;
    }
    int episodeId = 0;
    if (_readingProgressService && _readingProgressService->TryGetEpisodeIdToRead(toonId, episodeId))
        return episodeId;
    return 0;
}

// Returns the new card count, where -1 means the episode to read has not come up yet. Until then
// nothing is added. On the match the previous episode and this one go in together, and the count
// becomes 2, or 1 when there is no previous one. Later episodes add one each until the list's
// maximum is reached, after which the count comes back unchanged.
int ComicPageViewsController::AddToEpisodesList(const StorageSystem::EpisodesReadingSaveData* saveData,
                                                const std::shared_ptr<Protocol::ToonAccessData>& access,
                                                const std::shared_ptr<Protocol::EpisodeResource>& episode,
                                                const std::shared_ptr<Protocol::EpisodeResource>& previousEpisode,
                                                int episodeToShowCount)
{
    ComicPageEpisodesListViewBase* list = _parts.episodesListView;
    if (!list || !episode || episodeToShowCount >= list->MaxCardsCount())
        return episodeToShowCount;
    const int toonId = episode->toon ? episode->toon->id : (_toonResource ? _toonResource->id : 0);
    auto progressOf = [&](const std::shared_ptr<Protocol::EpisodeResource>& e) {
        return _readingProgressService ? _readingProgressService->GetEpisodeReadingData(toonId, e) : nullptr;
    };
    if (episode->id == EpisodeIdToRead(saveData, toonId)) {
        if (previousEpisode)
            list->AddIfNeed(previousEpisode, progressOf(previousEpisode), access, false);
        list->AddIfNeed(episode, progressOf(episode), access, true);
        return previousEpisode ? 2 : 1;
    }
    if (episodeToShowCount < 0)
        return episodeToShowCount;
    list->AddIfNeed(episode, progressOf(episode), access, false);
    return episodeToShowCount + 1;
}

void ComicPageViewsController::FillEpisodesList(const std::shared_ptr<Protocol::ToonAccessData>& access,
                                                const EpisodeSource& episodes, int dataIndex, int episodeToShowCount)
{
    ComicPageEpisodesListViewBase* list = _parts.episodesListView;
    if (!list)
        return;
    const int max = list->MaxCardsCount();
    const std::string language = CurrentLanguage();
    const int toonId = _toonResource ? _toonResource->id : 0;
    // Steps back over the cards already counted. With ten episodes in the current language, the
    // last one to read and a maximum of 3, dataIndex is 10 and the count 2 (indices 8 and 9), so
    // the walk begins at 10 - 2 - 1 = 7. With no match the count is -1 and the walk begins at 10,
    // one past the end, which the bounds check below turns into null.
    int index = dataIndex - episodeToShowCount - 1;
    while (index >= 0 && episodeToShowCount < max) {
        auto episode = index < episodes.total ? episodes.at(index) : nullptr;
        // Skips missing episodes, those in other languages and those the list already holds. The
        // last case also moves the walk off a card just added, as the outer loop leaves index
        // alone.
        while (!episode || list->HasEpisode(episode) ||
               !Protocol::EpisodeResourceExtensions::LocalesContains(episode.get(), language)) {
            if (index <= 0)
                return;
            --index;
            episode = episodes.at(index);
        }
        const auto* progress =
            _readingProgressService ? _readingProgressService->GetEpisodeReadingData(toonId, episode) : nullptr;
        list->AddIfNeed(episode, progress, access, false);
        ++episodeToShowCount;
    }
}

void ComicPageViewsController::SelectEpisodeCards(
    const StorageSystem::EpisodesReadingSaveData* saveData, const std::shared_ptr<Protocol::ToonAccessData>& access,
    const EpisodeSource& episodes,
    const std::function<void(int, const std::shared_ptr<Protocol::EpisodeResource>&)>& processed)
{
    const int max = EpisodesListMaxCards();
    const std::string language = CurrentLanguage();
    std::shared_ptr<Protocol::EpisodeResource> previous;
    int count = -1;
    int rowEnd = -1;
    int index = 0;
    for (; index < episodes.total; ++index) {
        auto episode = episodes.at(index);
        if (!episode || !Protocol::EpisodeResourceExtensions::LocalesContains(episode.get(), language))
            continue;
        // Every episode is handed on, also past the end of a full row: what the page builds
        // from them (the preview strip) must not depend on whether the progress came first.
        if (processed)
            processed(index, episode);
        if (rowEnd >= 0)
            continue;
        count = AddToEpisodesList(saveData, access, episode, previous, count);
        if (count >= max)
            rowEnd = index;
        // The last episode in the current language, not simply the one at index - 1, so the card
        // shown before the episode to read is one the reader can open in that language.
        previous = episode;
    }
    // A row that filled up passes a full count, so nothing more is added; otherwise index equals
    // the total here.
    FillEpisodesList(access, episodes, rowEnd >= 0 ? rowEnd : index, count);
}

int ComicPageViewsController::EpisodesListMaxCards() const
{
    return _parts.episodesListView ? _parts.episodesListView->MaxCardsCount() : 0;
}

void ComicPageViewsController::SetEpisodesListReadingProgress(const std::vector<Protocol::EpisodeProgressData>& list)
{
    if (_parts.episodesListView)
        _parts.episodesListView->SetEpisodesReadingProgress(list);
}

void ComicPageViewsController::UpdateWhenAccessDataUpdated(const std::shared_ptr<Protocol::ToonAccessData>& access)
{
    if (_parts.cardBlockView)
        _parts.cardBlockView->UpdateWhenAccessDataUpdated(access);
}

// Leaves the stored series and the other views as they are.
void ComicPageViewsController::ResetData()
{
    if (_parts.episodesListView)
        _parts.episodesListView->ResetData();
}

void ComicPageViewsController::Dispose()
{
    if (_parts.cardBlockView)
        _parts.cardBlockView->Dispose();
    if (_parts.descriptionView)
        _parts.descriptionView->Dispose();
    if (_parts.episodesListView)
        _parts.episodesListView->Dispose();
}

void ComicPageViewsController::NotifyEverythingLoaded()
{
    if (_parts.episodesListView)
        _parts.episodesListView->NotifyEverythingLoaded();
}

} // namespace Orvane::Series
