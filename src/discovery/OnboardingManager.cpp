/*
 * Decides whether the first-run title choice should run, loads its titles at start and records how
 * it ended. StartInitializationAsync lets the base start finish, then LoadAsync reads _config and,
 * only if ShouldLaunchOnboarding agrees, requests the titles and fills _toons. The saved
 * OnboardingSaveData is the gate: Complete writes it once, and the completed and skipped queries
 * read it, so a recorded end stops later starts from loading. StartOnboarding hands the
 * configuration and titles to the screen, so it needs a start that has read the configuration.
 */
#include "src/discovery/OnboardingManager.h"

#include "src/backend/requests/catalogue/ListPublishedToonsRequest.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/config/records/OnboardingConfig.h"
#include "src/core/logging/Vessik.h"
#include "src/core/storage/IStorage.h"
#include "src/core/time/ITimeManager.h"
#include "src/core/util/DateExtensions.h"
#include "src/discovery/OnboardingSaveData.h"
#include "src/discovery/onboarding/OnboardingScreen.h"
#include "src/engagement/IAnalyticsController.h"

#include <algorithm>
#include <stdexcept>

namespace Orvane::Onboarding {

namespace {

// Names of the analytics vocabulary, which lives with analytics above this subsystem.
constexpr std::string_view OnboardingFinishedEvent = "onboarding_finished";
constexpr std::string_view ScreenIdParameter = "screen_id";
constexpr std::string_view OnboardingResultParameter = "onboarding_result";

const char* ResultName(OnboardingResultType result)
{
    switch (result) {
    case OnboardingResultType::None:
        return "None";
    case OnboardingResultType::OnboardingDisabled:
        return "OnboardingDisabled";
    case OnboardingResultType::UserAction:
        return "UserAction";
    case OnboardingResultType::Error:
        return "Error";
    case OnboardingResultType::Completed:
        return "Completed";
    case OnboardingResultType::SkippedByDeferredDeepLink:
        return "SkippedByDeferredDeepLink";
    case OnboardingResultType::SkippedByUserRestore:
        return "SkippedByUserRestore";
    }
    // Reached only by a value outside the enumerators, which the enum's fixed underlying type
    // allows.
    return "None";
}

} // namespace

OnboardingManager::OnboardingManager(Config::GameBalanceController& gameBalanceController,
                                     Protocol::IGameClient& client, StorageSystem::IStorage& localStorage,
                                     ITimeManager& timeManager, Analytics::IAnalyticsController& analyticsController)
    : _gameBalanceController(gameBalanceController), _client(client), _localStorage(localStorage),
      _timeManager(timeManager), _analyticsController(analyticsController)
{
}

OnboardingManager::~OnboardingManager() = default;

std::vector<Platform::Task<bool>> OnboardingManager::DependentServices() const
{
    // LoadAsync reads the configuration straight away, so that service is named as the one to wait
    // for.
    return {_gameBalanceController.InitializationTask()};
}

Platform::Task<> OnboardingManager::StartInitializationAsync(Platform::CancellationToken token)
{
    // Copied to a local before the first suspension: after a resume the service may be gone, and
    // reading _lifetime then would touch a destroyed object.
    const Platform::CancellationToken lifetime = _lifetime.Token();
    co_await AsyncInitializationServiceBase::StartInitializationAsync(token);
    if (token.IsCancellationRequested() || lifetime.IsCancellationRequested())
        co_return;
    // Whatever goes wrong from here stays in the own completion: a failed onboarding must
    // never fail the start, the main screen opens instead.
    std::exception_ptr failure;
    try {
        // The titles request ends with the start's token or with this service.
        Platform::CancellationTokenSource linked =
            Platform::CancellationTokenSource::CreateLinkedTokenSource(token, lifetime);
        Platform::Task<> loading = LoadAsync(linked.Token());
        co_await loading;
    } catch (...) {
        // Only kept here, because the lifetime must be checked before the service's own completion
        // is touched.
        failure = std::current_exception();
    }
    if (lifetime.IsCancellationRequested())
        co_return;
    if (failure) {
        TrySetInitializationException(failure);
        co_return;
    }
    // True means the load ended without an exception, not that titles are there: a disabled
    // onboarding or a missing title ends here too. IsLoaded tells the cases apart.
    TrySetInitializationResult(true);
}

Platform::Task<> OnboardingManager::LoadAsync(Platform::CancellationToken token)
{
    _config = _gameBalanceController.GetConfig<OnboardingConfig>(ConfigKey);
    if (!_config)
        throw std::runtime_error("Unable to read the onboarding configuration " + std::string(ConfigKey));
    // Must follow the assignment of _config, which the enabled check reads. A disabled or already
    // ended onboarding costs no request.
    if (!ShouldLaunchOnboarding())
        co_return;

    std::vector<std::string> semanticIds;
    semanticIds.reserve(_config->toonSelectionConfigs.size());
    for (const OnboardingToonSelectionConfig& selection : _config->toonSelectionConfigs)
        semanticIds.push_back(selection.semanticId);

    auto request = std::make_shared<Protocol::ListPublishedToonsRequest>();
    request->semanticIdFilter = semanticIds;
    request->typeFilter = Protocol::ToonTypeFlags::All;
    request->includeFlags = IncludeFlags;
    // One page has room for each configured title: two ids ask for 2, and an empty list still asks
    // for 1, so the page size is not zero.
    request->perPage = static_cast<std::int32_t>(std::max<std::size_t>(semanticIds.size(), 1));
    request->showPopupOnFailure = false;
    Platform::Task<std::shared_ptr<Protocol::ListPublishedToonsResponse>> send = request->SendAsync(_client, token);
    std::shared_ptr<Protocol::ListPublishedToonsResponse> response = co_await send;
    // The token is linked to the service's lifetime, so this check has to come before the writes
    // to _toons and _isLoaded below.
    if (token.IsCancellationRequested())
        co_return;

    // Kept in the configuration's order; loaded only when every configured title came back.
    std::vector<std::shared_ptr<const Protocol::ToonResource>> toons;
    toons.reserve(semanticIds.size());
    for (const std::string& semanticId : semanticIds) {
        std::shared_ptr<const Protocol::ToonResource> found;
        if (response && response->data) {
            // The first match wins, so a repeated title in the answer is ignored, while an id
            // configured twice gets the same resource twice.
            for (const std::shared_ptr<Protocol::ToonResource>& toon : *response->data)
                if (toon && toon->semanticId == semanticId) {
                    found = toon;
                    break;
                }
        }
        // An answer without data also ends here, at the first configured id, with an empty list in
        // the log line.
        if (!found) {
            std::string received;
            if (response && response->data)
                for (const std::shared_ptr<Protocol::ToonResource>& toon : *response->data) {
                    if (!toon)
                        continue;
                    if (!received.empty())
                        received += ", ";
                    received += toon->semanticId;
                }
            Logging::Vessik::LogError("Requested toon with semantic id " + semanticId +
                                          " is missing from a backend response. Toons in response: [" + received + "]",
                                      LogChannel);
            // A plain return, not an exception: the titles gathered so far are dropped and
            // _isLoaded stays false.
            co_return;
        }
        toons.push_back(std::move(found));
    }
    // Both are set with no suspension between them, so whoever sees IsLoaded as true also sees the
    // full list.
    _toons = std::move(toons);
    _isLoaded = true;
}

bool OnboardingManager::IsOnboardingEnabled() const
{
    // False until the configuration has been read, which keeps ShouldLaunchOnboarding false before
    // the start.
    return _config && _config->isOnboardingEnabled;
}

bool OnboardingManager::IsOnboardingCompleted() const
{
    auto stored = _localStorage.GetOrNew<OnboardingSaveData>();
    return stored && stored->finishTime.has_value() && stored->result == OnboardingResultType::Completed;
}

bool OnboardingManager::IsOnboardingSkipped() const
{
    auto stored = _localStorage.GetOrNew<OnboardingSaveData>();
    // Any recorded end other than Completed counts as skipped, Error included. If the save cannot
    // be obtained, both queries say false and only the enabled flag decides.
    return stored && stored->finishTime.has_value() && stored->result != OnboardingResultType::Completed;
}

bool OnboardingManager::ShouldLaunchOnboarding() const
{
    return IsOnboardingEnabled() && !IsOnboardingCompleted() && !IsOnboardingSkipped();
}

void OnboardingManager::Complete(const std::string& analyticsScreenId, OnboardingResultType result)
{
    auto stored = _localStorage.GetOrNew<OnboardingSaveData>();
    if (!stored) {
        Logging::Vessik::LogError("Unable to record the onboarding result: " + stored.Error(), LogChannel);
        return;
    }
    // The first end wins: after Error is recorded, a later Completed changes nothing and sends no
    // event.
    if (stored->result != OnboardingResultType::None || stored->finishTime.has_value())
        return;
    stored->finishTime = DateExtensions::ToUnixTimeSeconds(_timeManager.UtcNow());
    stored->result = result;
    // The end is saved whether or not a screen id is given; only the event depends on it.
    _localStorage.Save();
    if (!analyticsScreenId.empty())
        _analyticsController.SendEvent(
            OnboardingFinishedEvent,
            {Analytics::EventParameter(ScreenIdParameter, analyticsScreenId),
             Analytics::EventParameter(OnboardingResultParameter, std::string(ResultName(result)))});
}

void OnboardingManager::StartOnboarding(BaseScreen& onboardingScreen)
{
    auto* screen = dynamic_cast<OnboardingScreen*>(&onboardingScreen);
    if (!screen || !_config) {
        Logging::Vessik::LogError("Unable to start the onboarding: no onboarding screen or configuration", LogChannel);
        return;
    }
    // IsLoaded is not checked here: when the titles did not load, the screen gets an empty list.
    screen->Setup(_toons, *_config);
}

} // namespace Orvane::Onboarding
