/*
 * Fills a fixed pool of episode cards for one title at a time and routes their clicks to the
 * reader or to the unlock popup. Awake creates the cards and Start gives them their width. A title
 * then passes through Init, a run of AddIfNeed calls and NotifyEverythingLoaded, which orders the
 * filled cards and hides the rest; ResetData empties the same cards for the next round. Access
 * data that arrives later is pushed to the filled cards through a subscription. The unlock popup
 * is opened by a separate coroutine, which waits for the access answer before filling it.
 */
#include "src/series/page/ComicPageEpisodesListViewBase.h"

#include <algorithm>

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/FlowLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "src/backend/resources/CoverType.h"
#include "src/backend/resources/EpisodeResourceExtensions.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/commerce/IToonsAccessManager.h"
#include "src/commerce/IUnlockStripPopup.h"
#include "src/core/logging/Vessik.h"
#include "src/reader/IReadPageScreenManager.h"
#include "src/screens/IScreenManager.h"
#include "src/series/IComicEpisodesScreenBase.h"
#include "src/series/cards/ItemCardEpisodeBase.h"
#include "src/series/cards/ItemCardEpisodeComicState.h"
#include "src/series/page/ComicPageBannerPass.h"

namespace Orvane::Series {

void ComicPageEpisodesListViewBase::Inject(Platform::Container& container)
{
    _screenManager = container.TryResolve<IScreenManager>();
    _toonsAccessManager = container.TryResolve<Commerce::IToonsAccessManager>();
    _readPageScreenManager = container.TryResolve<Reader::IReadPageScreenManager>();
    // Kept by address and passed on when Awake creates the cards, so Inject has to come first and
    // the container must still be alive then.
    _instantiator = &container;
}

void ComicPageEpisodesListViewBase::Awake()
{
    if (_toonsAccessManager)
        _accessUpdated = _toonsAccessManager->OnToonAccessDataUpdated().Subscribe(
            [this](int toonId, std::shared_ptr<Protocol::ToonAccessData> access) {
                // The signal carries a title id and may concern another title. After Dispose there
                // is no title, so late updates are dropped here too.
                if (!_toonResource || _toonResource->id != toonId)
                    return;
                // Stored as well as pushed, so cards filled later by AddIfNeed without access data
                // of their own still receive it.
                _toonAccessData = access;
                for (ItemCardEpisodeBase* card : _cardEpisodeInstances)
                    if (card->EpisodeResource())
                        card->SetToonAccessData(access);
            });
    Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared();
    // The pool is built once; AddIfNeed fills these cards and creates none. Without a container or
    // a known template it stays empty and the row simply shows nothing.
    if (_parts.container && templates.Contains(_parts.cardEpisodeTemplate))
        for (int i = 0; i < _parts.maxCardsCount; ++i) {
            auto* card = templates.Instantiate<ItemCardEpisodeBase>(_parts.cardEpisodeTemplate,
                                                                    &_parts.container->GetNode(), true, _instantiator);
            // A failed card is skipped, so the pool can be smaller than maxCardsCount. AddIfNeed
            // checks both limits for this reason.
            if (!card)
                continue;
            _cardEpisodeInstances.push_back(card);
            _cardClicks.push_back(
                card->OnClick().Subscribe([this](ItemCardEpisodeBase& clicked) { OnCardClick(clicked); }));
        }
    if (_parts.seeAllButton) {
        _parts.seeAllButton->GetNode().SetActive(false);
        _seeAllClicked = _parts.seeAllButton->onClick.Subscribe([this] { OnSeeAllButtonClick(); });
    }
}

void ComicPageEpisodesListViewBase::Start()
{
    if (!_parts.container)
        return;
    // Two cards a row.
    const float width =
        _parts.container->GetNode().Transform().GetRect().width * 0.5f - _parts.container->Spacing().x * 0.5f;
    // A container 1032 wide with a spacing of 24 gives 516 - 12 = 504, and 504 + 24 + 504 fills
    // the row exactly. The height stays what the card's own layout prefers.
    for (ItemCardEpisodeBase* card : _cardEpisodeInstances)
        if (auto* layout = card->GetNode().GetComponent<Platform::LayoutElement>())
            card->SetPreferredLayout(width, layout->PreferredHeight());
}

void ComicPageEpisodesListViewBase::OnDestroy()
{
    // Cancelling makes a waiting OpenAsync return without filling its popup. The handlers below
    // capture `this`, so their subscriptions must go before the view does.
    _lifetime.Cancel();
    _accessUpdated.Reset();
    _cardClicks.clear();
    _seeAllClicked.Reset();
}

void ComicPageEpisodesListViewBase::Init(std::shared_ptr<Protocol::ToonResource> toonResource,
                                         std::shared_ptr<Protocol::ToonAccessData> access, BaseScreen* parentScreen)
{
    _toonResource = std::move(toonResource);
    _toonAccessData = std::move(access);
    _parentScreen = parentScreen;
    // Reads the members because the parameters have been moved from. Without a title the id is -1,
    // the same value Dispose passes.
    if (_parts.bannerPass)
        _parts.bannerPass->Init(_toonResource ? _toonResource->id : -1, _toonAccessData);
}

void ComicPageEpisodesListViewBase::AddIfNeed(const std::shared_ptr<Protocol::EpisodeResource>& episode,
                                              const Protocol::EpisodeProgressData* progress,
                                              const std::shared_ptr<Protocol::ToonAccessData>& access,
                                              bool isEpisodeToRead)
{
    // Null episodes, duplicates and calls beyond the row's limit are ignored silently, so a caller
    // can offer more episodes than fit.
    if (!episode || _cardsCount >= _parts.maxCardsCount || HasEpisode(episode))
        return;
    // Null access keeps the data known so far instead of wiping it.
    if (access)
        _toonAccessData = access;
    if (static_cast<std::size_t>(_cardsCount) >= _cardEpisodeInstances.size())
        return;
    // Cards are taken in pool order as the calls arrive; ordering by number is left to
    // NotifyEverythingLoaded.
    ItemCardEpisodeBase* card = _cardEpisodeInstances[static_cast<std::size_t>(_cardsCount)];
    card->GetNode().SetActive(true);
    card->SetDataOrNull(episode);
    card->SetupReadingProgressOrNull(progress, std::nullopt);
    card->SetToonAccessData(_toonAccessData);
    card->SetSelected(isEpisodeToRead);
    if (isEpisodeToRead)
        _episodeNumberToRead = episode->number;
    _episodesToShow.insert(episode.get());
    ++_cardsCount;
}

bool ComicPageEpisodesListViewBase::HasEpisode(const std::shared_ptr<Protocol::EpisodeResource>& episode) const
{
    // Compares addresses, not ids: a second record object for the same episode counts as a
    // different one. Null is never found, since AddIfNeed refuses it.
    return _episodesToShow.count(episode.get()) > 0;
}

void ComicPageEpisodesListViewBase::NotifyEverythingLoaded()
{
    // Sorts a copy, because AddIfNeed indexes the pool by _cardsCount. Episodes added as 3, 4, 5,
    // 2 get sibling positions 1, 2, 3, 0 while the pool itself keeps its order.
    std::vector<ItemCardEpisodeBase*> sorted = _cardEpisodeInstances;
    std::stable_sort(sorted.begin(), sorted.end(), [](ItemCardEpisodeBase* a, ItemCardEpisodeBase* b) {
        if (!a->EpisodeResource() || !b->EpisodeResource())
            return false;
        return a->EpisodeResource()->number < b->EpisodeResource()->number;
    });
    bool anyShown = false;
    int position = 0;
    for (ItemCardEpisodeBase* card : sorted) {
        if (!card->EpisodeResource()) {
            // A hidden card takes no position, so the filled ones stay numbered from 0 without
            // gaps.
            card->GetNode().SetActive(false);
            continue;
        }
        card->GetNode().SetSiblingIndex(position++);
        anyShown = true;
    }
    if (_parts.seeAllButton)
        _parts.seeAllButton->GetNode().SetActive(anyShown);
}

void ComicPageEpisodesListViewBase::ResetData()
{
    ++_rebuilds;
    _episodesToShow.clear();
    _cardsCount = 0;
    // Else see-all would mark the previous title's episode on the next one.
    _episodeNumberToRead = 0;
    for (ItemCardEpisodeBase* card : _cardEpisodeInstances) {
        card->SetDataOrNull(std::shared_ptr<Protocol::EpisodeResource>());
        card->SetState(ItemCardEpisodeComicState::None, DateTime(), 0.0f);
        card->SetSelected(false);
        // Emptied cards are active again, and stay visible until NotifyEverythingLoaded hides
        // those that were not refilled.
        card->GetNode().SetActive(true);
    }
    if (_parts.seeAllButton)
        _parts.seeAllButton->GetNode().SetActive(false);
}

void ComicPageEpisodesListViewBase::SetEpisodesReadingProgress(const std::vector<Protocol::EpisodeProgressData>& list)
{
    _episodeProgressData = list;
}

void ComicPageEpisodesListViewBase::Dispose()
{
    // With the title gone, the access handler and the see-all button do nothing until the next
    // Init.
    _toonResource.reset();
    if (_parts.bannerPass)
        _parts.bannerPass->Init(-1, nullptr);
    ResetData();
}

void ComicPageEpisodesListViewBase::OnCardClick(ItemCardEpisodeBase& card)
{
    const std::shared_ptr<Protocol::EpisodeResource>& episode = card.EpisodeResource();
    if (!episode || !_screenManager)
        return;
    // Only Closed leads to the popup; a card in any other state, None included, goes on to open
    // its content. The popup task runs detached, tied to this view by the lifetime token alone.
    if (card.State() == ItemCardEpisodeComicState::Closed) {
        if (_toonsAccessManager)
            EpisodeUnlockPopupOpener::OpenAsync(_screenManager, _toonsAccessManager, episode, _toonResource,
                                                _lifetime.Token())
                .Forget();
        return;
    }
    if (_readPageScreenManager)
        Protocol::EpisodeResourceExtensions::OpenScreenByContentType(*episode, *_screenManager, *_readPageScreenManager,
                                                                     false);
}

void ComicPageEpisodesListViewBase::OnSeeAllButtonClick()
{
    if (!_toonResource || !_screenManager)
        return;
    const std::string path = "Screens/" + std::string(AllEpisodesScreenType());
    // The all-episodes screens are not in every build yet.
    if (!Platform::TemplateRegistry::Shared().Contains(path))
        return;
    // Closes an open screen of the same type before a new one is made. The loop stops right after
    // closing, so it does not walk on through a list that may have changed.
    for (BaseScreen* screen : _screenManager->Screens())
        if (screen->TypeName() == AllEpisodesScreenType()) {
            screen->CloseScreen();
            break;
        }
    auto* screen = dynamic_cast<IComicEpisodesScreenBase*>(_screenManager->CreateScreen(AllEpisodesScreenType()));
    if (!screen)
        return;
    screen->Setup(_toonResource, _episodeProgressData, _toonAccessData, _parentScreen);
    // The number is 0 when no card was added as the episode to read since the last reset.
    screen->SetupEpisodeNumber(_episodeNumberToRead);
}

// The records are taken by value, so the coroutine keeps them alive across the wait. The screen
// manager and access manager are plain pointers and must outlive it.
Platform::Task<> EpisodeUnlockPopupOpener::OpenAsync(IScreenManager* screenManager,
                                                     Commerce::IToonsAccessManager* access,
                                                     std::shared_ptr<Protocol::EpisodeResource> episode,
                                                     std::shared_ptr<Protocol::ToonResource> toon,
                                                     Platform::CancellationToken token,
                                                     std::function<void(BaseScreen*)> onCreated)
{
    // Stays empty when the episode has its own horizontal cover. Otherwise the episode's own title
    // is preferred over the `toon` argument, as it is for the id below.
    std::optional<std::string> coverOverride;
    if (!Protocol::EpisodeResourceExtensions::HasCoverUrl(*episode, Protocol::CoverType::Horizontal))
        coverOverride = Protocol::ToonResourceExtensions::GetCoverUrl(episode->toon ? episode->toon.get() : toon.get(),
                                                                      Protocol::CoverType::Horizontal, false);
    // The popup is created before access is requested, so it is on screen during the wait and gets
    // its data afterwards.
    BaseScreen* screen = screenManager->CreateScreen(Commerce::IUnlockStripPopup::ScreenType);
    auto* popup = dynamic_cast<Commerce::IUnlockStripPopup*>(screen);
    if (!popup)
        co_return;
    if (onCreated)
        onCreated(screen);
    const int toonId = episode->toon ? episode->toon->id : (toon ? toon->id : 0);
    // Cancellation is a normal end and is swallowed; other standard exceptions are logged with the
    // episode id. Neither reaches the caller, which may have dropped the task with Forget, as
    // OnCardClick does.
    try {
        auto getting = access->GetToonAccess(toonId, false, token);
        auto record = co_await getting;
        // The user may have closed the popup while the answer was on its way.
        if (token.IsCancellationRequested() || !screenManager->HasScreen(*screen))
            co_return;
        popup->Init(episode, record, false, coverOverride);
    } catch (const Platform::OperationCanceledException&) {
    } catch (const std::exception& e) {
        Vessik::LogError(std::string("Unable to open the unlock popup of episode ") + std::to_string(episode->id) +
                             ". Reason: " + e.what(),
                         ComicPageEpisodesListViewBase::LogChannel);
    }
}

} // namespace Orvane::Series
