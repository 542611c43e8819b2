/*
 * Keeps the settings, collaborators and running state of a list that scrolls by itself. The
 * template setters and Construct supply plain pointers that the component uses but does not
 * delete. The option state (key, flag and top modifier) is written only by TrySetScrollOption, the
 * ramp state only by LateUpdate, and the press time by the pointer callbacks.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "platform/tween/AnimationCurve.h"
#include "src/core/util/DateTime.h"
#include "src/reader/IReadPageAutoScrollController.h"

namespace Platform {
class RecyclingScroller;
class RectTransform;
} // namespace Platform
namespace Orvane {
class ITimeManager;
class SleepTimeoutManager;
} // namespace Orvane
namespace Orvane::UI {
class PointerDownUpHelper;
}

namespace Orvane::Reader {

class ReadPageViewModelProviderController;
class ToonResourceWrapper;

// Lets the reader's list scroll by itself at the chosen speed. A held finger or any motion of the
// list pauses it and the speed ramps up again afterwards; it switches itself off once the row
// after the last loaded episode comes into view, and on every (re)load of the title.
class ReadPageAutoScrollController : public Platform::Component, public IReadPageAutoScrollController {
public:
    // Compared with the squared velocity, which saves a square root; it corresponds to a speed of
    // about 0.032.
    static constexpr float MinSqrMagnitudeToIgnore = 0.001f;

    ReadPageAutoScrollController();

    // Template settings.
    void SetScreenParts(Platform::RecyclingScroller* scroller,
                        const ReadPageViewModelProviderController* viewModelProviderController,
                        UI::PointerDownUpHelper* pointerDownUpHelper)
    {
        // The pointer helper is read in OnEnable, so it must be set before the component is
        // enabled to have any effect. A provider left null here is looked up by Inject.
        _scroller = scroller;
        _viewModelProviderController = viewModelProviderController;
        _pointerDownUpHelper = pointerDownUpHelper;
    }
    void SetScrollSpeed(float unitsPerSecond) { _scrollSpeed = unitsPerSecond; }
    // Does not reapply the current option: its modifier stays in force until a different key is
    // chosen. The list need not contain the disabled key, since a failed lookup also means off.
    void SetScrollOptions(std::vector<AutoScrollOption> options) { _scrollOptions = std::move(options); }
    void SetMaxSpeedModifierChange(float seconds, Platform::AnimationCurve curve)
    {
        // The curve receives elapsed time divided by these seconds, and its result is clamped to
        // 0..1, so an overshooting curve cannot exceed the option's speed.
        _maxSpeedModifierChangeDurationSeconds = seconds;
        _maxSpeedModifierChangeCurve = std::move(curve);
    }
    void SetHoldToStopDurationSeconds(float seconds) { _holdToStopDurationSeconds = seconds; }

    void Inject(Platform::Container& container) override;
    // Without a time manager a held finger is not told from a tap.
    void Construct(SleepTimeoutManager* sleepTimeoutManager, const ITimeManager* timeManager,
                   ToonResourceWrapper* toonResourceWrapper)
    {
        // Must happen before Awake, which subscribes to the title's updates once and only if the
        // wrapper is set.
        _sleepTimeoutManager = sleepTimeoutManager;
        _timeManager = timeManager;
        _toonResourceWrapper = toonResourceWrapper;
    }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

    const std::string& CurrentOptionKey() const override { return _currentOptionKey; }
    const std::vector<AutoScrollOption>& ScrollOptions() const override { return _scrollOptions; }
    Platform::Event<>& OnAutoScrollModeChanged() override { return _onAutoScrollModeChanged; }
    // With notify false the option and the sleep timeout still change; only the event is left out.
    void TrySetScrollOption(const std::string& key, bool notify) override;
    void StopAutoScrolling() override { TrySetScrollOption(std::string(DisabledOptionKey), true); }

    // Stays true while a finger or the list's own motion pauses the scrolling, because a pause
    // resets the ramp and not the option.
    bool IsAutoScrolling() const { return _isAutoScrolling; }
    float CurrentSpeedModifier() const { return _currentSpeedModifier; }

private:
    bool IsHeld() const;
    // Returns false when the wrapper, the provider or a loaded episode is missing, so scrolling
    // goes on in those cases.
    bool IsEndInView() const;

    float _scrollSpeed = 300.0f;
    std::vector<AutoScrollOption> _scrollOptions;
    Platform::RecyclingScroller* _scroller = nullptr;
    const ReadPageViewModelProviderController* _viewModelProviderController = nullptr;
    UI::PointerDownUpHelper* _pointerDownUpHelper = nullptr;
    float _maxSpeedModifierChangeDurationSeconds = 0.3f;
    Platform::AnimationCurve _maxSpeedModifierChangeCurve;
    float _holdToStopDurationSeconds = 0.2f;
    SleepTimeoutManager* _sleepTimeoutManager = nullptr;
    const ITimeManager* _timeManager = nullptr;
    ToonResourceWrapper* _toonResourceWrapper = nullptr;
    Platform::RectTransform* _rectTransform = nullptr;
    // Empty means no press is being tracked.
    std::optional<DateTime> _pointerDownStartTimeStamp;
    // True exactly when _currentOptionKey differs from the disabled key.
    bool _isAutoScrolling = false;
    std::string _currentOptionKey{DisabledOptionKey};
    // The chosen option's full modifier; the current one climbs from 0 towards it along the curve.
    float _maxSpeedModifier = 0.0f;
    float _currentSpeedModifier = 0.0f;
    // Ramp time since the last pause, not the total time scrolled. It grows after the position is
    // moved, so the first frame after a pause evaluates the curve at 0.
    float _autoScrollStartElapsedSeconds = 0.0f;
    Platform::Event<> _onAutoScrollModeChanged;

    // Lives from Awake to OnDestroy, while the two pointer subscriptions last only from OnEnable
    // to OnDisable.
    Platform::Subscription _toonResourceUpdated;
    Platform::Subscription _pointerDown;
    Platform::Subscription _pointerUp;
};

} // namespace Orvane::Reader
