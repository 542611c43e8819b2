/*
 * Lifts a container while the soft keyboard covers the field, and lowers it when editing ends. A
 * pointer press arms the component, Update measures the keyboard for a short time after it
 * appears, and ApplyOffset moves the container. All heights are converted from screen pixels to
 * the root's units before they are compared. _appliedOffset records the component's own share of
 * the container's position, so it must change together with that position.
 */
#include "src/ui/keyboard/InputFieldScreenMover.h"

#include "platform/runtime/Loop.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Screen.h"
#include "platform/ui/InputField.h"
#include "platform/ui/TouchScreenKeyboard.h"
#include "src/screens/IBaseScreen.h"

namespace Orvane::UI {

void InputFieldScreenMover::Awake()
{
    if (_inputField == nullptr)
        _inputField = GetNode().GetComponent<Platform::InputField>();
}

void InputFieldScreenMover::Start()
{
    if (_inputField != nullptr) {
        _endEdit = _inputField->OnEndEdit().Subscribe([this](const std::string&) {
            // Cleared before the offset is removed; otherwise Update could lift the container
            // again while still inside the measuring time.
            _hasActiveTouchKeyboard = false;
            RemoveOffset();
        });
    }
    // A container chosen through SetOffsetContainer is kept. The cast goes from the screen
    // interface to the component that implements it, and gives null if there is none.
    if (_offsetContainer == nullptr) {
        // Without a screen above the field there is nothing to move.
        if (auto* screen = dynamic_cast<Platform::Component*>(GetNode().GetComponentInParent<IBaseScreen>(true)))
            _offsetContainer = &screen->Transform();
    }
}

void InputFieldScreenMover::OnPointerDown(Platform::PointerEventData&)
{
    // Marks the keyboard as wanted by this field, so one opened for another field does not move
    // this container.
    _hasActiveTouchKeyboard = true;
}

void InputFieldScreenMover::Update()
{
    const bool visible = Platform::TouchScreenKeyboard::Visible();
    // Only the change from hidden to visible starts the clock: a keyboard shown at 10.0 s is
    // measured until just before 12.0 s.
    if (visible && !_previousTouchScreenKeyboardVisible)
        _lastKeyboardVisibleTime = Now();
    if (_hasActiveTouchKeyboard && Now() - _lastKeyboardVisibleTime < AndroidKeyboardSizeUpdateTimeSeconds) {
        _keyboardHeight = GetKeyboardHeight() + ScreenPixelsToCanvas(static_cast<float>(AndroidInputElementSize));
        ApplyOffset();
    }
    _previousTouchScreenKeyboardVisible = visible;
}

double InputFieldScreenMover::Now() const
{
    const Platform::Loop* loop = Platform::Loop::Current();
    return loop != nullptr ? loop->RealtimeSinceStartup() : 0.0;
}

Platform::RectTransform* InputFieldScreenMover::RootRect()
{
    // The cached root is returned for as long as it exists, even if this node has since moved
    // under another root. Once it is destroyed the weak reference yields null and the walk runs
    // again.
    if (_cacheRootCanvas) {
        if (Platform::RectTransform* cached = _rootCanvasRectTransform.Get())
            return cached;
    }
    Platform::Node* current = GetNode().Parent() != nullptr ? GetNode().Parent() : &GetNode();
    while (current->Parent() != nullptr)
        current = current->Parent();
    Platform::RectTransform& root = current->Transform();
    _rootCanvasRectTransform = root.WeakAs<Platform::RectTransform>();
    return &root;
}

// Scales by the share of the screen's height: 176 pixels on a 2400 pixel screen with a root 1200
// units high give 88. An unknown screen height gives 0 instead of dividing by zero.
float InputFieldScreenMover::ScreenPixelsToCanvas(float pixels)
{
    const int screenHeight = Platform::Screen::Height();
    if (screenHeight <= 0)
        return 0.0f;
    return pixels / static_cast<float>(screenHeight) * RootRect()->GetRect().height;
}

float InputFieldScreenMover::GetKeyboardHeight()
{
    const Platform::Rect frame = Platform::TouchScreenKeyboard::VisibleDisplayFrame();
    // The keyboard is what the visible frame leaves over: 2400 - 1500 = 900 pixels, or 450 units
    // with a root 1200 high.
    return ScreenPixelsToCanvas(static_cast<float>(Platform::Screen::Height()) - frame.height);
}

float InputFieldScreenMover::FieldDistanceFromBottom()
{
    Platform::RectTransform& field = _inputField != nullptr ? _inputField->Transform() : Transform();
    return ScreenPixelsToCanvas(field.GetWorldCorners()[0].y);
}

void InputFieldScreenMover::ApplyOffset()
{
    if (_offsetContainer == nullptr)
        return;
    const float above = FieldDistanceFromBottom();
    // Taking off the lift already applied gives the field's resting distance, so repeated calls
    // settle instead of adding up. With a keyboard of 538, a field at 300 and a gap of 60, free is
    // 240 and needed 298. On the next frame the field is at 598, free is again 240, and the
    // container moves by 0.
    const float free = above - _additionalOffset - _appliedOffset;
    const float needed = free < _keyboardHeight ? _keyboardHeight - free : 0.0f;
    Platform::Vector2 position = _offsetContainer->AnchoredPosition();
    position.y += needed - _appliedOffset;
    _offsetContainer->SetAnchoredPosition(position);
    _appliedOffset = needed;
}

void InputFieldScreenMover::RemoveOffset()
{
    if (_offsetContainer == nullptr)
        return;
    Platform::Vector2 position = _offsetContainer->AnchoredPosition();
    // Takes back just this component's share, keeping any other movement of the container. Zeroing
    // it afterwards makes a second call harmless.
    position.y -= _appliedOffset;
    _offsetContainer->SetAnchoredPosition(position);
    _appliedOffset = 0.0f;
}

} // namespace Orvane::UI
