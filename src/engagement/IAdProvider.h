#pragma once

#include "platform/runtime/Event.h"
#include "src/engagement/AdImpressionData.h"
#include "src/engagement/ads/AdDisplayResult.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Orvane::Config {
class GameBalanceController;
} // namespace Orvane::Config

namespace Orvane::Analytics {

using Engagement::AdDisplayResult;
using Engagement::AdResult;

// The rewarded-ad provider over the ad SDK. Main thread only.
class IAdProvider {
public:
    using ImpressionEvent = Platform::Event<std::shared_ptr<const AdImpressionData>>;

    virtual ~IAdProvider() = default;

    virtual bool IsInitialized() const = 0;
    virtual void Init(const std::string& userId, Config::GameBalanceController& gameBalanceController,
                      bool isUserConsentAccepted) = 0;
    virtual void ValidateIntegration() = 0;
    virtual bool IsRewardedVideoAvailable(std::string_view placementId) const = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    // The callback gets exactly one result per call (none when no callback is given).
    virtual void ShowRewardedVideo(std::string_view placementId, std::function<void(AdDisplayResult)> callback) = 0;
    virtual bool IsInterstitialAvailable() const = 0;
    virtual void ShowInterstitial(std::string_view placementId, std::function<void(AdResult)> callback) = 0;

    // (The name is spelled so.)
    virtual Platform::Event<>& OnAdStared() = 0;
    virtual Platform::Event<>& OnAdEnded() = 0;
    // Every paid impression.
    virtual ImpressionEvent& OnImpressionDataReady() = 0;

    // Attach to and detach from the SDK's rewarded-ad callbacks.
    virtual void Subscribe() = 0;
    virtual void Unsubscribe() = 0;
};

} // namespace Orvane::Analytics
