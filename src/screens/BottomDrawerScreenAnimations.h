/*
 * Declares how a drawer panel is shown, hidden and dragged. The parts and limits come in through
 * the setters, and Init receives the screen they serve. Show, hide and drag handling all meet in
 * one position: 0 when hidden, DrawerHeight at the normal rest and FullHeight when stretched.
 * Where a drag ends depends on the release speed as well as on that position.
 */
#pragma once

#include "platform/runtime/IClock.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "src/core/util/AverageOverTimeCounter.h"
#include "src/screens/DragHandle.h"
#include "src/screens/ScreenAnimationsBehaviour.h"

#include <optional>
#include <string_view>

namespace Orvane {

enum class DrawerHeightCalculationMethod { RectHeight = 0, LayoutMinHeight = 1, LayoutPreferredHeight = 2 };

// A screen that slides up from the bottom as a drawer: dragged by its handle, optionally
// stretched to (almost) full height, closed when dragged or flicked down.
class BottomDrawerScreenAnimations : public ScreenAnimationsBehaviour {
public:
    static constexpr std::string_view LogChannel = "BottomDrawerScreenAnimations";
    // Display heights per second.
    static constexpr float FlickThreshold = 1.0f;
    static constexpr float AnimationSeconds = 0.2f;

    void Inject(Platform::Container& container) override;

    // Template settings.
    void SetParts(Platform::Button* closeOnClickArea, Platform::RectTransform* drawer, DragHandle* dragHandle,
                  Platform::CanvasGroup* fadeRoot)
    {
        // The click area and the fade root may be null, as in the drawer tests. All four are kept
        // as plain pointers, so the parts have to stay alive while the drawer uses them.
        _closeOnClickArea = closeOnClickArea;
        _drawer = drawer;
        _dragHandle = dragHandle;
        _fadeRoot = fadeRoot;
    }
    void SetCanDragToFullScreen(bool value) { _canDragToFullScreen = value; }
    void SetMinFreeSpaceOnTop(float value) { _minFreeSpaceOnTop = value; }
    void SetNormalizedDraggedDownToClose(float value) { _normalizedDraggedDownToClose = value; }
    void SetDrawerHeightCalculationMethod(DrawerHeightCalculationMethod method)
    {
        _drawerHeightCalculationMethod = method;
    }
    // The clock of the drag speed; the injected one otherwise.
    void SetClock(const Platform::IClock& clock) { _clock = &clock; }

    void Init(BaseScreen& screen) override;
    Platform::Tween ShowAnimation(bool fullAnimationTime) override;
    Platform::Tween HideAnimation() override;
    // The drawer's content changed size.
    void UpdateContentHeight();

    float DrawerPosition() const { return _drawerPosition; }
    float DrawerHeight() const { return _drawerHeight; }
    float FullHeight() const;
    bool CanDragToFullScreen() const { return _canDragToFullScreen; }
    bool LastPositionIsFullScreen() const { return _lastPositionIsFullScreen; }

private:
    float CalculateDrawerHeight();
    void SetDrawerPosition(float value);
    float LocalHeight(Platform::Vector2 screenPoint) const;
    float ScreenToLocalDistance(float pixels) const;
    Platform::Tween AnimateOpen(bool toFullScreen);
    void StopDrawerTweens();
    Utils::AverageOverTimeCounter& SpeedCounter();

    void OnBeginDrag(Platform::PointerEventData& eventData);
    void OnDrag(Platform::PointerEventData& eventData);
    // A flick can override what the position alone would give. With a normal height of 300 on a
    // 1000 pixel display, a slow release at 180 settles back to 300, while a quick downward flick
    // that ends at 180 closes the drawer.
    void OnEndDrag(Platform::PointerEventData& eventData);

    Platform::Button* _closeOnClickArea = nullptr;
    Platform::RectTransform* _drawer = nullptr;
    DragHandle* _dragHandle = nullptr;
    bool _canDragToFullScreen = false;
    // A share of the display height: on 1000 pixels, 0.04 keeps 40 free, so the full height is
    // 960.
    float _minFreeSpaceOnTop = 0.04f;
    // The share of the normal height a slow drag must cover downwards to close. At height 300 the
    // limit is 195: a drag of 210 closes, one of 180 settles open again.
    float _normalizedDraggedDownToClose = 0.65f;
    DrawerHeightCalculationMethod _drawerHeightCalculationMethod = DrawerHeightCalculationMethod::RectHeight;
    Platform::CanvasGroup* _fadeRoot = nullptr;
    // Outlives a hide, so a drawer that was full when hidden opens full at the next show.
    bool _lastPositionIsFullScreen = false;
    float _drawerHeight = 0.0f;
    float _drawerPosition = 0.0f;
    float _dragOffset = 0.0f;
    // Held by address, so the clock must outlive its use here.
    const Platform::IClock* _clock = nullptr;
    std::optional<Utils::AverageOverTimeCounter> _dragSpeedCounter;
    Platform::Subscription _beginDrag;
    Platform::Subscription _drag;
    Platform::Subscription _endDrag;
    Platform::Subscription _closeClick;
};

} // namespace Orvane
