#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "src/core/config/records/HintsConfig.h"

namespace Platform {
class CanvasGroup;
}

namespace Orvane {

namespace UI {
class PointerClickHelper;
}

// One coach mark on screen: it fades in, ignores taps until it has stayed a moment after the
// fade-in, and on a tap fades out, destroys itself and reports its type.
class Hint : public Platform::Component {
public:
    static constexpr float DefaultFadeDuration = 0.2f;
    static constexpr float DefaultHintStaySeconds = 0.2f;

    void Init(HintType hintType) { _hintType = hintType; }
    HintType Type() const { return _hintType; }
    void Close();
    Platform::Event<HintType>& OnClose() { return _onClose; }
    bool IsShown() const { return _shown; }

    // Template settings.
    void SetCanvasGroup(Platform::CanvasGroup* group) { _canvasGroup = group; }
    void SetPointerClickHelper(UI::PointerClickHelper* helper) { _pointerClickHelper = helper; }
    void SetFadeDuration(float seconds) { _fadeDuration = seconds; }
    void SetHintStaySeconds(float seconds) { _hintStaySeconds = seconds; }

    void Awake() override;
    void Start() override;

private:
    double Now() const;

    Platform::CanvasGroup* _canvasGroup = nullptr;
    UI::PointerClickHelper* _pointerClickHelper = nullptr;
    float _fadeDuration = DefaultFadeDuration;
    float _hintStaySeconds = DefaultHintStaySeconds;
    HintType _hintType = HintType::ReadPageScrollHint;
    bool _shown = false;
    double _showTimeStamp = 0;
    Platform::Event<HintType> _onClose;
    Platform::Subscription _click;
};

} // namespace Orvane
