/*
 * Declares the state and the entry points that the episode list screens share. The owner calls
 * SetParts and Inject before Awake, and Setup then supplies the title, which most methods test for
 * before working. Data passes from the loader into _episodes, from there through the controller to
 * the cards, and the card cache leads back from the screen to the cards on display. The service
 * pointers are borrowed, while the loader, controller and subscriptions are held by the screen.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/WeakRef.h"
#include "src/backend/records/EpisodeProgressData.h"
#include "src/backend/records/EpisodeResource.h"
#include "src/backend/records/ToonAccessData.h"
#include "src/backend/records/ToonResource.h"
#include "src/backend/records/responses/ListPublishedEpisodesResponse.h"
#include "src/backend/requests/MultipageRequest.h"
#include "src/series/IComicEpisodesScreenBase.h"
#include "src/series/cards/ItemCardEpisodeBase.h"
#include "src/ui/DataListScrollerController.h"
#include "src/ui/ScrollerControllerSettings.h"

namespace Platform {
class Button;
class Node;
class RecyclingScroller;
} // namespace Platform
namespace Orvane::Analytics {
class IContentScreenOpenAnalytics;
}
namespace Orvane::Commerce {
class ISubscriptionManager;
class IToonsAccessManager;
} // namespace Orvane::Commerce
namespace Orvane::Localization {
class ILocalizationManager;
}
namespace Orvane::Protocol {
class IGameClient;
}
namespace Orvane::Reader {
class IReadPageScreenManager;
class ReadingProgressEventDispatcher;
class ToonReadingProgressService;
} // namespace Orvane::Reader
namespace Orvane::StorageSystem {
class AccountSpecificStorage;
struct EpisodesReadingSaveData;
} // namespace Orvane::StorageSystem
namespace Orvane::UI {
class ScrollerTopPaddingSetter;
}

namespace Orvane::Series {

// Every published episode of one title in the current language, as cards in a recycled list:
// the episode to read is marked and scrolled to, each card shows its progress (the reader's live
// one for the episode it holds), and a tap opens the episode or its unlock popup.
class ComicEpisodesScreenBase : public virtual IComicEpisodesScreenBase {
public:
    static constexpr std::string_view LogChannel = "ComicEpisodesScreen";
    using EpisodesLoader =
        Protocol::MultipageRequest<Protocol::ListPublishedEpisodesResponse, Protocol::EpisodeResource>;
    using ScrollerController = UI::DataListScrollerController<Protocol::EpisodeResource>;

    // What the template wires up; the optional ones may be null.
    struct Parts {
        Platform::Button* closeButton = nullptr;
        UI::ScrollerControllerSettings scrollerSettings;
        Platform::RecyclingScroller* scroller = nullptr;
        // When set, it is asked to update on Start, on every refresh and after the banner is set
        // up, since each can change the space above the list.
        UI::ScrollerTopPaddingSetter* topPaddingSetter = nullptr;
        // Hands the title and its access record to the pass banner, when the template has one.
        std::function<void(int toonId, const std::shared_ptr<Protocol::ToonAccessData>& access)> initPassBanner;
    };
    // Must come before Awake, which hooks up the close button and builds the controller from these
    // parts. Parts given later would leave the controller on the earlier scroller.
    void SetParts(Parts parts) { _parts = std::move(parts); }

    void Inject(Platform::Container& container) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnScreenFocusEnter() override;

    void Setup(std::shared_ptr<Protocol::ToonResource> toon, const std::vector<Protocol::EpisodeProgressData>& progress,
               std::shared_ptr<Protocol::ToonAccessData> access, BaseScreen* parent) override;
    // Stores the number without scrolling. It is used when the list has loaded or the screen gains
    // focus, unless Refresh has replaced it with the saved episode's number by then.
    void SetupEpisodeNumber(int episodeNumberToRead) override { _episodeNumberToRead = episodeNumberToRead; }
    std::shared_ptr<Protocol::ToonResource> ToonResource() const override { return _toonResource; }
    // Changes the stored title and nothing else: no load, subscription or refresh follows from it.
    void SetToonResource(std::shared_ptr<Protocol::ToonResource> toon) { _toonResource = std::move(toon); }

    void RequestRefreshReadingProgress() override;
    void Refresh();
    // May be called at any time, since it does nothing until the loader is complete and the list
    // has its data.
    void AutoscrollToCurrentEpisode();

    bool IsInitialized() const { return _isInitialized; }
    int EpisodeNumberToRead() const { return _episodeNumberToRead; }
    const std::shared_ptr<Protocol::ToonAccessData>& ToonAccessData() const { return _toonAccessData; }
    // Null before Setup, without a client, and again after the loader has been released.
    const std::shared_ptr<EpisodesLoader>& MultipageRequest() const { return _multipageRequest; }
    // The episodes the list shows, in its order.
    const std::vector<Protocol::EpisodeResource>& Episodes() const { return _episodes; }
    // Null when the template has no scroller, and after OnDestroy.
    ScrollerController* Controller() const { return _scrollerController.get(); }
    Platform::RecyclingScroller* Scroller() const { return _parts.scroller; }
    // Every live card that has been given an episode.
    std::vector<ItemCardEpisodeBase*> Cards() const;

protected:
    // Off because the screen sends the event itself, with the title attached, from Setup and again
    // on each focus once it has a title.
    bool IsSendScreenOpenAnalyticsAutomatically() const override { return false; }
    void SendScreenOpenEvent();

private:
    // Keeps the click subscription together with the card it belongs to, so clearing the cache
    // also ends the clicks.
    struct CachedCard {
        Platform::WeakRef<ItemCardEpisodeBase> card;
        Platform::Subscription click;
    };

    void InitPassBanner(int toonId, const std::shared_ptr<Protocol::ToonAccessData>& access);
    int PositionOfEpisodeToRead() const;
    bool TryGetSavedEpisodeId(int& episodeId) const;
    void InitMultipageRequest();
    void ReleaseMultipageRequest();
    void OnMultipageRequestEverythingLoaded();
    void OnMultipageRequestResetData();
    void OnSetDataViewValue(UI::ScrollerDataView<Protocol::EpisodeResource>& view, int index,
                            const Protocol::EpisodeResource* episode);
    // Takes the list as a parameter because binding a card and refreshing it choose different
    // sources when the service has nothing cached.
    void SetupReadingProgress(ItemCardEpisodeBase& card, const std::vector<Protocol::EpisodeProgressData>* list);
    void SetupSelected(ItemCardEpisodeBase& card);
    const std::vector<Protocol::EpisodeProgressData>* CachedProgress() const;
    void OnEpisodeCardClicked(ItemCardEpisodeBase& card);
    Platform::Task<> OpenUnlockPopupAsync(std::shared_ptr<Protocol::EpisodeResource> episode,
                                          Platform::WeakRef<BaseScreen> drawer, Platform::CancellationToken lifetime);
    void OnToonAccessUpdated(int toonId, std::shared_ptr<Protocol::ToonAccessData> access);
    void OnBeforeLanguageChanged(const std::string& newLocale);
    void OnReadPageOpened();
    std::string CurrentLanguage() const;

    Parts _parts;
    Platform::Container* _diContainer = nullptr;
    Localization::ILocalizationManager* _localizationManager = nullptr;
    Protocol::IGameClient* _client = nullptr;
    Commerce::IToonsAccessManager* _toonsAccessManager = nullptr;
    Reader::IReadPageScreenManager* _readPageScreenManager = nullptr;
    StorageSystem::AccountSpecificStorage* _accountSpecificStorage = nullptr;
    Reader::ReadingProgressEventDispatcher* _readingProgressEventDispatcher = nullptr;
    Reader::ToonReadingProgressService* _readingProgressService = nullptr;
    Commerce::ISubscriptionManager* _subscriptionManager = nullptr;
    Analytics::IContentScreenOpenAnalytics* _contentScreenOpenAnalytics = nullptr;

    std::shared_ptr<EpisodesLoader> _multipageRequest;
    std::unique_ptr<ScrollerController> _scrollerController;
    // The controller keeps a pointer to this vector, so it is refilled in place, and a refill must
    // be followed by a reload of the list.
    std::vector<Protocol::EpisodeResource> _episodes;
    bool _isInitialized = false;
    // A copy of what the opener knew. It is used while binding cards as long as the service has no
    // list of its own for the title.
    std::vector<Protocol::EpisodeProgressData> _initialEpisodeProgressDataItems;
    // The key serves as an identity only and may belong to a card already destroyed; the card is
    // reached through the weak reference in the value.
    std::unordered_map<const ItemCardEpisodeBase*, CachedCard> _itemCardEpisodeComicsCache;
    std::shared_ptr<Protocol::ToonAccessData> _toonAccessData;
    bool _openedFromReader = false;
    // Stays null without account storage, in which case the episode to read comes from the
    // progress service.
    StorageSystem::EpisodesReadingSaveData* _episodesReadingSaveData = nullptr;
    int _episodeNumberToRead = 0;
    std::shared_ptr<Protocol::ToonResource> _toonResource;
    // Cancelled in OnDestroy; its token goes to the access requests and to the opening of the
    // unlock popup.
    Platform::CancellationTokenSource _lifetime;

    // The handlers below capture this, so their subscriptions are held as members and cannot
    // outlast the screen.
    Platform::Subscription _closeClicked;
    Platform::Subscription _dataViews;
    Platform::Subscription _loaderEverythingLoaded;
    Platform::Subscription _loaderReset;
    Platform::Subscription _languageChanging;
    Platform::Subscription _accessUpdated;
    Platform::Subscription _progressReceived;
    Platform::Subscription _progressInvalidated;
    Platform::Subscription _subscriptionsChanged;
    Platform::Subscription _readPageOpened;
    // Set only for a show's unlock popup opened while a drawer was found, to close that drawer
    // after the popup.
    Platform::Subscription _unlockPopupClosed;
};

} // namespace Orvane::Series
