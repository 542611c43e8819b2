#pragma once

#include <set>
#include <string_view>

#include "src/commerce/IAutoUnlockService.h"

namespace Orvane::Analytics {
class IAnalyticsController;
class IContentParametersCollector;
} // namespace Orvane::Analytics

namespace Orvane::StorageSystem {
class AccountSpecificStorage;
}

namespace Orvane::Commerce {

// The signed-in account's auto-unlock titles, kept in its save data; every change is written
// at once and reported to analytics.
class AutoUnlockService final : public IAutoUnlockService {
public:
    static constexpr std::string_view LogChannel = "AutoUnlockService";

    AutoUnlockService(Analytics::IAnalyticsController& analyticsController,
                      const Analytics::IContentParametersCollector& contentParameters,
                      StorageSystem::AccountSpecificStorage& accountSpecificStorage)
        : _analyticsController(analyticsController), _contentParameters(contentParameters),
          _accountSpecificStorage(accountSpecificStorage)
    {
    }

    bool IsAutoUnlockEnabled(int toonId) const override;
    void EnableAutoUnlock(int toonId, const std::shared_ptr<Protocol::EpisodeResource>& episode, bool enabled) override;
    void SendAutoUnlockEpisodeEvent(const Protocol::EpisodeResource& episode,
                                    const Protocol::EpisodeAccessData* episodeAccess, int contentVersion) override;

private:
    // The current account's set; null when its record cannot be read.
    std::set<int>* EnabledToonIds() const;

    Analytics::IAnalyticsController& _analyticsController;
    const Analytics::IContentParametersCollector& _contentParameters;
    StorageSystem::AccountSpecificStorage& _accountSpecificStorage;
};

} // namespace Orvane::Commerce
