/*
 * Joins the running platform's name and the given app version into one line of text.
 */
#include "src/core/devmenu/FirebaseCheats.h"

#include "platform/device/DeviceInfo.h"

namespace Orvane::Cheats {

std::string FirebaseCheats::CrashlyticsTestInfo(const std::string& appVersion)
{
    return std::string("Platform: ") + Platform::DeviceInfo::PlatformName() + " App version: " + appVersion;
}

} // namespace Orvane::Cheats
