#pragma once

#include "platform/di/IInitializable.h"
#include "src/backend/client/AppSettingsData.h"

#include <string_view>

namespace Orvane {

// The built-in settings of the outside services, from the settings asset shipped with the app.
class AppSettings : public Platform::IInitializable {
public:
    static constexpr std::string_view LogChannel = "AppSettings";
    static constexpr std::string_view FilePath = "Settings/AppSettings";

    AppSettings() = default;

    // Loads the asset; a missing or unreadable one leaves empty settings and logs an error.
    void Initialize() override;

    const AppSettingsVO& Data() const { return _appSettingsData.Instance(); }

private:
    AppSettingsData _appSettingsData;
};

} // namespace Orvane
