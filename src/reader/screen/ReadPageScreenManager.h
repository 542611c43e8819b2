#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "src/backend/records/ToonResource.h"
#include "src/reader/IReadPageScreenManager.h"

namespace Platform {
class Container;
}
namespace Orvane {
class ScreenManagerCore;
class UiBlocker;
class UniversalPopupHelper;
} // namespace Orvane
namespace Orvane::Localization {
class ILocalizationManager;
}
namespace Orvane::StorageSystem {
class AccountSpecificStorage;
}
namespace Orvane::Protocol {
class IGameClient;
}
namespace Orvane::Commerce {
class IAutoUnlockService;
}
namespace Orvane::Analytics {
class IAppsFlyerAnalytics;
}

namespace Orvane::Reader {

class IReadPageRequestController;
class ReadPageScreen;
class ToonResourceWrapper;

// The only way into the episode reader: appends a neighbouring episode to the open list, or
// (re)loads the reader behind the input blocker and creates or refreshes its screen.
//
// Overlapping loads are numbered: a newer one supersedes the older, which then stops without
// touching the screen. Each load blocks input under its own ticket, so only the load that
// took the blocker releases it, and a safety time-out releases it whatever happens.
class ReadPageScreenManager final : public IReadPageScreenManager,
                                    public Platform::IInitializable,
                                    public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "ReadPageScreenManager";
    static constexpr double BlockerSafetyTimeoutMs = 20000.0;

    // Makes the two per-reader objects the screen's scope receives.
    struct PerReaderObjects {
        std::function<std::shared_ptr<ToonResourceWrapper>()> toonResourceWrapper;
        std::function<std::shared_ptr<IReadPageRequestController>()> requestController;
    };

    // Everything from the managers container, the per-reader objects made there too.
    explicit ReadPageScreenManager(Platform::Container& container);
    ReadPageScreenManager(ScreenManagerCore& screenManager, UiBlocker& uiBlocker, PerReaderObjects perReaderObjects,
                          Localization::ILocalizationManager& localizationManager,
                          StorageSystem::AccountSpecificStorage& accountSpecificStorage,
                          UniversalPopupHelper& universalPopupHelper, Protocol::IGameClient& networkClient,
                          Commerce::IAutoUnlockService& autoUnlockService,
                          Analytics::IAppsFlyerAnalytics& appsFlyerAnalytics);
    ~ReadPageScreenManager() override;
    ReadPageScreenManager(const ReadPageScreenManager&) = delete;
    ReadPageScreenManager& operator=(const ReadPageScreenManager&) = delete;

    void OpenOrUpdateAsync(int toonId, int episodeId, bool isAutoUnlockApplicable) override;
    bool IsReadPageAlreadyOpened(int toonId, int episodeId) const override;
    bool IsCurrentEpisode(int toonId, int episodeId) const override;
    Platform::Event<>* ScreenOpenedEvent() override { return &_onScreenOpened; }

    bool IsLoading() const { return _isLoading; }
    Platform::Event<>& OnLoadingChanged() { return _onLoadingChanged; }
    Platform::Event<>& OnScreenOpened() { return _onScreenOpened; }
    const std::shared_ptr<IReadPageRequestController>& RequestController() const { return _requestController; }
    const std::shared_ptr<ToonResourceWrapper>& GetToonResourceWrapper() const { return _toonResourceWrapper; }
    ReadPageScreen* Screen() const { return _readPageScreen; }

    void Initialize() override;
    void Dispose() override;

private:
    // Why an open stopped: the popup tells the user which.
    enum class Failure { Connection, Content };
    struct LoadTicket;
    // A title, or none and why.
    struct ToonLoad {
        std::shared_ptr<Protocol::ToonResource> toonResource;
        Failure failure = Failure::Connection;
    };
    // The story's other formats (possibly none), or no list and why.
    struct StoryLoad {
        std::shared_ptr<const std::vector<std::shared_ptr<Protocol::ToonResource>>> toonResources;
        Failure failure = Failure::Connection;
    };

    Platform::Task<> AppendAsync(int episodeId, Platform::CancellationToken token);
    Platform::Task<> LoadAsync(int toonId, int episodeId, std::shared_ptr<LoadTicket> ticket);
    Platform::Task<ToonLoad> LoadToonResourceAsync(int toonId);
    Platform::Task<StoryLoad> LoadToonsInAStoryAsync(std::shared_ptr<Protocol::ToonResource> toonResource);
    Platform::Task<> TerminateAsync(std::shared_ptr<LoadTicket> ticket, Failure failure);
    Platform::Task<> WaitForStripInitialLoadingAndUnblock(std::shared_ptr<LoadTicket> ticket);
    std::shared_ptr<LoadTicket> TakeTicket();
    bool IsSuperseded(const LoadTicket& ticket) const;
    // Ends the ticket's hold on the blocker and its safety time-out.
    void Release(LoadTicket& ticket);
    void EndSafetyTimeout(LoadTicket& ticket);
    void ClearReferences();
    void SetIsLoading(bool value);
    void OnLanguageChanged(const std::string& languageCode);

    ScreenManagerCore& _screenManager;
    UiBlocker& _uiBlocker;
    PerReaderObjects _perReaderObjects;
    Localization::ILocalizationManager& _localizationManager;
    StorageSystem::AccountSpecificStorage& _accountSpecificStorage;
    UniversalPopupHelper& _universalPopupHelper;
    Protocol::IGameClient& _networkClient;
    Commerce::IAutoUnlockService& _autoUnlockService;
    Analytics::IAppsFlyerAnalytics& _appsFlyerAnalytics;

    ReadPageScreen* _readPageScreen = nullptr;
    bool _isLoading = false;
    int _generation = 0;
    std::vector<std::shared_ptr<LoadTicket>> _tickets;
    Platform::Event<> _onScreenOpened;
    Platform::Event<> _onLoadingChanged;
    std::shared_ptr<IReadPageRequestController> _requestController;
    std::shared_ptr<ToonResourceWrapper> _toonResourceWrapper;
    Platform::Subscription _screenClosed;
    Platform::Subscription _languageChanged;
    Platform::CancellationTokenSource _lifetime;
};

} // namespace Orvane::Reader
