#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

namespace Platform {
class CanvasGroup;
class DeviceMuteState;
} // namespace Platform

namespace Orvane::Media {

// The muted-device icon: opaque while the device's sound is muted, clear otherwise. Whether it
// may show at all is the control layer's call (it activates the node).
class DisabledAudioView : public Platform::Component {
public:
    void SetCanvasGroup(Platform::CanvasGroup* group) { _canvasGroup = group; }
    void Inject(Platform::Container& container) override;
    void Construct(Platform::DeviceMuteState* muteState) { _muteState = muteState; }
    void Awake() override;
    void OnDestroy() override;

private:
    void Apply(bool muted);

    Platform::CanvasGroup* _canvasGroup = nullptr;
    Platform::DeviceMuteState* _muteState = nullptr;
    Platform::Subscription _muteChanged;
};

} // namespace Orvane::Media
