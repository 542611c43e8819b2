#pragma once

#include "platform/input/EventHandlers.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "platform/scene/Vector3.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "src/screens/IScreenOverlay.h"
#include "src/screens/overlay/OverlayDropdown.h"

#include <functional>
#include <string>
#include <vector>

namespace Orvane {

class BackButtonHandler;
class OverlayDropdownOptionsButton;

// The open list of a drop-down: its rows, the fade in and out, and the back key while open.
class OverlayDropdownOptions : public Platform::Component,
                               public IScreenOverlay,
                               public Platform::IPointerClickHandler {
public:
    void Inject(Platform::Container& container) override;

    // Template settings.
    void SetOptionsContainer(Platform::RectTransform* container) { _optionsContainer = container; }
    void SetCanvasGroup(Platform::CanvasGroup* group) { _canvasGroup = group; }
    void SetButtonTemplate(std::string path) { _buttonTemplate = std::move(path); }
    void SetAnimationTime(float seconds) { _animationTime = seconds; }
    void SetBackButtonHandler(BackButtonHandler* handler) { _backButtonHandler = handler; }

    void Init(const std::vector<OverlayDropdown::Option>& options, int selectedOptionIndex,
              Platform::Vector3 worldPosition, std::function<void(int)> onSelectionCompletedCallback);
    const std::vector<OverlayDropdownOptionsButton*>& Buttons() const { return _buttons; }

    void OnBackButtonPressed() override { Close(); }
    // A tap on the list's background.
    void OnPointerClick(Platform::PointerEventData&) override { Close(); }
    void OnDestroy() override;

private:
    void Select(int index);
    void Close();

    Platform::Container* _instantiator = nullptr;
    BackButtonHandler* _backButtonHandler = nullptr;
    Platform::RectTransform* _optionsContainer = nullptr;
    Platform::CanvasGroup* _canvasGroup = nullptr;
    std::string _buttonTemplate;
    float _animationTime = 0.3f;
    std::vector<OverlayDropdownOptionsButton*> _buttons;
    std::vector<Platform::Subscription> _buttonClicks;
    std::function<void(int)> _onSelectionCompletedCallback;
    int _selectedIndex = -1;
    // A list fading out is closed already: a second close would report again and destroy twice.
    bool _closed = false;
    Platform::Tween _fade;
};

} // namespace Orvane
