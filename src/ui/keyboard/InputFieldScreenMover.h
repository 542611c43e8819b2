#pragma once

#include "platform/input/EventHandlers.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/WeakRef.h"
#include "platform/scene/Component.h"

namespace Platform {
class InputField;
class RectTransform;
}

namespace Orvane::UI {

// Keeps a text field above the soft keyboard: while the keyboard slides up for the field, the
// surrounding screen (or a chosen container) moves up until the field's bottom edge sits a gap
// above the keyboard, and it moves back by the same amount when editing ends.
class InputFieldScreenMover : public Platform::Component, public Platform::IPointerDownHandler {
public:
    // The strip of screen pixels that the phone shows above its keyboard for the typed text.
    static constexpr int AndroidInputElementSize = 176;
    // The keyboard animates in: its height is measured every frame for this long after it shows.
    static constexpr float AndroidKeyboardSizeUpdateTimeSeconds = 2.0f;

    // Template settings.
    void SetInputField(Platform::InputField* field) { _inputField = field; }
    void SetOffsetContainer(Platform::RectTransform* container) { _offsetContainer = container; }
    void SetCacheRootCanvas(bool value) { _cacheRootCanvas = value; }
    void SetAdditionalOffset(float units) { _additionalOffset = units; }

    float AppliedOffset() const { return _appliedOffset; }
    float KeyboardHeight() const { return _keyboardHeight; }
    Platform::RectTransform* OffsetContainer() const { return _offsetContainer; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnPointerDown(Platform::PointerEventData& eventData) override;

private:
    double Now() const;
    Platform::RectTransform* RootRect();
    float ScreenPixelsToCanvas(float pixels);
    float GetKeyboardHeight();
    float FieldDistanceFromBottom();
    void ApplyOffset();
    void RemoveOffset();

    Platform::InputField* _inputField = nullptr;
    Platform::RectTransform* _offsetContainer = nullptr;
    bool _cacheRootCanvas = true;
    float _additionalOffset = 60.0f;
    float _appliedOffset = 0.0f;
    bool _hasActiveTouchKeyboard = false;
    float _keyboardHeight = 0.0f;
    bool _previousTouchScreenKeyboardVisible = false;
    double _lastKeyboardVisibleTime = 0.0;
    Platform::WeakRef<Platform::RectTransform> _rootCanvasRectTransform;
    Platform::Subscription _endEdit;
};

} // namespace Orvane::UI
