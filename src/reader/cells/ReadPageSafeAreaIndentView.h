#pragma once

#include "platform/scene/Component.h"

namespace Orvane::Reader {

// An empty row as tall as the device's lower safe-area indent, so the last rows clear the
// system bar.
class ReadPageSafeAreaIndentView final : public Platform::Component {
public:
    static constexpr float MinSafeAreaHeight = 120.0f;
    static constexpr float AdditionalHeight = 40.0f;

    static float GetSafeAreaIndent();

    void Awake() override;
};

} // namespace Orvane::Reader
