/*
 * Advances a recycling list's scroll position frame by frame while a speed option is active.
 * TrySetScrollOption turns a key into a speed modifier and an on/off flag; LateUpdate reads both,
 * but lets a held finger or remaining list velocity win. Inject has to run before Awake and
 * OnEnable, because those subscribe only to collaborators already present. StopAutoScrolling, a
 * title load and the end of the content all switch off through TrySetScrollOption, so the flag,
 * the sleep timeout and the listeners change together.
 */
#include "src/reader/controls/ReadPageAutoScrollController.h"

#include <algorithm>

#include "platform/di/Container.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Node.h"
#include "platform/ui/RecyclingScroller.h"
#include "src/core/time/ITimeManager.h"
#include "src/core/time/SleepTimeoutManager.h"
#include "src/core/util/RectTransformExtensions.h"
#include "src/reader/ReadPageViewModelProviderController.h"
#include "src/reader/ToonResourceWrapper.h"
#include "src/ui/helpers/PointerDownUpHelper.h"

namespace Orvane::Reader {

// The last value of each option multiplies _scrollSpeed: at the default 300, "half" settles at 150
// units per second and "oneAndAHalf" at 450.
ReadPageAutoScrollController::ReadPageAutoScrollController()
    : _scrollOptions{{std::string(DisabledOptionKey), "toggle_off", true, 0.0f},
                     {"half", "0.5", false, 0.5f},
                     {"one", "1", false, 1.0f},
                     {"oneAndAHalf", "1.5", false, 1.5f}},
      _maxSpeedModifierChangeCurve(Platform::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f))
{
}

void ReadPageAutoScrollController::Inject(Platform::Container& container)
{
    // All three may come back null; each use checks its pointer first, so a missing service only
    // drops the feature that needs it.
    Construct(container.TryResolve<SleepTimeoutManager>(), container.TryResolve<ITimeManager>(),
              container.TryResolve<ToonResourceWrapper>());
    // The screen's list model only exists in its scope, after the template was built.
    if (!_viewModelProviderController)
        _viewModelProviderController = container.TryResolve<ReadPageViewModelProviderController>();
}

void ReadPageAutoScrollController::Awake()
{
    _rectTransform = &Transform();
    if (_toonResourceWrapper)
        _toonResourceUpdated = _toonResourceWrapper->OnToonResourceUpdated().Subscribe(
            [this] { TrySetScrollOption(std::string(DisabledOptionKey), true); });
}

void ReadPageAutoScrollController::OnEnable()
{
    if (!_pointerDownUpHelper || !_timeManager)
        return;
    // Only the moment of the press is stored; IsHeld works out the duration later, so no per-frame
    // timer is needed.
    _pointerDown =
        _pointerDownUpHelper->OnPointerDown().Subscribe([this] { _pointerDownStartTimeStamp = _timeManager->Now(); });
    _pointerUp = _pointerDownUpHelper->OnPointerUp().Subscribe([this] { _pointerDownStartTimeStamp.reset(); });
}

void ReadPageAutoScrollController::OnDisable()
{
    _pointerDown.Reset();
    _pointerUp.Reset();
}

void ReadPageAutoScrollController::OnDestroy()
{
    // The callback captures this, so the subscription must not outlive the component.
    _toonResourceUpdated.Reset();
    // Only a running auto-scroll holds the sleep timeout; at the app's teardown the manager may
    // already be gone.
    if (_sleepTimeoutManager && _isAutoScrolling)
        _sleepTimeoutManager->RestoreSleepTimeout(this);
}

