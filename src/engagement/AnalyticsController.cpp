/*
 * Takes each event through one gate: SendEvent holds it in a queue until the service has started,
 * then adds the common parameters and hands the list to the event analytics and the attribution
 * SDK, each behind its own remote filter check. Initialize creates the helpers for revenue and
 * bank events and subscribes to ad impressions, conversion data and application focus.
 * StartInitializationAsync later opens the gate and flushes the queue. While the gate is shut, a
 * focus loss or Dispose writes the queue to a file. The filter, the queue and the attribution-only
 * events are built on first use.
 */
#include "src/engagement/AnalyticsController.h"

#include "platform/device/DeviceFolders.h"
#include "platform/sdk/IAttribution.h"
#include "src/backend/identity/UserProfile.h"
#include "src/core/config/FirebaseController.h"
#include "src/core/logging/Vessik.h"
#include "src/core/util/Utf8.h"
#include "src/engagement/AnalyticsConstants.h"
#include "src/engagement/AnalyticsForUa.h"
#include "src/engagement/AppsFlyerAnalytics.h"
#include "src/engagement/BankAnalytics.h"
#include "src/engagement/IAdProvider.h"
#include "src/engagement/EventNames.h"
#include "src/engagement/EventParameterListPool.h"

namespace Orvane::Analytics {

namespace {

// The conversion-data keys that "appsflyer_att" reports, in this order.
constexpr std::string_view ConversionKeys[] = {"af_status", "campaign",        "media_source",
                                               "orig_cost", "deep_link_value", "af_dp"};

} // namespace

// Leaves every revenue dependency null, so GetAppsFlyerAnalytics returns null and Initialize
// subscribes to no impressions.
AnalyticsController::AnalyticsController(Dependencies dependencies)
    : AnalyticsController(dependencies, RevenueDependencies{})
{
}

// _d is declared before _commonParameters and therefore set first, so the latter can be built from
// its references.
AnalyticsController::AnalyticsController(Dependencies dependencies, RevenueDependencies revenue)
    : _d(dependencies), _revenue(revenue), _commonParameters(_d.device, _d.preferences)
{
}

AppsFlyerAnalytics* AnalyticsController::GetAppsFlyerAnalytics()
{
    // Without the account storage nothing is built and the result is null, so callers have to
    // check it.
    if (!_appsFlyerAnalytics && _revenue.accountStorage)
        _appsFlyerAnalytics = std::make_unique<AppsFlyerAnalytics>(AppsFlyerAnalytics::Dependencies{
            *this, _d.userProfile, *_revenue.accountStorage, _d.client, _d.gameBalanceController, _d.device,
            _d.preferences, _revenue.attributionSdk, _revenue.billing});
    return _appsFlyerAnalytics.get();
}

void AnalyticsController::SendAnalyticsForUAPurchase(const std::string& sku, bool isSubscription)
{
    // Exists from Initialize on; a purchase reported before that is dropped, not queued.
    if (_bankAnalytics)
        _bankAnalytics->SendAnalyticsForUaPurchase(sku, isSubscription);
}

void AppsFlyerAnalyticsLink::SendEpisodeStartedAccumulatedEventIfRequired(int episodeId)
{
    if (AppsFlyerAnalytics* appsFlyer = _analytics.GetAppsFlyerAnalytics())
        appsFlyer->SendEpisodeStartedAccumulatedEventIfRequired(episodeId);
}

void AppsFlyerAnalyticsLink::SendEpisodeCompletedAccumulatedEventIfRequired(int episodeId, float normalizedProgress)
{
    if (AppsFlyerAnalytics* appsFlyer = _analytics.GetAppsFlyerAnalytics())
        appsFlyer->SendEpisodeCompletedAccumulatedEventIfRequired(episodeId, normalizedProgress);
}

// Defined here because the header only forward-declares the types held by the unique_ptr members,
// and deleting them needs the full types.
AnalyticsController::~AnalyticsController() = default;

CachedEventsController& AnalyticsController::CachedEvents()
{
    // Built on demand, so an event sent even before Initialize can be queued.
    if (!_cachedEventsController)
        _cachedEventsController.emplace(*this, _d.timeManager, _d.folders.PersistentDataPath());
    return *_cachedEventsController;
}

std::vector<Platform::Task<bool>> AnalyticsController::DependentServices() const
{
    std::vector<Platform::Task<bool>> tasks{_d.firebaseController.InitializationTask()};
    if (_d.userProfile)
        tasks.push_back(_d.userProfile->InitializationTask());
    tasks.push_back(_d.appsFlyerManager.InitializationTask());
    return tasks;
}

Platform::Task<> AnalyticsController::StartInitializationAsync(Platform::CancellationToken token)
{
    co_await AsyncInitializationServiceBase::StartInitializationAsync(token);
    // A cancelled start leaves the queue as it is, and a repeated start does not flush again.
    if (token.IsCancellationRequested() || _isInitialized)
        co_return;
    // Has to precede the flush: while this is false, SendEvent puts events into the queue instead
    // of delivering them.
    _isInitialized = true;
    TrySetInitializationResult(true);
    CachedEvents().SendCachedEventsIfNeed();
}

EventsAndServicesController& AnalyticsController::Filter()
{
    if (!_eventsAndServicesController)
        _eventsAndServicesController.emplace(_d.gameBalanceController);
    return *_eventsAndServicesController;
}

void AnalyticsController::Initialize()
{
    Filter();
    // The lambda defers GetAppsFlyerAnalytics to the moment of an event. BankAnalytics takes a
    // reference to this object, so this one has to be made first.
    _analyticsForUa =
        std::make_unique<AnalyticsForUa>(*this, _d.preferences, [this] { return GetAppsFlyerAnalytics(); });
    _bankAnalytics = std::make_unique<BankAnalytics>(*this, _d.gameBalanceController, *_analyticsForUa);
    if (_revenue.adProvider)
        _impressionSubscription = _revenue.adProvider->OnImpressionDataReady().Subscribe(
            [this](std::shared_ptr<const AdImpressionData> impression) {
                _analyticsForUa->OnImpressionDataReadyEvent(impression);
            });
    // Data that has already arrived is sent now and no subscription is made; otherwise the first
    // non-null arrival is sent. If the service has not started yet, the event is queued like other
    // events.
    if (const auto conversionData = _d.appsFlyerData.ConversionData()) {
        SendOnConversionDataSuccess(*conversionData);
    } else {
        _conversionDataSubscription = _d.appsFlyerData.OnConversionDataChanged().Subscribe(
            [this](std::shared_ptr<const IAppsFlyerData::DataMap> data) {
                if (data)
                    SendOnConversionDataSuccess(*data);
            });
    }
    _focusSubscription = _d.applicationFocus.Subscribe([this](bool isFocused) { SaveCachedEventsToFile(isFocused); });
}

void AnalyticsController::Dispose()
{
    // The callbacks capture this, so the subscriptions end before the service goes away.
    _conversionDataSubscription.Reset();
    _focusSubscription.Reset();
    _impressionSubscription.Reset();
    // Passing false acts as a focus loss: events still waiting because the start never came reach
    // the file.
    SaveCachedEventsToFile(false);
}

void AnalyticsController::SaveCachedEventsToFile(bool isFocused)
{
    // A started service no longer queues events, so the file is written only before the start.
    if (!isFocused && !_isInitialized)
        CachedEvents().SaveCachedEventsToFileIfExist();
}

void AnalyticsController::SendOnConversionDataSuccess(const IAppsFlyerData::DataMap& conversionInfo)
{
    // At most one such event per service lifetime.
    _conversionDataSubscription.Reset();
    EventParameterListPool::Lease lease;
    std::vector<EventParameter>& parameters = lease.List();
    for (std::string_view key : ConversionKeys) {
        // A key missing from the data is left out, while a key present with a null value is kept.
        const auto found = conversionInfo.find(std::string(key));
        if (found != conversionInfo.end())
            parameters.emplace_back(key, found->second);
    }
    SendEvent(EventNames::AppsflyerAtt, AnalyticsOptions::All, false, parameters);
}

void AnalyticsController::SendEvent(std::string_view name, AnalyticsOptions options, bool isClear,
                                    const std::vector<EventParameter>& parameters)
{
    // Checked before the queue, so a nameless event is refused at once, started or not.
    if (name.empty()) {
        Vessik::LogError("The event name cannot be empty while sending event.", LogChannel);
        return;
    }
    // Copied first: the caller keeps its list and may reuse it at once.
    EventParameterListPool::Lease lease;
    std::vector<EventParameter>& list = lease.List();
    list.assign(parameters.begin(), parameters.end());
    if (!_isInitialized) {
        // The common parameters are those of the moment of delivery, added then.
        CachedEvents().CacheEvent(std::string(name), isClear, options, list);
        return;
    }
    // isClear means that the event goes out with the caller's parameters alone.
    if (!isClear)
        _commonParameters.BuildStandardParameters(_d.userProfile, _d.client, list);
    // Comes after the common parameters are added, so an event with no parameters of its own
    // passes unless isClear is set.
    if (list.empty()) {
        Vessik::LogError("The parameters cannot be empty while sending event.", LogChannel);
        return;
    }
    // The same list for both, event analytics first: what it removes the attribution SDK misses too.
    if (HasOption(options, AnalyticsOptions::FirebaseEvent))
        SendFirebaseEvent(name, list);
    if (HasOption(options, AnalyticsOptions::AppsflyerEvent))
        SendAppsflyerEvent(name, list);
}

// Steps through whole UTF-8 characters, so the cut does not split one. A text of 99 characters
// returns unchanged; with 100, cut holds the byte offset at which the 97th starts, and the result
// is 96 characters plus "...", 99 in all. This relies on TruncatedTextLength being below
// MaxTextLength, otherwise cut would still be npos at the resize.
std::string AnalyticsController::TruncateForFirebase(std::string text)
{
    std::size_t position = 0;
    std::size_t cut = std::string::npos;
    std::size_t count = 0;
    while (position < text.size()) {
        if (count == TruncatedTextLength)
            cut = position;
        Utf8::DecodeNext(text, position);
        // Stops at the 100th character, so a very long text is not decoded to its end.
        if (++count >= MaxTextLength) {
            text.resize(cut);
            text += "...";
            return text;
        }
    }
    return text;
}

void AnalyticsController::SendFirebaseEvent(std::string_view name, std::vector<EventParameter>& parameters)
{
    if (!Filter().IsEventCanBeSentForService(name, AnalyticsServiceNames::Firebase))
        return;
    Platform::Sdk::IAppServices* firebase = _d.firebaseController.FirebaseApp();
    // Drops the event for this service only; SendEvent still goes on to the attribution SDK.
    if (!firebase)
        return;
    // Changes the list that SendEvent passes on. An event filtered out above, or sent with the
    // attribution option alone, does not get here and keeps its full list.
    if (parameters.size() > CommonParameters::MaxParameters)
        CommonParameters::RemoveExtraParameters(parameters);
    Platform::Sdk::AnalyticsParameters converted;
    for (const EventParameter& parameter : parameters) {
        const EventValue::Storage& value = parameter.value.Value();
        Platform::Sdk::AnalyticsValue sdkValue;
        // Only int64, double and float stay numbers, the float widened to double. A 32-bit integer
        // or a bool ends in the last branch as text, such as "5" or "True", and a null becomes
        // empty text.
        if (const auto* number = std::get_if<std::int64_t>(&value))
            sdkValue = *number;
        else if (const auto* real = std::get_if<double>(&value))
            sdkValue = *real;
        else if (const auto* single = std::get_if<float>(&value))
            sdkValue = static_cast<double>(*single);
        else if (std::holds_alternative<DateTime>(value))
            sdkValue = *parameter.value.ToText();
        else
            sdkValue = TruncateForFirebase(parameter.value.ToText().value_or(std::string()));
        converted.insert_or_assign(parameter.key, std::move(sdkValue));
    }
    firebase->Analytics().LogEvent(std::string(name), converted);
}

void AnalyticsController::SendAppsflyerEvent(std::string_view name, const std::vector<EventParameter>& parameters)
{
    if (!Filter().IsEventCanBeSentForService(name, AnalyticsServiceNames::Appsflyer))
        return;
    // Values go as optional text: long ones are not cut, and a null stays an empty optional
    // instead of becoming empty text.
    Platform::Sdk::AttributionEventValues values;
    // A key given twice keeps its last value.
    for (const EventParameter& parameter : parameters)
        values.insert_or_assign(parameter.key, parameter.value.ToText());
    _d.attribution.SendEvent(std::string(name), values);
}

} // namespace Orvane::Analytics
