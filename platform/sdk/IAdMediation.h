#pragma once

#include "platform/runtime/Event.h"

#include <string>

namespace Platform::Sdk {

// One ad as the mediation SDK describes it in its callbacks.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;
    std::string networkName;
    std::string placement;
    double revenue = 0.0;
};

struct AdErrorInfo {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

// The SDK's rewarded-ad callbacks; each carries the ad unit it is about. Raised on the main
// thread, never inside the call that caused them.
struct RewardedAdCallbacks {
    Event<const std::string&, const AdInfo&> onAdLoaded;
    Event<const std::string&, const AdErrorInfo&> onAdLoadFailed;
    Event<const std::string&, const AdInfo&> onAdDisplayed;
    Event<const std::string&, const AdInfo&> onAdClicked;
    Event<const std::string&, const AdInfo&> onAdRevenuePaid;
    Event<const std::string&, const AdInfo&> onAdHidden;
    Event<const std::string&, const AdErrorInfo&, const AdInfo&> onAdDisplayFailed;
    Event<const std::string&, const AdReward&, const AdInfo&> onAdReceivedReward;
};

// The rewarded-video ad-mediation SDK. Main thread only.
class IAdMediation {
public:
    virtual ~IAdMediation() = default;

    virtual void SetVerboseLogging(bool enabled) = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;
    virtual void SetHasUserConsent(bool hasUserConsent) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    // OnSdkInitialized follows on a later frame.
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;
    virtual Event<>& OnSdkInitialized() = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    // `customData` travels with the ad to the network's reward callback of the back end.
    virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement,
                                const std::string& customData) = 0;
    virtual RewardedAdCallbacks& Rewarded() = 0;

    virtual void ShowMediationDebugger() = 0;
};

} // namespace Platform::Sdk
