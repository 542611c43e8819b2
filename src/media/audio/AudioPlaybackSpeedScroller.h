#pragma once

#include <functional>
#include <vector>

#include "platform/input/EventHandlers.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Loop.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace Platform {
class HorizontalLayoutGroup;
class Node;
class ScrollRect;
} // namespace Platform

namespace Orvane::Media {

class AudioPlaybackSpeedScrollerBar;

// How a new chosen speed moves the ruler.
enum class SetValueType { Tween = 0, Instant = 1, KeepPosition = 2 };

// The ruler of speeds: a horizontal row of bars, one per step, whose bar under the centre is the
// chosen speed. It follows the finger live and snaps to the nearest step when let go.
class AudioPlaybackSpeedScroller : public Platform::Component,
                                   public Platform::IBeginDragHandler,
                                   public Platform::IEndDragHandler {
public:
    static constexpr float Step = 0.1f;

    using BarFactory = std::function<AudioPlaybackSpeedScrollerBar&(Platform::Node& parent)>;

    struct Parts {
        Platform::ScrollRect* scrollRect = nullptr;
        Platform::HorizontalLayoutGroup* contentLayoutGroup = nullptr;
        BarFactory tallBar;
        BarFactory shortBar;
        float min = 0.5f;
        float max = 2.0f;
        float animationTime = 0.2f;
    };
    void SetParts(Parts parts) { _parts = std::move(parts); }

    // How selected a thing standing for `target` is while the ruler shows `raw`: 1 on it, none
    // a step or more away.
    static float Selection(float target, float raw);

    void SetSteppedValue(float rawValue, SetValueType type);
    float SteppedValue() const { return _targetSteppedValue; }
    void SetSteppedValue(float value) { SetSteppedValue(value, SetValueType::Tween); }
    float GetRawValueFromScrollPosition() const;
    void SetBarValues();

    Platform::Event<float>& OnRawValueChanged() { return _onRawValueChanged; }
    Platform::Event<float>& OnSteppedValueChanged() { return _onSteppedValueChanged; }

    void Start() override;
    void OnDestroy() override;
    void OnRectTransformDimensionsChange() override;
    void OnBeginDrag(Platform::PointerEventData& eventData) override;
    void OnEndDrag(Platform::PointerEventData& eventData) override;

    const std::vector<AudioPlaybackSpeedScrollerBar*>& Bars() const { return _bars; }
    float Min() const { return _parts.min; }
    float Max() const { return _parts.max; }
    bool IsTweening() const { return _tween.IsActive(); }

private:
    void SetSideMargins();
    float NormalizedPosition(float value) const;
    void OnScrollPositionChanged();

    Parts _parts;
    float _targetSteppedValue = 0.0f;
    bool _isDragging = false;
    // A position asked for before the bars were made, set once they are.
    bool _positionPending = false;
    bool _started = false;
    Platform::Tween _tween;
    std::vector<AudioPlaybackSpeedScrollerBar*> _bars;
    Platform::Event<float> _onRawValueChanged;
    Platform::Event<float> _onSteppedValueChanged;
    Platform::Subscription _scrolled;
    Platform::Loop::CallbackId _resized = 0;
};

} // namespace Orvane::Media
