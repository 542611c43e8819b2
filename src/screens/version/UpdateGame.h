#pragma once

#include <string_view>

namespace Platform {
class DeviceInfo;
} // namespace Platform

namespace Orvane {

class AppSettings;

// Opens the app's store page, the address of the settings asset.
class UpdateGame {
public:
    static constexpr std::string_view LogChannel = "UpdateGame";

    UpdateGame(const AppSettings& appSettings, Platform::DeviceInfo& deviceInfo);

    // Only an https address is opened; anything else is logged and left alone.
    void OpenStorePage();

private:
    const AppSettings& _appSettings;
    Platform::DeviceInfo& _deviceInfo;
};

} // namespace Orvane
