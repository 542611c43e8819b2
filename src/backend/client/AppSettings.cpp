/*
 * Fills the settings object from the shipped asset in two steps, loading it as JSON and mapping
 * that onto the typed fields, each with its own error message.
 */
#include "src/backend/client/AppSettings.h"

#include "platform/scene/Resources.h"
#include "src/core/json/JsonMapper.h"
#include "src/core/logging/Vessik.h"

namespace Orvane {

void AppSettings::Initialize()
{
    std::optional<nlohmann::json> asset = Platform::Resources::LoadSettings(FilePath);
    if (!asset) {
        Vessik::LogError("Unable to load the settings asset " + std::string(FilePath), LogChannel);
        return;
    }
    std::string error;
    // The mapper is given text, so the loaded JSON is serialised first.
    if (!Json::JsonMapper::TryFromJson(asset->dump(), _appSettingsData, &error))
        Vessik::LogError("Unable to read the settings asset " + std::string(FilePath) + ": " + error, LogChannel);
}

} // namespace Orvane
