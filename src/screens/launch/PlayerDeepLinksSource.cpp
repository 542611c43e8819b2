/*
 * Turns the attribution service's conversion data into at most one launch link.
 * GetLaunchDeepLinkAsync either answers at once with no link or hands the data, present or still
 * to come, to ProcessConversionData, whose result WaitForLinkAsync races against the emergency
 * delay. The completion source joins the two sides, and its first result stands. The processed
 * counter in the preferences carries the outcome over to later launches.
 */
#include "src/screens/launch/PlayerDeepLinksSource.h"

#include "platform/runtime/Awaiters.h"
#include "src/core/logging/Vessik.h"
#include "src/core/storage/AppPreferences.h"
#include "src/discovery/IOnboardingManager.h"
#include "src/engagement/IAnalyticsController.h"
#include "src/screens/launch/DeepLinkPayloadParser.h"

#include <string>

namespace Orvane {

// The delay takes its token from `_lifetime`, so that member must stay declared before
// `_emergencyDelayTask`.
PlayerDeepLinksSource::PlayerDeepLinksSource(Analytics::IAppsFlyerData& appsFlyerManager,
                                             Onboarding::IOnboardingManager& onboardingManager,
                                             Analytics::IAnalyticsController& analyticsController,
                                             StorageSystem::AppPreferences& preferences)
    : _appsFlyerManager(appsFlyerManager), _onboardingManager(onboardingManager),
      _analyticsController(analyticsController), _preferences(preferences),
      // Counted from the creation of the source, not from the first ask.
      _emergencyDelayTask(Platform::Delay(EmergencyLaunchDelaySeconds * 1000.0, _lifetime.Token()))
{
}

PlayerDeepLinksSource::~PlayerDeepLinksSource()
{
    Dispose();
}

// Runs again from the destructor after an explicit call, so both steps have to bear repeating.
// Cancelling also ends a wait that is still pending.
void PlayerDeepLinksSource::Dispose()
{
    _conversionDataChanged.Reset();
    _lifetime.Cancel();
}

bool PlayerDeepLinksSource::IsDeferredDeepLinkAlreadyProcessed() const
{
    return _preferences.GetInt(std::string(IsDeferredDeepLinkAlreadyProcessedKey), 0) > 0;
}

Platform::Task<std::optional<DeepLinkPayload>> PlayerDeepLinksSource::GetLaunchDeepLinkAsync()
{
    if (_onboardingManager.IsOnboardingCompleted() || _onboardingManager.IsOnboardingSkipped() ||
        IsDeferredDeepLinkAlreadyProcessed()) {
        _receiveDeferredDeeplinkCompletionSource.TrySetResult(std::nullopt);
        return Platform::Task<std::optional<DeepLinkPayload>>::FromResult(std::nullopt);
    }
    // Data that has already arrived is processed at once, so the wait below starts with its result
    // set; otherwise the subscription delivers it later.
    if (std::shared_ptr<const Analytics::IAppsFlyerData::DataMap> data = _appsFlyerManager.ConversionData())
        ProcessConversionData(data);
    else
        _conversionDataChanged = _appsFlyerManager.OnConversionDataChanged().Subscribe(
            [this](const std::shared_ptr<const Analytics::IAppsFlyerData::DataMap>& changed) {
                ProcessConversionData(changed);
            });
    return WaitForLinkAsync();
}

Platform::Task<std::optional<DeepLinkPayload>> PlayerDeepLinksSource::WaitForLinkAsync()
{
    Platform::CancellationToken lifetime = _lifetime.Token();
    Platform::Task<std::optional<DeepLinkPayload>> received = _receiveDeferredDeeplinkCompletionSource.GetTask();
    std::vector<Platform::Task<>> waits{received, _emergencyDelayTask};
    Platform::Task<std::size_t> first = Platform::WhenAny(std::move(waits));
    const std::size_t index = co_await first;
    // The token is a local copy, so this check touches no member and works even if disposal ended
    // the wait and the source is gone.
    if (lifetime.IsCancellationRequested())
        co_return std::nullopt;
    if (index == 0 && received.IsCompletedSuccessfully())
        co_return received.GetResult();
    // From here on the delay has won: data arriving later must not produce a link after the launch
    // went on without one.
    _conversionDataChanged.Reset();
    Logging::Vessik::LogError("Emergency deferred deep link completion after " +
                                  std::to_string(EmergencyLaunchDelaySeconds) +
                                  " seconds of SDK awaiting; app launches count = " +
                                  std::to_string(_preferences.GetInt(std::string(AppLaunchCountKey), 0)),
                              LogChannel);
    // Counts the timeout as processed. With the counter at 1, the next launch returns no link
    // immediately instead of waiting another 30 seconds.
    CompleteDeferredDeeplinkProcessed(std::nullopt);
    co_return std::nullopt;
}

void PlayerDeepLinksSource::ProcessConversionData(const std::shared_ptr<const Analytics::IAppsFlyerData::DataMap>& data)
{
    // The first delivery decides.
    _conversionDataChanged.Reset();
    std::optional<DeepLinkPayloadParser::FoundLink> link;
    if (data)
        link = DeepLinkPayloadParser::FindLink([&data](std::string_view key) -> std::optional<std::string> {
            const auto found = data->find(std::string(key));
            if (found == data->end())
                return std::nullopt;
            // An entry that holds something other than a string is treated like a missing key.
            const std::string* text = found->second.Get<std::string>();
            return text ? std::optional<std::string>(*text) : std::nullopt;
        });
    // Null data and data without a link both end the wait with an empty result, and no event is
    // sent.
    if (!link) {
        _receiveDeferredDeeplinkCompletionSource.TrySetResult(std::nullopt);
        return;
    }
    _analyticsController.SendEvent("deferred_deep_link_received", "deferred_deep_link_source",
                                   std::string(AppsflyerLinkSource), "deep_link_value", link->rawValue,
                                   "deep_link_source_parameter_name", link->key);
    _receiveDeferredDeeplinkCompletionSource.TrySetResult(link->payload);
}

void PlayerDeepLinksSource::CompleteDeferredDeeplinkProcessed(const std::optional<DeepLinkPayload>& payload)
{
    const std::string key(IsDeferredDeepLinkAlreadyProcessedKey);
    // The counter rises for an empty payload too, as after a timeout; the analytics event needs an
    // actual link.
    _preferences.SetInt(key, _preferences.GetInt(key, 0) + 1);
    if (payload)
        _analyticsController.SendEvent("deferred_deep_link_processed", "deferred_deep_link_source",
                                       std::string(AppsflyerLinkSource), "deep_link_value",
                                       DeepLinkPayloadParser::ToText(*payload));
}

} // namespace Orvane
