/*
 * Slides a drawer up from the bottom edge and lets the user drag it between closed, normal and
 * full height. One number, _drawerPosition, describes the state: tweens and drags both write it
 * through SetDrawerPosition, which derives the panel's offset, size and fade from it. Init must
 * measure the drawer before it moves. The tweens carry the drawer as their id, so each new motion
 * can stop the one before it. Releasing a drag either animates to a resting height or asks the
 * screen to close, and the hide animation then continues from where the drawer was let go.
 */
#include "src/screens/BottomDrawerScreenAnimations.h"

#include "platform/di/Container.h"
#include "platform/scene/LayoutRebuilder.h"
#include "platform/scene/Node.h"
#include "platform/scene/Screen.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/LayoutUtility.h"
#include "src/core/logging/Vessik.h"
#include "src/screens/BaseScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Orvane {

void BottomDrawerScreenAnimations::Inject(Platform::Container& container)
{
    // A clock that is already set is kept.
    if (_clock == nullptr)
        _clock = container.TryResolve<Platform::IClock>();
}

Utils::AverageOverTimeCounter& BottomDrawerScreenAnimations::SpeedCounter()
{
    // Built on first use because it copies the clock pointer, which is not there until Inject has
    // run. Without a clock the time stays at 0.
    if (!_dragSpeedCounter) {
        const Platform::IClock* clock = _clock;
        _dragSpeedCounter.emplace(0.05f, [clock] { return clock != nullptr ? clock->RealtimeSinceStartup() : 0.0; });
    }
    return *_dragSpeedCounter;
}

float BottomDrawerScreenAnimations::CalculateDrawerHeight()
{
    switch (_drawerHeightCalculationMethod) {
    case DrawerHeightCalculationMethod::LayoutPreferredHeight:
        // The layout is rebuilt first, so that the height reflects the current content.
        Platform::LayoutRebuilder::ForceRebuildLayoutImmediate(*_drawer);
        return Platform::LayoutUtility::GetPreferredHeight(*_drawer);
    case DrawerHeightCalculationMethod::LayoutMinHeight:
        Platform::LayoutRebuilder::ForceRebuildLayoutImmediate(*_drawer);
        return Platform::LayoutUtility::GetMinHeight(*_drawer);
    case DrawerHeightCalculationMethod::RectHeight:
        return _drawer->GetRect().height;
    }
    Logging::Vessik::LogError("Unknown drawer height calculation method: " +
                                  std::to_string(static_cast<int>(_drawerHeightCalculationMethod)),
                              LogChannel);
    return _drawer->GetRect().height;
}

float BottomDrawerScreenAnimations::ScreenToLocalDistance(float pixels) const
{
    // Converts a length rather than a point, so only scale and rotation count: at a scale of 2,
    // 100 pixels become 50 units.
    return Transform().InverseTransformVector(Platform::Vector3(0, pixels, 0)).y;
}

// Measured from the bottom of the screen, and the lower of two limits wins. On a screen 2000 high
// with the safe area ending at 1900, a free share of 0.1 gives 1800, while 0.02 would give 1960
// and the safe area's 1900 is used.
float BottomDrawerScreenAnimations::FullHeight() const
{
    const Platform::Rect safe = Platform::Screen::SafeArea();
    const float pixels =
        std::min(safe.y + safe.height, (1.0f - _minFreeSpaceOnTop) * static_cast<float>(Platform::Screen::Height()));
    return ScreenToLocalDistance(pixels);
}

float BottomDrawerScreenAnimations::LocalHeight(Platform::Vector2 screenPoint) const
{
    Platform::Vector2 local;
    Platform::RectTransform::ScreenPointToLocalPointInRectangle(Transform(), screenPoint, local);
    return local.y;
}

