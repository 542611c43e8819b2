#pragma once

#include "src/screens/launch/IDeepLinksSource.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Orvane {

// Deep links on the desktop: a link of the app's scheme given on the command line is the
// launch link, one opened while the app runs arrives as a runtime link; without a command-line
// link the device's deferred link applies.
class DesktopDeepLinksSource final : public IDeepLinksSource {
public:
    static constexpr std::string_view LogChannel = "DesktopDeepLinksSource";
    static constexpr std::string_view AppUrlScheme = "quillora:";

    // `launchUrl`: the command line's link, if any.
    DesktopDeepLinksSource(IDeepLinksSource& deviceSource, std::optional<std::string> launchUrl);
    // Runs `release` (unhooking the device's handler that calls OpenAppUrl) when destroyed.
    ~DesktopDeepLinksSource() override;
    DesktopDeepLinksSource(const DesktopDeepLinksSource&) = delete;
    DesktopDeepLinksSource& operator=(const DesktopDeepLinksSource&) = delete;
    void SetRelease(std::function<void()> release) { _release = std::move(release); }

    Platform::Event<const DeepLinkPayload&>& OnDeepLinkOpened() override { return _onDeepLinkOpened; }
    Platform::Task<std::optional<DeepLinkPayload>> GetLaunchDeepLinkAsync() override;
    void CompleteDeferredDeeplinkProcessed(const std::optional<DeepLinkPayload>& payload) override;

    // A URL of the app's scheme opened while the app runs (the device's handler of the
    // scheme calls it).
    void OpenAppUrl(const std::string& url);

private:
    IDeepLinksSource& _deviceSource;
    std::optional<std::string> _launchUrl;
    bool _launchedFromCommandLine = false;
    std::function<void()> _release;
    Platform::Event<const DeepLinkPayload&> _onDeepLinkOpened;
};

} // namespace Orvane
