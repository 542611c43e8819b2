#pragma once

#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"

#include <string>

namespace Orvane::UI {

// Types a text into a label character by character, looping without end.
class TextAnimator : public Platform::Component {
public:
    void SetTargetValue(std::string value) { _targetValue = std::move(value); }
    void SetField(Platform::Text* field) { _field = field; }
    void SetDurationPerCharSeconds(float seconds) { _durationPerCharSeconds = seconds; }
    // The text the field shows before each start; used only when `need` is set.
    void SetStartValue(bool need, std::string value)
    {
        _needToSetStartValue = need;
        _startValue = std::move(value);
    }

    void StartAnimation();
    void StopAnimation();
    bool IsAnimating() const { return _tweener.IsActive(); }

private:
    std::string _targetValue;
    Platform::Text* _field = nullptr;
    float _durationPerCharSeconds = 0.3f;
    bool _needToSetStartValue = false;
    std::string _startValue;
    Platform::Tween _tweener;
};

} // namespace Orvane::UI
