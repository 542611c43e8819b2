#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "platform/ui/Button.h"
#include "src/commerce/IToonsAccessManager.h"

namespace Orvane::Commerce {

class PassManager;

// An info button that explains the pass its template names.
class PassPopupButton : public Platform::Component {
public:
    void Inject(Platform::Container& container) override;
    void OnEnable() override;
    void OnDisable() override;

    // Template settings; the button on the same node when none is set.
    void SetButton(Platform::Button* button) { _button = button; }
    void SetPassType(PassType passType) { _passType = passType; }
    PassType GetPassType() const { return _passType; }

private:
    PassManager* _passManager = nullptr;
    Platform::Button* _button = nullptr;
    PassType _passType = PassType::None;
    Platform::Subscription _click;
};

} // namespace Orvane::Commerce
