/*
 * Keeps one loaded title together with its access data, episode loader and locale list, and
 * exposes that state to other classes through getters. Scene objects arrive through SetParts and
 * services through Inject. Loading enters through Init, the one public call that returns a task;
 * the private tasks take a cancellation token or source, so work in flight can be stopped. Derived
 * classes must supply the log channel, the analytics id, the closing of their own page type and
 * the reactions to a failed refresh or re-init, while the remaining hooks have defaults.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "src/backend/records/EpisodeResource.h"
#include "src/backend/records/responses/ListPublishedEpisodesResponse.h"
#include "src/backend/records/ToonAccessData.h"
#include "src/backend/records/ToonResource.h"
#include "src/backend/requests/MultipageRequest.h"
#include "src/screens/BaseScreen.h"
#include "src/series/IToonReadingProgressHandler.h"

namespace Platform {
// Forward declarations are enough for the types named here and below because this header only
// holds pointers to them; a source file that dereferences one has to include its real header.
class ScrollRect;
}
namespace Orvane::Commerce {
class ISubscriptionManager;
}
namespace Orvane::Reader {
class ToonReadingProgressService;
}
namespace Orvane::UI {
class ScrollRectRefreshIndicator;
}
namespace Orvane::StorageSystem {
struct EpisodesReadingSaveData;
}

namespace Orvane::Series {

class ComicPageContinueReadingButton;
class ComicPageDiContainer;
class ComicPageUIControlContainer;
class ComicPageViewsController;

// The series page of one content type, reused for every title of that type: Init loads a
// title, Deinit and ResetView clear the page for the next one.
class ComicPageBase : public BaseScreen, public IToonReadingProgressHandler {
public:
    using EpisodesLoader =
        Protocol::MultipageRequest<Protocol::ListPublishedEpisodesResponse, Protocol::EpisodeResource>;
    using TokenSource = std::shared_ptr<Platform::CancellationTokenSource>;

    // Plain pointers that default to null, so a field left out when filling the struct stays null
    // without any complaint.
    struct Parts {
        ComicPageUIControlContainer* uiControlContainer = nullptr;
        ComicPageViewsController* viewsController = nullptr;
        ComicPageDiContainer* pageDiContainer = nullptr;
        ComicPageContinueReadingButton* continueReadingButton = nullptr;
        Platform::ScrollRect* scrollRect = nullptr;
        UI::ScrollRectRefreshIndicator* refreshIndicator = nullptr;
    };
    // Replaces the whole set: a second call with a partly filled struct also overwrites the
    // earlier pointers with null. The part getters below return null until this has run.
    void SetParts(const Parts& parts) { _parts = parts; }

    void Inject(Platform::Container& container) override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // True when the page is ready for the title; a cancellation ends it as cancelled.
    Platform::Task<bool> Init(std::shared_ptr<Protocol::ToonResource> toonResource,
                              TokenSource cancellationTokenSource);
    void Deinit();
    void ResetView();
    void SendScreenAnalytics();

    void OnBackButtonPressed() override;
    void OnScreenFocusEnter() override;
    void OnScreenFocusLeave() override;
    void RequestRefreshReadingProgress() override;

    void RefreshViews();
    // Hands back no task, unlike the private Async method of the same stem, so a caller cannot
    // await the refreshed list.
    void RefreshEpisodesListView();
    void UpdateToonAccess(bool isLoggedIn);

    virtual std::string ContinueReadingButtonLocKey() const;
    // Returned as a view, so an override must point at storage that outlives the call, such as a
    // string literal; a view of a local std::string would dangle.
    virtual std::string_view LogChannel() const = 0;
    virtual std::string_view PageAnalyticsScreenId() const = 0;

    bool HaveAnyReadingProgress() const;
    bool IsInitialized() const { return _isInitialized; }
    // These getters return references to the fields themselves, so a reference kept across a reset
    // or a new Init sees the changed field. Copy the shared_ptr to keep working on the same
    // object.
    const std::shared_ptr<Protocol::ToonResource>& ToonResource() const { return _toonResource; }
    const std::shared_ptr<Protocol::ToonAccessData>& ToonAccessData() const { return _toonAccessData; }
    const std::shared_ptr<EpisodesLoader>& MultipageRequest() const { return _multipageRequest; }
    const std::vector<std::string>& ToonLocales() const { return _toonLocales; }
    ComicPageViewsController* ViewsController() const { return _parts.viewsController; }
    ComicPageContinueReadingButton* ContinueReadingButton() const { return _parts.continueReadingButton; }
    ComicPageUIControlContainer* UIControlContainer() const { return _parts.uiControlContainer; }

protected:
    // Answers false, so the screen-open event is left to an explicit SendScreenAnalytics call.
    bool IsSendScreenOpenAnalyticsAutomatically() const override { return false; }

    // The hooks with empty bodies are optional, and an override has no base behaviour to call; the
    // pure ones force each page type to decide.
    virtual void InitVariants() { }
    virtual void OnInitFinished() { }
    virtual void OnFailedRefresh() = 0;
    virtual void OnProcessedEpisodeDataInMultipageRequest(int dataIndex,
                                                          const std::shared_ptr<Protocol::EpisodeResource>& episode)
    {
        (void)dataIndex;
        (void)episode;
    }
    // The reason is passed by reference and is only sure to exist during the call, so copy it if
    // it is needed later.
    virtual void OnFailedReinit(const std::string& reason) = 0;
    // Closes the newest entry of this page's type on the page stack.
    virtual void CloseOwnType() = 0;

    ComicPageDiContainer* Services() const { return _parts.pageDiContainer; }
    void LogError(const std::string& message) const;
    std::string CurrentLanguage() const;

private:
    // Takes the title and the source by value, so the running task can hold its own references and
    // does not depend on the page's fields still pointing at them.
    Platform::Task<bool> InitAsync(std::shared_ptr<Protocol::ToonResource> toonResource, TokenSource source);
    Platform::Task<> RefreshEpisodesListViewAsync(Platform::CancellationToken lifetime);
    Platform::Task<> UpdateToonAccessAsync(Platform::CancellationToken lifetime);
    Platform::Task<> OnRefreshAsync(Platform::CancellationToken lifetime);
    Platform::Task<> OnRequestDataResetAsync(Platform::CancellationToken lifetime);
    Platform::Task<std::shared_ptr<Protocol::ToonResource>> FetchToonAsync(int toonId,
                                                                           Platform::CancellationToken token);
    void InitMultipageRequest();
    void DisposeMultipageRequest();
    void RefreshEpisodesReadingSaveData();
    void ProcessEverythingInMultipageRequest();
    void OnToonAccessUpdated(int toonId, std::shared_ptr<Protocol::ToonAccessData> access);
    void OnUnlockAllButtonClick();
    void OnLanguageChanged(const std::string& newLangCode);
    void SubscribeOnce();
    void ResetSources();
    Platform::CancellationToken PageToken() const;

    Parts _parts;
    Reader::ToonReadingProgressService* _readingProgressService = nullptr;
    Commerce::ISubscriptionManager* _subscriptionManager = nullptr;
    std::shared_ptr<Protocol::ToonAccessData> _toonAccessData;
    std::shared_ptr<EpisodesLoader> _multipageRequest;
    std::shared_ptr<Protocol::ToonResource> _toonResource;
    std::vector<std::string> _toonLocales;
    // Shared ownership means that dropping a source here does not destroy it while another holder,
    // such as the caller of Init, still has it. Either field may be empty.
    TokenSource _cancellationTokenSource;
    TokenSource _initializationTokenSource;
    StorageSystem::EpisodesReadingSaveData* _episodesReadingSaveData = nullptr;
    bool _refreshEpisodesWhenEnabled = false;
    bool _isInitialized = false;
    // Ends with the page object, so nothing resumes into a destroyed page.
    Platform::CancellationTokenSource _lifetime;

    // Members are destroyed in reverse order of declaration, so these handles go first, while the
    // loader, title and token source above still exist. Declare new subscriptions below the state
    // their handlers use.
    Platform::Subscription _onRefresh;
    Platform::Subscription _loaderReset;
    Platform::Subscription _loaderEverythingLoaded;
    Platform::Subscription _progressReceived;
    Platform::Subscription _progressInvalidated;
    Platform::Subscription _subscriptionsChanged;
    Platform::Subscription _accessUpdated;
    Platform::Subscription _loginChanged;
    Platform::Subscription _languageChanged;
};

} // namespace Orvane::Series
