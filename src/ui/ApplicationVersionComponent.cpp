/*
 * Composes the version label once in Start, so the application version has to be injected or set
 * before that; version "1.2.0" with build "57" reads "Version: 1.2.0 #57".
 */
#include "src/ui/ApplicationVersionComponent.h"

#include "platform/device/DeviceInfo.h"
#include "platform/di/Container.h"
#include "platform/scene/Resources.h"
#include "platform/ui/Text.h"
#include "src/core/json/JsonMapper.h"
#include "src/ui/BuildNumberData.h"

namespace Orvane {

void ApplicationVersionComponent::Inject(Platform::Container& container)
{
    if (const auto* deviceInfo = container.TryResolve<Platform::DeviceInfo>())
        _applicationVersion = deviceInfo->AppVersion();
}

void ApplicationVersionComponent::Start()
{
    // A text given through SetText wins over the one found on the component's own node.
    if (_text == nullptr)
        _text = GetComponent<Platform::Text>();
    if (_text != nullptr)
        _text->SetText("Version: " + _applicationVersion + " #" + GetBuildNumber());
}

std::string ApplicationVersionComponent::GetBuildNumber()
{
    BuildNumberData data;
    // The result of the mapping is not checked: without an asset, data keeps its defaults, and the
    // check below decides on the fallback.
    if (std::optional<nlohmann::json> asset = Platform::Resources::LoadSettings(BuildNumberDataResourcesPath))
        Json::JsonMapper::TryFromJson(asset->dump(), data, nullptr);
    if (!data.BuildNumberAndroid || data.BuildNumberAndroid->empty())
        return "0";
    return *data.BuildNumberAndroid;
}

} // namespace Orvane
