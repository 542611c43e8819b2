/*
 * Chooses between two launch links: a readable one from the command line wins, otherwise the
 * device's source is asked. The choice is remembered, so a later completion goes to the source
 * that gave the link. Links opened at run time skip this choice and are raised as events.
 */
#include "src/screens/launch/DesktopDeepLinksSource.h"

#include "src/core/logging/Vessik.h"
#include "src/screens/launch/DeepLinkPayloadParser.h"

namespace Orvane {

DesktopDeepLinksSource::DesktopDeepLinksSource(IDeepLinksSource& deviceSource, std::optional<std::string> launchUrl)
    : _deviceSource(deviceSource), _launchUrl(std::move(launchUrl))
{
}

DesktopDeepLinksSource::~DesktopDeepLinksSource()
{
    // The hook is optional, and calling an empty std::function would throw inside a destructor.
    if (_release)
        _release();
}

Platform::Task<std::optional<DeepLinkPayload>> DesktopDeepLinksSource::GetLaunchDeepLinkAsync()
{
    if (_launchUrl) {
        if (std::optional<DeepLinkPayloadParser::FoundLink> link =
                DeepLinkPayloadParser::FromAppSchemeUrl(*_launchUrl)) {
            // Set only after the link was read; with an unreadable one the device's link is used
            // and must still be counted there.
            _launchedFromCommandLine = true;
            return Platform::Task<std::optional<DeepLinkPayload>>::FromResult(link->payload);
        }
        Logging::Vessik::LogError("Unable to read the launch link of the command line", LogChannel);
    }
    return _deviceSource.GetLaunchDeepLinkAsync();
}

void DesktopDeepLinksSource::CompleteDeferredDeeplinkProcessed(const std::optional<DeepLinkPayload>& payload)
{
    // A command-line link is no deferred link: nothing to count or report.
    if (!_launchedFromCommandLine)
        _deviceSource.CompleteDeferredDeeplinkProcessed(payload);
}

void DesktopDeepLinksSource::OpenAppUrl(const std::string& url)
{
    std::optional<DeepLinkPayloadParser::FoundLink> link = DeepLinkPayloadParser::FromAppSchemeUrl(url);
    if (!link) {
        Logging::Vessik::LogError("Unable to read an opened link of the app", LogChannel);
        return;
    }
    _onDeepLinkOpened.Invoke(link->payload);
}

} // namespace Orvane
