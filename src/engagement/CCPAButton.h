#pragma once

#include "platform/scene/Component.h"

#include <string_view>

namespace Orvane::Analytics {

// The do-not-sell button of the settings. The regulation it serves has no form on this
// platform, so the button takes itself away as soon as it wakes.
class CCPAButton final : public Platform::Component {
public:
    static constexpr std::string_view LogChannel = "CCPAButton";

    void Awake() override;
};

} // namespace Orvane::Analytics
