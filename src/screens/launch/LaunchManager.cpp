/*
 * Decides what the app shows first: the target of a usable launch link, else a due onboarding,
 * else the main screen. The link and its title are read from the loader as they stand, without
 * waiting, so the loader has to finish before Initialize is called. A title is reported to the
 * source as used right away, a community page only after its opening has ended.
 */
#include "src/screens/launch/LaunchManager.h"

#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/community/IUgmcFacade.h"
#include "src/core/logging/Vessik.h"
#include "src/discovery/IOnboardingManager.h"
#include "src/screens/IScreenManager.h"
#include "src/screens/launch/DeepLinkTargets.h"
#include "src/screens/launch/DeepLinkToonLoader.h"
#include "src/screens/launch/IDeepLinksSource.h"

#include <string>

namespace Orvane {

namespace {

constexpr std::string_view MainScreenType = "MainScreen";
constexpr std::string_view OnboardingScreenType = "OnboardingScreen";

} // namespace

LaunchManager::LaunchManager(IScreenManager& screenManager, Onboarding::IOnboardingManager& onboardingManager,
                             DeepLinkToonLoader& deepLinkToonLoader, IDeepLinksSource& deepLinksSource,
                             Reader::IReadPageScreenManager& readPageScreenManager, Ugmc::IUgmcFacade* ugmcFacade,
                             std::string communityRoot)
    : _screenManager(screenManager), _onboardingManager(onboardingManager), _deepLinkToonLoader(deepLinkToonLoader),
      _deepLinksSource(deepLinksSource), _readPageScreenManager(readPageScreenManager), _ugmcFacade(ugmcFacade),
      _communityRoot(std::move(communityRoot))
{
}

void LaunchManager::Initialize()
{
    using Onboarding::OnboardingResultType;
    if (ShouldLaunchWithDeepLink()) {
        // Created before the target so that the target opens over it, and so that a title without
        // episodes still leaves a screen to show.
        _screenManager.CreateScreen(MainScreenType);
        OpenDeepLinkTarget();
        return;
    }
    if (_onboardingManager.ShouldLaunchOnboarding() && _onboardingManager.IsLoaded()) {
        if (BaseScreen* onboarding = _screenManager.CreateScreen(OnboardingScreenType)) {
            _onboardingManager.StartOnboarding(*onboarding);
            return;
        }
        // Without an onboarding screen the app would show nothing: the main screen opens and
        // the onboarding stays pending for the next start.
        Logging::Vessik::LogError("Unable to open the onboarding screen; opening the main screen", LogChannel);
        _screenManager.CreateScreen(MainScreenType);
        return;
    }
    _screenManager.CreateScreen(MainScreenType);
    // Onboarding that did not start is given a result here: disabled, or an error if it is enabled
    // but neither completed nor loaded. If it is enabled and loaded, nothing is recorded.
    if (!_onboardingManager.IsOnboardingEnabled())
        _onboardingManager.Complete({}, OnboardingResultType::OnboardingDisabled);
    else if (!_onboardingManager.IsOnboardingCompleted() && !_onboardingManager.IsLoaded())
        _onboardingManager.Complete({}, OnboardingResultType::Error);
}

// True only if the link has something to open. A title link whose title failed to load gives
// false, and the start goes on as if there were no link.
bool LaunchManager::ShouldLaunchWithDeepLink() const
{
    const std::optional<DeepLinkPayload>& link = _deepLinkToonLoader.LaunchDeepLink();
    if (!link)
        return false;
    switch (link->categoryType) {
    case DeepLinkCategoryType::None:
        return false;
    case DeepLinkCategoryType::AppContent:
        return _deepLinkToonLoader.LaunchDeepLinkToon() != nullptr;
    case DeepLinkCategoryType::UGMC:
        // Only a page of the community service: its token must never reach another host.
        if (!DeepLinkTargets::CommunityRedirectPath(link->payload.value_or(std::string()), _communityRoot)) {
            Logging::Vessik::LogError("Unable to open a community link outside the community service", LogChannel);
            return false;
        }
        return true;
    }
    // Reached only by a number outside the enum, since each case above returns.
    Logging::Vessik::LogError("Unknown deep link payload type " + std::to_string(static_cast<int>(link->categoryType)),
                              LogChannel);
    return false;
}

// Call only after ShouldLaunchWithDeepLink() returned true: the link, and for a title link the
// loaded title, are dereferenced without a check.
void LaunchManager::OpenDeepLinkTarget()
{
    using Onboarding::OnboardingResultType;
    if (!_onboardingManager.IsOnboardingCompleted())
        _onboardingManager.Complete("app_loading", OnboardingResultType::SkippedByDeferredDeepLink);
    const std::optional<DeepLinkPayload>& link = _deepLinkToonLoader.LaunchDeepLink();
    if (link->categoryType == DeepLinkCategoryType::AppContent) {
        // A title without episodes leaves the main screen; the link still counts as used.
        DeepLinkTargets::OpenFirstEpisode(*_deepLinkToonLoader.LaunchDeepLinkToon(), _screenManager,
                                          _readPageScreenManager, LogChannel);
        _deepLinksSource.CompleteDeferredDeeplinkProcessed(link);
        return;
    }
    if (_ugmcFacade == nullptr) {
        Logging::Vessik::LogError("Unable to open the community link: no community client", LogChannel);
        return;
    }
    // Not awaited, so Initialize returns while the page may still be opening.
    Platform::Task<> opening = OpenCommunityLinkAsync(*link);
}

// Takes the link by value, so the coroutine holds its own copy across the wait.
Platform::Task<> LaunchManager::OpenCommunityLinkAsync(DeepLinkPayload link)
{
    // Fetched before the wait, so that the check afterwards reads a local and touches the
    // manager's members only if its lifetime was not cancelled.
    Platform::CancellationToken lifetime = _lifetime.Token();
    // Repeats the check of ShouldLaunchWithDeepLink() to get the path itself: the payload "bots/7"
    // becomes "/bots/7".
    const std::optional<std::string> path =
        DeepLinkTargets::CommunityRedirectPath(link.payload.value_or(std::string()), _communityRoot);
    Platform::Task<> open =
        _ugmcFacade->OpenUrl(path.value_or(std::string()), {}, "deep_link", false, false, {}, false);
    co_await open;
    if (!lifetime.IsCancellationRequested())
        _deepLinksSource.CompleteDeferredDeeplinkProcessed(link);
}

} // namespace Orvane
