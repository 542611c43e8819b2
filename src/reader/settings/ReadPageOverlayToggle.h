#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "platform/ui/Toggle.h"
#include "src/reader/IReadPageScreenSettingValueProvider.h"

namespace Orvane::Reader {

// An on/off setting: every flip by the user goes to the provider; the provider's value is
// shown again on each enable and on its updates.
class ReadPageOverlayToggle : public Platform::Component {
public:
    // Template setting.
    void SetToggle(Platform::Toggle* toggle) { _toggle = toggle; }

    void Awake() override;
    void OnEnable() override;

private:
    void ShowValue();

    Platform::Toggle* _toggle = nullptr;
    IReadPageScreenSettingValueProvider<bool>* _valueProvider = nullptr;
    Platform::Subscription _providerUpdate;
    Platform::Subscription _toggleChanged;
};

} // namespace Orvane::Reader
