#pragma once

#include <string>

namespace Orvane::Analytics {

// One paid rewarded-ad impression as the ad SDK reported it.
struct AdImpressionData {
    // As the SDK reports it, in US dollars.
    double revenue = 0.0;
    std::string adPlatform;
    // The network that served the ad.
    std::string adSource;
    // The SDK's ad unit identifier.
    std::string adUnitName;
    std::string adFormat;
    // The placement name the SDK reports.
    std::string placement;
    // The ad unit of the callback.
    std::string adUnitId;
};

} // namespace Orvane::Analytics
