#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace Platform {
class Button;
}

namespace Orvane {

class TabSelector;

// One button of a tab strip: it reports taps with its tab index and animates between its off
// (0) and on (1) looks, which a subclass draws for every value between.
class TabSelectorButton : public Platform::Component {
public:
    static constexpr float DefaultAnimationTime = 0.3f;

    int Index() const { return _index; }
    Platform::Event<int>& OnClick() { return _onClick; }
    // The look's value now: 0 off, 1 on, between while it changes; -1 before the first state.
    float State() const { return _state; }

    void SetState(bool isOn, bool animate);
    // Shows or hides the new-content dot when the button has one.
    void SetNewContentIndicatorActive(bool isActive);

    // Template settings.
    void SetButton(Platform::Button* button) { _button = button; }
    void SetAnimationTime(float seconds) { _animationTime = seconds; }
    void SetNewContentIndicator(Platform::Node* indicator) { _newContentIndicator = indicator; }
    Platform::Node* NewContentIndicator() const { return _newContentIndicator; }

    void Awake() override;

protected:
    virtual void ApplyStateValue(float stateValue) = 0;

private:
    friend class TabSelector;
    void SetIndex(int index) { _index = index; }

    int _index = 0;
    Platform::Event<int> _onClick;
    Platform::Button* _button = nullptr;
    float _animationTime = DefaultAnimationTime;
    Platform::Node* _newContentIndicator = nullptr;
    float _state = -1.0f;
    Platform::Tween _tweener;
    Platform::Subscription _buttonClick;
};

} // namespace Orvane
