#pragma once

#include <string_view>

namespace Orvane::Analytics {

class AnalyticsConstants final {
public:
    AnalyticsConstants() = delete;

    // Revenue thresholds of the user-acquisition events.
    static constexpr double OneCent = 0.01;
    static constexpr double FiveCents = 0.05;
    // Preference keys of the ad-revenue accumulators.
    static constexpr std::string_view AdsImpressionValueCentsKey = "AnalyticsForUA.AdsImpressionValueCentsKey";
    static constexpr std::string_view AdsImpressionValue5CentsKey = "AnalyticsForUA.AdsImpressionValue5CentsKey";
    static constexpr std::string_view IdfaTrackingResultKey = "IdfaTrackingResult";
    static constexpr std::string_view EventTime = "eventTime";
    static constexpr std::string_view IronSourcePlatform = "ironSource";
    static constexpr std::string_view USD = "USD";
    static constexpr std::string_view Android = "Android";
    static constexpr std::string_view Ios = "iOS";
    // The "content_type" of comics.
    static constexpr std::string_view Toon = "toon";
};

// The services of the remote per-service event filter.
class AnalyticsServiceNames final {
public:
    AnalyticsServiceNames() = delete;

    static constexpr std::string_view Firebase = "Firebase";
    static constexpr std::string_view Appsflyer = "Appsflyer";
};

} // namespace Orvane::Analytics
