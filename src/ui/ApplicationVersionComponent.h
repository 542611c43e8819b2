#pragma once

#include "platform/scene/Component.h"

#include <string>
#include <string_view>

namespace Platform {
class Text;
} // namespace Platform

namespace Orvane {

// The label "Version: <app version> #<build number>".
class ApplicationVersionComponent : public Platform::Component {
public:
    static constexpr std::string_view BuildNumberDataResourcesPath = "Settings/BuildNumberData";

    // Takes the application version from the device information bound in the container.
    void Inject(Platform::Container& container) override;

    void SetText(Platform::Text* text) { _text = text; }
    void SetApplicationVersion(std::string version) { _applicationVersion = std::move(version); }

    void Start() override;

    // The Android build number of the settings asset, "0" when it has none.
    static std::string GetBuildNumber();

private:
    Platform::Text* _text = nullptr;
    std::string _applicationVersion;
};

} // namespace Orvane
