#pragma once

#include "platform/runtime/Event.h"
#include "src/engagement/AdImpressionData.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Orvane::Config {
class GameBalanceController;
} // namespace Orvane::Config

namespace Orvane::Analytics {

// The outcome of one ad display.
enum class AdResult : int {
    None = 0,
    NotAvailable = 1,
    Success = 2,
    Failure = 3,
    Canceled = 4,
    AlreadyShowing = 5,
};

struct AdDisplayResult {
    AdResult Result = AdResult::None;
    // Set only for a rewarded view: the id the back end confirms the reward by.
    std::optional<std::string> AuctionId;

    static AdDisplayResult Success(std::string auctionId) { return {AdResult::Success, std::move(auctionId)}; }
    static AdDisplayResult NotAvailable() { return {AdResult::NotAvailable, std::nullopt}; }
    static AdDisplayResult Failure() { return {AdResult::Failure, std::nullopt}; }
    static AdDisplayResult AlreadyShowing() { return {AdResult::AlreadyShowing, std::nullopt}; }
    static AdDisplayResult Cancelled() { return {AdResult::Canceled, std::nullopt}; }
};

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
