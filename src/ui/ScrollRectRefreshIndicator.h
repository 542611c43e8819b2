#pragma once
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/WeakRef.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"
#include "src/ui/SafeAreaMonitoring.h"

namespace Orvane::UI {

// Pull to refresh at the top of a vertical scroll view: the spinner fades in from the appear
// distance, arms at the refresh distance and, released while armed, raises OnRefresh once,
// jumps to the top and ignores pulls for a short pause.
class ScrollRectRefreshIndicator : public SafeAreaMonitoring {
public:
    Platform::Event<> OnRefresh;

    void Setup(Platform::ScrollRect* scrollRect, Platform::Graphic* indicatorImage);
    void SetOffsets(float offsetToAppear, float offsetToRefresh)
    {
        _offsetToAppear = offsetToAppear;
        _offsetToRefresh = offsetToRefresh;
    }
    void SetAddTopSafeAreaToOffsets(bool value) { _addTopSafeAreaToOffsets = value; }

    float OffsetToAppear() const { return _offsetToAppear + (_addTopSafeAreaToOffsets ? Top() : 0.0f); }
    float OffsetToRefresh() const { return _offsetToRefresh + (_addTopSafeAreaToOffsets ? Top() : 0.0f); }
    bool CanRefresh() const { return _canRefresh; }
    // How far the content's top edge lies below the view's top edge.
    float PullDistance() const;

    void Start() override;
    void OnDestroy() override;
    void Update() override;

protected:
    void ApplySafeArea(Platform::Rect) override { }

private:
    void OnScrollChanged();
    bool PauseIsOver() const;
    void SetAlpha(float alpha);

    Platform::WeakRef<Platform::ScrollRect> _scrollRect;
    Platform::WeakRef<Platform::Graphic> _indicatorImage;
    float _offsetToAppear = 124.0f;
    float _offsetToRefresh = 248.0f;
    float _canRefreshRotationSpeed = 360.0f;
    float _timeBetweenRefreshes = 0.5f;
    bool _addTopSafeAreaToOffsets = false;
    bool _canRefresh = false;
    float _previousOffset = 0.0f;
    double _lastRefreshTime = 0.0;
    Platform::Subscription _valueChanged;
};

} // namespace Orvane::UI
