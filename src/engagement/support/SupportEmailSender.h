#pragma once

#include "src/engagement/ISupportEmailSender.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {
class DeviceInfo;
}
namespace Orvane::Config {
class GameBalanceController;
}
namespace Orvane::Localization {
class ILocalizationManager;
}
namespace Orvane::Login {
class UserProfile;
}
namespace Orvane::Network {
class Client;
}

namespace Orvane::Analytics {

// Composes support, feedback and payment-problem e-mails: the configured recipient, the
// localized subject and greeting, then the device and account diagnostics.
class SupportEmailSender final : public ISupportEmailSender {
public:
    static constexpr std::string_view LogChannel = "SupportEmailSender";

    struct Dependencies {
        Config::GameBalanceController& gameBalanceController;
        Platform::DeviceInfo& deviceInfo;
        Login::UserProfile& userProfile;
        const Localization::ILocalizationManager& localizationManager;
        const Network::Client& client;
    };

    // What the diagnostic lines tell about the device and the account.
    struct Diagnostics {
        std::string operatingSystem;
        std::string applicationVersion;
        std::string buildNumber;
        std::string deviceModel;
        int accountId = 0;
        std::string ghostId;
        std::string systemLanguage;
        std::string appLanguage;
        // The last "x-ipcountry" answer header, when one has been seen.
        std::optional<std::string> region;
    };

    explicit SupportEmailSender(Dependencies dependencies) : _d(dependencies) { }

    void Send(SupportEmailSource source,
              const std::vector<std::pair<std::string, std::string>>& additionalParams) override;

    static const char* SourceName(SupportEmailSource source);
    // One line each, every line ending with a line break.
    static std::string DiagnosticLines(const Diagnostics& diagnostics, SupportEmailSource source,
                                       const std::vector<std::pair<std::string, std::string>>& additionalParams);
    Diagnostics CollectDiagnostics() const;

private:
    Dependencies _d;
};

} // namespace Orvane::Analytics