void BottomDrawerScreenAnimations::Init(BaseScreen& screen)
{
    ScreenAnimationsBehaviour::Init(screen);
    _drawerHeight = CalculateDrawerHeight();
    // A drawer whose content already fills the available height has no larger size to be dragged
    // to.
    if (FullHeight() <= _drawerHeight)
        _canDragToFullScreen = false;
    if (_dragHandle != nullptr) {
        _beginDrag =
            _dragHandle->OnBeginDragEvent().Subscribe([this](Platform::PointerEventData& e) { OnBeginDrag(e); });
        _drag = _dragHandle->OnDragEvent().Subscribe([this](Platform::PointerEventData& e) { OnDrag(e); });
        _endDrag = _dragHandle->OnEndDragEvent().Subscribe([this](Platform::PointerEventData& e) { OnEndDrag(e); });
    }
    // Goes through the screen rather than hiding the drawer here, so that the stack removes the
    // screen too.
    if (_closeOnClickArea != nullptr)
        _closeClick = _closeOnClickArea->onClick.Subscribe([this] { _screen->CloseScreen(); });
    if (screen.IsFullscreenOpaqueWhenFadedIn())
        Logging::Vessik::LogError("IsFullscreenOpaqueWhenFadedIn of screens using this animation must be set to false",
                                  LogChannel);
}

// With a normal height of 400 and a full height of 900, a value of 100 puts the panel at y = -300
// with height 400 and alpha 0.25. A value of 1000 is cut to 900, which gives y = 0 and height 900,
// or to 400 when the drawer may not go to full height.
void BottomDrawerScreenAnimations::SetDrawerPosition(float value)
{
    const float full = FullHeight();
    const float limit = _canDragToFullScreen ? full : _drawerHeight;
    // The inner max keeps the upper bound from falling below 0, as std::clamp needs ordered
    // bounds.
    _drawerPosition = std::clamp(value, 0.0f, std::max(limit, 0.0f));
    Platform::Vector2 anchored = _drawer->AnchoredPosition();
    anchored.y = std::clamp(_drawerPosition - _drawerHeight, -_drawerHeight, 0.0f);
    _drawer->SetAnchoredPosition(anchored);
    // Beyond the normal height the panel grows instead of moving.
    const float height = std::max(_drawerHeight, std::min(_drawerPosition, full));
    _drawer->SetSizeWithCurrentAnchors(Platform::RectTransform::Axis::Vertical, height);
    if (_fadeRoot != nullptr && _drawerHeight > 0.0f)
        _fadeRoot->SetAlpha(_drawerPosition / _drawerHeight);
}

void BottomDrawerScreenAnimations::StopDrawerTweens()
{
    Platform::Tweens::Kill(_drawer);
}

Platform::Tween BottomDrawerScreenAnimations::AnimateOpen(bool toFullScreen)
{
    const bool full = toFullScreen && _canDragToFullScreen;
    // Remembered for ShowAnimation, so a screen shown again opens to the size it last had.
    _lastPositionIsFullScreen = full;
    StopDrawerTweens();
    Platform::Tween tween;
    if (full) {
        tween = Platform::Tweens::To([this] { return _drawerPosition; }, [this](float v) { SetDrawerPosition(v); },
                                     FullHeight(), AnimationSeconds);
    } else {
        // Runs on the share of the height, not on units, because UpdateContentHeight may change
        // the height midway. At a share of 0.5, a change from 400 to 600 moves the target to 600
        // and the tween still ends exactly there.
        tween = Platform::Tweens::To([this] { return _drawerHeight > 0.0f ? _drawerPosition / _drawerHeight : 0.0f; },
                                     [this](float v) { SetDrawerPosition(v * _drawerHeight); }, 1.0f, AnimationSeconds);
    }
    tween.SetEase(Platform::Ease::OutQuad).SetTarget(_drawer).SetId(_drawer).SetLink(GetNode());
    return tween;
}

// Each show starts from the closed position and takes AnimationSeconds, whatever the argument. The
// canvas group is made opaque at once, since the movement is what brings the screen in.
Platform::Tween BottomDrawerScreenAnimations::ShowAnimation(bool)
{
    StopDrawerTweens();
    SetDrawerPosition(0.0f);
    if (_screen->CanvasGroup() != nullptr)
        _screen->CanvasGroup()->SetAlpha(1.0f);
    return AnimateOpen(_lastPositionIsFullScreen);
}

