/*
 * Routes a link that arrives during use to a community page or a title's first episode. Initialize
 * subscribes to the source, and each link then runs through OnDeepLinkOpenedAsync. Open screens
 * are closed only after the target is known to be usable, so a refused link leaves the user where
 * they were.
 */
#include "src/screens/launch/RuntimeDeepLinksManager.h"

#include "src/backend/records/ToonResource.h"
#include "src/community/IUgmcFacade.h"
#include "src/core/logging/Vessik.h"
#include "src/screens/IMainScreen.h"
#include "src/screens/IScreenManager.h"
#include "src/screens/launch/DeepLinkTargets.h"
#include "src/screens/launch/DeepLinkToonLoader.h"
#include "src/screens/launch/IDeepLinksSource.h"

#include <memory>

namespace Orvane {

RuntimeDeepLinksManager::RuntimeDeepLinksManager(DeepLinkToonLoader& deepLinkToonLoader,
                                                 IDeepLinksSource* deepLinksSource, IScreenManager& screenManager,
                                                 Reader::IReadPageScreenManager& readPageScreenManager,
                                                 Ugmc::IUgmcFacade* ugmcFacade, std::string communityRoot)
    : _deepLinkToonLoader(deepLinkToonLoader), _deepLinksSource(deepLinksSource), _screenManager(screenManager),
      _readPageScreenManager(readPageScreenManager), _ugmcFacade(ugmcFacade), _communityRoot(std::move(communityRoot))
{
}

void RuntimeDeepLinksManager::Initialize()
{
    // Without a source there is nothing to subscribe to, and the manager stays idle.
    if (_deepLinksSource)
        _deepLinkOpened = _deepLinksSource->OnDeepLinkOpened().Subscribe(
            [this](const DeepLinkPayload& link) { Platform::Task<> acting = OnDeepLinkOpenedAsync(link); });
}

void RuntimeDeepLinksManager::Dispose()
{
    _deepLinkOpened.Reset();
    _lifetime.Cancel();
}

// Takes the link by value because the event passes a reference, while this coroutine may outlast
// the event call.
Platform::Task<> RuntimeDeepLinksManager::OnDeepLinkOpenedAsync(DeepLinkPayload link)
{
    Platform::CancellationToken lifetime = _lifetime.Token();
    // Without a main screen, or with a screen open that forbids closing, the link is dropped
    // silently.
    if (_screenManager.FindScreen<IMainScreen>() == nullptr ||
        !DeepLinkTargets::CanCloseScreensExceptMainByDeepLink(_screenManager))
        co_return;
    switch (link.categoryType) {
    case DeepLinkCategoryType::UGMC: {
        // A missing payload is checked as an empty string.
        const std::optional<std::string> path =
            DeepLinkTargets::CommunityRedirectPath(link.payload.value_or(std::string()), _communityRoot);
        if (!path) {
            Logging::Vessik::LogError("Unable to open a community link outside the community service", LogChannel);
            co_return;
        }
        if (!_ugmcFacade) {
            Logging::Vessik::LogError("Unable to open the community link: no community client", LogChannel);
            co_return;
        }
        _screenManager.CloseScreensExceptMain();
        Platform::Task<> open = _ugmcFacade->OpenUrl(*path, {}, "deep_link", false, false, {}, false);
        // Nothing follows this wait that uses a member, so no lifetime check is needed here.
        co_await open;
        co_return;
    }
    case DeepLinkCategoryType::AppContent: {
        Platform::Task<std::shared_ptr<const Protocol::ToonResource>> loading = _deepLinkToonLoader.LoadToon(link);
        std::shared_ptr<const Protocol::ToonResource> toon = co_await loading;
        // Disposal may have happened during the load, so the token, a local copy, is checked
        // before any member is used. A null title also ends here, with the screens untouched.
        if (lifetime.IsCancellationRequested() || !toon)
            co_return;
        _screenManager.CloseScreensExceptMain();
        DeepLinkTargets::OpenFirstEpisode(*toon, _screenManager, _readPageScreenManager, LogChannel);
        co_return;
    }
    default:
        Logging::Vessik::LogError("Unexpected link type " + std::to_string(static_cast<int>(link.categoryType)),
                                  LogChannel);
    }
}

} // namespace Orvane
