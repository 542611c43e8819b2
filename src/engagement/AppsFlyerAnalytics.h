#pragma once

#include "src/core/json/JsonField.h"
#include "src/engagement/AdImpressionData.h"
#include "src/engagement/CommonParameters.h"
#include "src/engagement/EventParameter.h"
#include "src/engagement/IAppsFlyerAnalytics.h"
#include "src/engagement/IEpisodeCompletedAttribution.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace Platform::Sdk {
class IAttributionSdk;
class IBillingCatalogue;
} // namespace Platform::Sdk

namespace Orvane {
namespace Commerce {
struct TransactionData;
}
namespace Config {
class GameBalanceController;
}
namespace Login {
class UserProfile;
}
namespace Network {
class Client;
}
namespace StorageSystem {
class AccountSpecificStorage;
}
} // namespace Orvane

namespace Orvane::Analytics {

class IAnalyticsController;

enum class AppsFlyerAccumulatedEventType { EpisodeStarted = 0, EpisodeCompleted = 1 };

// The episodes an account ever started and ever completed, in the account's storage.
struct AppsFlyerEpisodesSaveData {
    std::vector<int> startedEpisodes;
    std::vector<int> completedEpisodes;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&AppsFlyerEpisodesSaveData::startedEpisodes, "startedEpisodes"),
                            Json::Field(&AppsFlyerEpisodesSaveData::completedEpisodes, "completedEpisodes"));
    }
};

// Events for the attribution service only: the ad-revenue record, the store purchase and the
// accumulated episode milestones. Main thread only.
class AppsFlyerAnalytics final : public IAppsFlyerAnalytics, public IEpisodeCompletedAttribution {
public:
    static constexpr std::string_view LogChannel = "AppsFlyerAnalytics";
    static constexpr std::string_view EpisodeStartedAccumulatedNEventName = "episode_started_accumulated";
    static constexpr std::string_view EpisodeCompletedAccumulatedNEventName = "episode_completed_accumulated";

    struct Dependencies {
        IAnalyticsController& analytics;
        // The account the common parameters describe; may be absent.
        const Login::UserProfile* userProfile;
        StorageSystem::AccountSpecificStorage& accountStorage;
        const Network::Client& client;
        Config::GameBalanceController& gameBalanceController;
        const Platform::DeviceInfo& device;
        StorageSystem::AppPreferences& preferences;
        // The ad-revenue records go straight to the SDK; none are kept without one.
        Platform::Sdk::IAttributionSdk* sdk;
        // Prices "af_purchase"; without it no purchase is reported.
        const Platform::Sdk::IBillingCatalogue* billing;
    };

    explicit AppsFlyerAnalytics(Dependencies dependencies);

    void SendAdRevenueEvent(const AdImpressionData& impression, double revenue);
    void SendAfPurchaseEvent(const Commerce::TransactionData& transaction);
    void SendEpisodeStartedAccumulatedEventIfRequired(int episodeId) override;
    void SendEpisodeCompletedAccumulatedEventIfRequired(int episodeId, float normalizedProgress) override;

    static std::vector<EventParameter> CreateDefaultParameters();

private:
    int StepSize(AppsFlyerAccumulatedEventType type) const;
    void SendAccumulatedEvent(AppsFlyerAccumulatedEventType type, std::size_t count);
    // Records the episode in the type's set; the set's new size when it was new.
    std::optional<std::size_t> TrySaveEpisode(AppsFlyerAccumulatedEventType type, int episodeId);

    Dependencies _d;
    CommonParameters _commonParameters;
    std::int32_t _startedStepSize = 0;
    std::int32_t _completedStepSize = 0;
    float _completedThreshold = 0.8f;
};

} // namespace Orvane::Analytics