Platform::Tween BottomDrawerScreenAnimations::HideAnimation()
{
    StopDrawerTweens();
    return Platform::Tweens::To([this] { return _drawerPosition; }, [this](float v) { SetDrawerPosition(v); }, 0.0f,
                                AnimationSeconds)
        .SetEase(Platform::Ease::InQuad)
        .SetTarget(_drawer)
        .SetId(_drawer)
        .SetLink(GetNode());
}

void BottomDrawerScreenAnimations::UpdateContentHeight()
{
    const float oldHeight = _drawerHeight;
    const float oldPosition = _drawerPosition;
    _drawerHeight = CalculateDrawerHeight();
    // During a tween only the new height is stored, and the position is left to the tween.
    if (_drawerHeight == oldHeight || Platform::Tweens::IsTweening(_drawer))
        return;
    // A drawer that had no height yet opens to its new one.
    const float ratio = oldHeight > 0.0f ? oldPosition / oldHeight : 1.0f;
    // Keeps the share that was open: 200 of 400 becomes 300 of 600. A drawer dragged beyond its
    // normal height, such as 900 of 400, stays where it is. The small tolerance lets a ratio just
    // over 1 from rounding count as the normal height.
    if (ratio <= 1.0f || std::abs(ratio - 1.0f) < 1e-5f)
        SetDrawerPosition(ratio * _drawerHeight);
}

void BottomDrawerScreenAnimations::OnBeginDrag(Platform::PointerEventData& eventData)
{
    StopDrawerTweens();
    // Takes the pointer's place before this event's movement, so that movement is not lost. With
    // the drawer at 400 and the pointer at 350 the offset is 50, and a pointer at 330 then puts
    // the drawer at 380.
    _dragOffset = _drawerPosition - LocalHeight(eventData.position - eventData.delta);
}

void BottomDrawerScreenAnimations::OnDrag(Platform::PointerEventData& eventData)
{
    // Divided by the screen height, so the speed is in screens per second and the flick threshold
    // does not depend on resolution.
    SpeedCounter().Add(eventData.delta.y / static_cast<float>(Platform::Screen::Height()));
    SetDrawerPosition(_dragOffset + LocalHeight(eventData.position));
}

void BottomDrawerScreenAnimations::OnEndDrag(Platform::PointerEventData& eventData)
{
    SpeedCounter().Add(eventData.delta.y / static_cast<float>(Platform::Screen::Height()));
    const float speed = SpeedCounter().GetAveragePerSecond();
    const float full = FullHeight();
    const bool aboveNormal = _drawerPosition > _drawerHeight;
    bool up = false;
    // A fast flick decides by direction alone, however far the drawer was dragged.
    if (std::abs(speed) > FlickThreshold) {
        up = speed > 0.0f;
    } else if (aboveNormal) {
        // A slow release goes to the nearer height: between 400 and 900 the middle is 650, so 700
        // gives 0.6 and opens fully.
        const float range = full - _drawerHeight;
        const float r = range > 0.0f ? std::clamp((_drawerPosition - _drawerHeight) / range, 0.0f, 1.0f) : 0.0f;
        up = r > 0.5f;
    } else {
        // If the share to drag down were 0.3, a drawer of 400 let go at 300 would give 0.75 and
        // reopen, while 260 would give 0.65 and close.
        const float r = _drawerHeight > 0.0f ? std::clamp(_drawerPosition / _drawerHeight, 0.0f, 1.0f) : 0.0f;
        up = r > 1.0f - _normalizedDraggedDownToClose;
    }
    // One release moves by one step at most: upwards from below the normal height stops at normal,
    // and downwards from above it returns to normal instead of closing.
    if (up)
        AnimateOpen(aboveNormal);
    else if (aboveNormal)
        AnimateOpen(false);
    else
        _screen->CloseScreen(false);
}

} // namespace Orvane
