/*
 * Turns a scroll position into a speed and back. Once Start has subscribed, a scroll change
 * repaints the bars and reports the raw value; only a drag or a direct call chooses a new stepped
 * value, so the tween that centres a bar does not change the choice on its way. The side margins
 * make position 0 the lowest speed and 1 the highest. Start builds the bars, and a position asked
 * for earlier waits for it.
 */
#include "src/media/audio/AudioPlaybackSpeedScroller.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "src/media/audio/AudioPlaybackSpeedScrollerBar.h"

namespace Orvane::Media {

namespace {

// The engine's approximate float equality.
bool Approximately(float a, float b)
{
    return std::fabs(b - a) < std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), FLT_MIN * 8.0f);
}

} // namespace

float AudioPlaybackSpeedScroller::Selection(float target, float raw)
{
    // A raw value of 1.04 gives the 1.0 bar 0.6 and the 1.1 bar 0.4, so the look passes smoothly
    // from one to the next.
    return std::clamp(1.0f - std::fabs(target - raw) / Step, 0.0f, 1.0f);
}

void AudioPlaybackSpeedScroller::Start()
{
    _started = true;
    SetSideMargins();
    if (_parts.contentLayoutGroup != nullptr && _parts.tallBar && _parts.shortBar) {
        Platform::Node& content = _parts.contentLayoutGroup->GetNode();
        // Float sums on purpose: the bars stand for the values the ruler reaches by steps.
        for (float v = _parts.min; v < _parts.max + 0.05f; v += Step) {
            // Whole numbers get the tall bar (nearbyint rounds a tie to the even number).
            AudioPlaybackSpeedScrollerBar& bar =
                Approximately(v, std::nearbyint(v)) ? _parts.tallBar(content) : _parts.shortBar(content);
            bar.targetValue = v;
            _bars.push_back(&bar);
        }
    }
    // Placed before the scroll subscription exists, so SetBarValues below has to paint the bars
    // itself.
    if (_positionPending && _parts.scrollRect != nullptr) {
        _positionPending = false;
        _parts.scrollRect->SetHorizontalNormalizedPosition(NormalizedPosition(_targetSteppedValue));
    }
    SetBarValues();
    if (_parts.scrollRect != nullptr)
        _scrolled =
            _parts.scrollRect->onValueChanged.Subscribe([this](Platform::Vector2) { OnScrollPositionChanged(); });
}

void AudioPlaybackSpeedScroller::OnDestroy()
{
    _tween.Kill();
    _scrolled.Reset();
    // The frame callback holds this, so a waiting one is cancelled; 0 means none is waiting.
    if (_resized != 0)
        if (Platform::Loop* loop = Platform::Loop::Current())
            loop->Cancel(_resized);
    _resized = 0;
}

void AudioPlaybackSpeedScroller::SetSideMargins()
{
    if (_parts.contentLayoutGroup == nullptr)
        return;
    // Half the width on each side, so the first and the last bar reach the centre.
    const int margin = static_cast<int>(std::ceil(GetNode().Transform().GetRect().width * 0.5f));
    Platform::RectOffset padding = _parts.contentLayoutGroup->Padding();
    padding.left = margin;
    padding.right = margin;
    _parts.contentLayoutGroup->SetPadding(padding);
}

float AudioPlaybackSpeedScroller::NormalizedPosition(float value) const
{
    // A ruler of one value would divide by zero.
    if (_parts.min == _parts.max)
        return 0.0f;
    return std::clamp((value - _parts.min) / (_parts.max - _parts.min), 0.0f, 1.0f);
}

float AudioPlaybackSpeedScroller::GetRawValueFromScrollPosition() const
{
    const float position = _parts.scrollRect != nullptr ? _parts.scrollRect->HorizontalNormalizedPosition() : 0.0f;
    return _parts.min + (_parts.max - _parts.min) * std::clamp(position, 0.0f, 1.0f);
}

void AudioPlaybackSpeedScroller::SetBarValues()
{
    const float raw = GetRawValueFromScrollPosition();
    for (AudioPlaybackSpeedScrollerBar* bar : _bars)
        bar->SetSelectedValue(Selection(bar->targetValue, raw));
    _onRawValueChanged.Invoke(raw);
}

void AudioPlaybackSpeedScroller::SetSteppedValue(float rawValue, SetValueType type)
{
    _tween.Kill();
    // With a step of 0.1, a raw 1.47 is 14.7 steps, rounds to 15 and gives 1.5; at limits of 0.5
    // and 2.0 its position is 1.0 / 1.5, about 0.67.
    const float stepped = std::clamp(std::nearbyint(rawValue / Step) * Step, _parts.min, _parts.max);
    // Listeners hear only of a real change, after the new value is stored, but the code below runs
    // either way: a drag let go at 1.46 has already chosen 1.5 and still needs centring.
    if (stepped != _targetSteppedValue) {
        _targetSteppedValue = stepped;
        _onSteppedValueChanged.Invoke(stepped);
    }
    const float position = NormalizedPosition(stepped);
    Platform::ScrollRect* scroll = _parts.scrollRect;
    if (scroll == nullptr || type == SetValueType::KeepPosition)
        return;
    // Before Start there are no bars to scroll, so only the wish is noted and Start places the
    // ruler.
    if (!_started) {
        _positionPending = true;
        return;
    }
    if (type == SetValueType::Instant) {
        scroll->SetHorizontalNormalizedPosition(position);
        return;
    }
    const std::function<float()> getter = [scroll] { return scroll->HorizontalNormalizedPosition(); };
    const std::function<void(float)> setter = [scroll](float value) { scroll->SetHorizontalNormalizedPosition(value); };
    _tween = Platform::Tweens::To(getter, setter, position, _parts.animationTime);
    _tween.SetLink(scroll->GetNode());
}

void AudioPlaybackSpeedScroller::OnScrollPositionChanged()
{
    SetBarValues();
    // KeepPosition leaves the ruler under the finger while the speed changes.
    if (_isDragging)
        SetSteppedValue(GetRawValueFromScrollPosition(), SetValueType::KeepPosition);
}

void AudioPlaybackSpeedScroller::OnBeginDrag(Platform::PointerEventData&)
{
    _isDragging = true;
    _tween.Kill();
}

void AudioPlaybackSpeedScroller::OnEndDrag(Platform::PointerEventData&)
{
    // Cleared first, or the scroll events of the tween below would choose steps as well and kill
    // it.
    _isDragging = false;
    SetSteppedValue(GetRawValueFromScrollPosition(), SetValueType::Tween);
}

void AudioPlaybackSpeedScroller::OnRectTransformDimensionsChange()
{
    SetSideMargins();
    _tween.Kill();
    Platform::Loop* loop = Platform::Loop::Current();
    if (loop == nullptr || _parts.scrollRect == nullptr)
        return;
    // Several size changes in one frame leave a single callback, the last.
    if (_resized != 0)
        loop->Cancel(_resized);
    // The layout takes the new margins in this frame; the ruler is placed on them in the next.
    _resized = loop->AddFrameCallback(1, [this] {
        _resized = 0;
        _parts.scrollRect->SetHorizontalNormalizedPosition(NormalizedPosition(_targetSteppedValue));
    });
}

} // namespace Orvane::Media
