/*
 * Declares a list row whose whole look derives from one number, the selection state. The setters
 * hand over the parts and colours, Init then fills them from an option, and SetSelected changes
 * the state at once or over time. The part setters must precede Init, which writes into whichever
 * parts are present.
 */
#pragma once

#include "platform/render/Color.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/screens/overlay/OverlayDropdown.h"

namespace Orvane {

// One row of a drop-down's list; its look follows a selection state between 0 (off) and 1 (on).
class OverlayDropdownOptionsButton : public Platform::Component {
public:
    void Inject(Platform::Container& container) override;

    // Template settings.
    void SetButton(Platform::Button* button) { _button = button; }
    // Its alpha equals the clamped state, so the background is invisible on a row that is off.
    void SetBackground(Platform::CanvasGroup* background) { _background = background; }
    void SetLabel(Platform::Text* label) { _label = label; }
    void SetIcons(Platform::Image* iconOn, Platform::Image* iconOff);
    void SetColors(Platform::Color colorOn, Platform::Color colorOff);
    // The time of a full change between 0 and 1; a change that starts part of the way takes a
    // matching share.
    void SetAnimationTime(float seconds) { _animationTime = seconds; }
    // Inject keeps a manager set here and asks the container only when there is none.
    void SetLocalizationManager(const Localization::ILocalizationManager* manager) { _localizationManager = manager; }

    void Init(const OverlayDropdown::Option& option, bool isSelected);
    void SetSelected(bool isSelected, bool animate);
    // Lies between 0 and 1 while a change is being animated.
    float State() const { return _state; }
    Platform::Event<>& OnClick() { return _onClick; }

    void Start() override;
    void OnDestroy() override;

private:
    void ApplyState(float state);

    Platform::Button* _button = nullptr;
    Platform::CanvasGroup* _background = nullptr;
    Platform::Text* _label = nullptr;
    Platform::Image* _iconOn = nullptr;
    Platform::Image* _iconOff = nullptr;
    // Both colours start the same, so until SetColors is called the label does not change with the
    // state.
    Platform::Color _colorOn{1, 1, 1, 1};
    Platform::Color _colorOff{1, 1, 1, 1};
    float _animationTime = 0.3f;
    Platform::Event<> _onClick;
    float _state = 0.0f;
    const Localization::ILocalizationManager* _localizationManager = nullptr;
    // Kept so that the next SetSelected can stop a change still under way.
    Platform::Tween _tween;
    Platform::Subscription _buttonClick;
};

} // namespace Orvane
