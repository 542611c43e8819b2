/*
 * Hands the store address from the settings to the device once it has passed the web address
 * check.
 */
#include "src/screens/version/UpdateGame.h"

#include "platform/device/DeviceInfo.h"
#include "src/backend/client/AppSettings.h"
#include "src/core/logging/Vessik.h"
#include "src/ui/helpers/SafeUrl.h"

namespace Orvane {

UpdateGame::UpdateGame(const AppSettings& appSettings, Platform::DeviceInfo& deviceInfo)
    : _appSettings(appSettings), _deviceInfo(deviceInfo)
{
}

void UpdateGame::OpenStorePage()
{
    // Read on each call, so a changed setting counts from the next tap. An empty address fails the
    // check below.
    const std::string& url = _appSettings.Data().externalsSettings.androidPlayMarketLink;
    if (!UI::SafeUrl::IsOpenableWebAddress(url)) {
        Logging::Vessik::LogError("Unable to open the store page: its address is not an https address", LogChannel);
        return;
    }
    _deviceInfo.OpenUrl(url);
}

} // namespace Orvane