void ReadPageAutoScrollController::TrySetScrollOption(const std::string& key, bool notify)
{
    const auto option = std::find_if(_scrollOptions.begin(), _scrollOptions.end(),
                                     [&key](const AutoScrollOption& candidate) { return candidate.key == key; });
    // A key that is not in the list, say "two", ends up as the disabled option instead of being
    // rejected.
    const std::string foundKey = option != _scrollOptions.end() ? option->key : std::string(DisabledOptionKey);
    // The resolved key is compared, not the requested one, so an unknown key while already off
    // changes nothing and raises no event.
    if (foundKey == _currentOptionKey)
        return;
    _maxSpeedModifier = option != _scrollOptions.end() ? option->scrollModifier : 0.0f;
    _isAutoScrolling = foundKey != DisabledOptionKey;
    _currentOptionKey = foundKey;
    // The sleep timeout is taken and given back with this as its holder. The early return above
    // keeps an unchanged option from asking again.
    if (_sleepTimeoutManager) {
        if (_isAutoScrolling)
            _sleepTimeoutManager->DisableSleepTimeout(this);
        else
            _sleepTimeoutManager->RestoreSleepTimeout(this);
    }
    // Raised last, so listeners that read the current key or flag already see the new option.
    if (notify)
        _onAutoScrollModeChanged.Invoke();
}

bool ReadPageAutoScrollController::IsHeld() const
{
    if (!_pointerDownStartTimeStamp || !_timeManager)
        return false;
    // The comparison is strict: with the default 0.2 a press of exactly 0.2 seconds does not yet
    // count as held, and a shorter tap never interrupts the scrolling.
    const double heldSeconds = (_timeManager->Now() - *_pointerDownStartTimeStamp).TotalSeconds();
    return heldSeconds > static_cast<double>(_holdToStopDurationSeconds);
}

void ReadPageAutoScrollController::LateUpdate()
{
    if (!_scroller)
        return;
    const Platform::Vector2 velocity = _scroller->Velocity();
    // Runs before the on/off check, so the ramp is also reset while auto-scroll is off. A velocity
    // of (0.03, 0) squares to 0.0009 and is ignored; (0.04, 0) gives 0.0016 and pauses.
    if (IsHeld() || velocity.x * velocity.x + velocity.y * velocity.y > MinSqrMagnitudeToIgnore) {
        _currentSpeedModifier = 0.0f;
        _autoScrollStartElapsedSeconds = 0.0f;
        return;
    }
    if (!_isAutoScrolling)
        return;
    // A zero or negative duration would make the division meaningless, so it counts as a finished
    // ramp.
    const float ramp = _maxSpeedModifierChangeDurationSeconds > 0.0f
                           ? _autoScrollStartElapsedSeconds / _maxSpeedModifierChangeDurationSeconds
                           : 1.0f;
    _currentSpeedModifier = _maxSpeedModifier * std::clamp(_maxSpeedModifierChangeCurve.Evaluate(ramp), 0.0f, 1.0f);
    // Scaling by frame time keeps the speed independent of the frame rate: 300 with modifier 1.5
    // at full ramp moves 9 units in a 0.02 second frame.
    const auto frameTime = static_cast<float>(Platform::Loop::Current()->DeltaTime());
    if (IsEndInView())
        TrySetScrollOption(std::string(DisabledOptionKey), true);
    else
        _scroller->SetScrollPosition(_scroller->ScrollPosition() + _scrollSpeed * _currentSpeedModifier * frameTime);
    _autoScrollStartElapsedSeconds += frameTime;
}

bool ReadPageAutoScrollController::IsEndInView() const
{
    if (!_toonResourceWrapper || !_viewModelProviderController)
        return false;
    const auto lastEpisode = _toonResourceWrapper->GetMaxLoadedEpisode();
    if (!lastEpisode)
        return false;
    // The row right after the last loaded episode's slices marks the end: if its last slice is row
    // 41, row 42 is looked for. LateUpdate has already made sure that _scroller is set.
    const int rowAfterContent = _viewModelProviderController->GetLastSliceIndex(lastEpisode->id) + 1;
    if (rowAfterContent < _scroller->StartDataIndex() || rowAfterContent > _scroller->EndDataIndex())
        return false;
    // Being in the scroller's index range is not enough; the cell must exist and pass the overlap
    // test against this component's own rectangle, set in Awake.
    const Platform::RecyclingScrollerCellView* cell = _scroller->GetCellViewAtDataIndex(rowAfterContent);
    return cell && RectTransformExtensions::ContainsAnyPoint(cell->Transform(), *_rectTransform);
}

} // namespace Orvane::Reader
