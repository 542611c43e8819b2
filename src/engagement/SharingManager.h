#pragma once

#include "platform/runtime/Subscription.h"
#include "src/engagement/AppsFlyerListener.h"
#include "src/engagement/EventParameter.h"
#include "src/engagement/ISharingManager.h"
#include "src/engagement/SharingOptions.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Sdk {
class IAttributionSdk;
class IShareSheet;
} // namespace Platform::Sdk

namespace Orvane::Config {
class GameBalanceController;
}
namespace Orvane::Sharing {
struct SharingConfig;
}

namespace Orvane::Analytics {

class IAnalyticsController;

// Shares through the system share sheet: every shared text ends with the user's invite link,
// made by the attribution SDK the first time it is needed and kept for the service's life.
// Completed shares are reported to analytics. Main thread only.
class SharingManager final : public ISharingManager {
public:
    static constexpr std::string_view LogChannel = "SharingManager";
    static constexpr std::string_view ImageFileName = "sharing.jpg";

    struct Dependencies {
        IAnalyticsController& analytics;
        Config::GameBalanceController& gameBalanceController;
        // The attribution wrapper's invite-link results.
        AppsFlyerListener::InviteLinkEvent& inviteLinkGenerated;
        // The attribution wrapper's customer user id of the moment.
        std::function<std::string()> customerUserId;
        Platform::Sdk::IAttributionSdk& attributionSdk;
        Platform::Sdk::IShareSheet& shareSheet;
    };

    explicit SharingManager(Dependencies dependencies);

    bool IsSharingEnabled() const override;
    void ShareContent(const SharingOptions& contentSharingOptions,
                      const std::vector<EventParameter>& eventParameters) override;

    const std::optional<std::string>& UserInviteLink() const { return _userInviteLink; }

private:
    const Sharing::SharingConfig& Config() const;
    void GenerateUserInviteLink(std::function<void(bool)> onLinkGenerationEnded);
    void ShowShareSheet(const SharingOptions& options, const std::vector<EventParameter>& eventParameters);

    Dependencies _d;
    mutable std::shared_ptr<const Sharing::SharingConfig> _config;
    std::optional<std::string> _userInviteLink;
    // Shares waiting for the invite link being made; one request serves them all.
    std::vector<std::function<void(bool)>> _waitingForLink;
    Platform::Subscription _inviteLinkSubscription;
    // A share sheet may answer after this service has gone with its container.
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};

} // namespace Orvane::Analytics
