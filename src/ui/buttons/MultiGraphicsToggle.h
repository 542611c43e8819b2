/*
 * Ties together the shared looks for the three selection states, the on blocks for colours,
 * sprites and alphas, and the single sequence that plays a change. _lastSavedState names the look
 * last started and decides whether a new request is a change at all. The settings are handed out
 * as references and should be filled before the toggle starts, because Start applies them.
 */
#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Toggle.h"
#include "src/ui/buttons/MultigraphicLooks.h"
#include "src/ui/buttons/ToggleOnBlocks.h"

#include <string_view>

namespace Orvane::UI {

// The on/off counterpart of the multi-graphic button: while off it changes looks as the button
// does; switched on it shows its on blocks at once (the pressed look where a kind has none)
// and keeps them, never playing a return to normal.
class MultiGraphicsToggle : public Platform::Toggle {
public:
    static constexpr std::string_view LogChannel = "MultiGraphicsToggle";
    static constexpr float TransitionInScrollDelay = 0.15f;

    MultiGraphicsToggle() : _looks(*this, LogChannel) { }

    // Template settings.
    MultigraphicLooks& Looks() { return _looks; }
    void SetFadeDuration(float seconds) { _looks.fadeDuration = seconds; }
    std::vector<OnToggleSettings>& OnColorStateSettings() { return _onColorStateSettings; }
    std::vector<OnToggleSpriteBlock>& OnSpriteStateSettings() { return _onSpriteStateSettings; }
    std::vector<OnToggleAlphaBlock>& OnAlphaStates() { return _onAlphaStates; }

    // Shows the on or off look at once.
    void SetIsOnState(bool isOn);

    // The overrides change a stored setting and then show the resting look; a target that no
    // setting lists leaves the look alone.
    void SetColorForState(Platform::Graphic* graphic, Platform::Color color, MultigraphicState state);
    void SetSpriteForState(Platform::Image* image, std::shared_ptr<Platform::Sprite> sprite, MultigraphicState state);
    void SetAlphaForState(Platform::CanvasGroup* group, float alpha, MultigraphicState state);
    void SetIsOnColorState(Platform::Graphic* graphic, Platform::Color color);
    void SetIsOnSpriteState(Platform::Image* image, std::shared_ptr<Platform::Sprite> sprite);
    void SetIsOnAlphaForState(Platform::CanvasGroup* group, float alpha);

    // Also true during the opening wait, before anything visible has changed.
    bool IsTransitionPlaying() const { return _transitionSequence.IsActive(); }
    SimplifiedState LastSavedState() const { return _lastSavedState; }
    SimplifiedState CurrentSimplifiedState() const { return MultigraphicLooks::Simplify(CurrentSelectionState()); }
    // The resting state: a pointer held down does not count here, unlike in
    // CurrentSimplifiedState().
    SimplifiedState ResetSelectionState() const
    {
        return IsInteractable() ? SimplifiedState::Normal : SimplifiedState::Disabled;
    }
    // Not const, because it fills the cache when that is empty.
    const std::vector<std::pair<const Platform::Image*, OnToggleColorBlock>>& OnColorSettingsByGraphic();

    void ProcessScrollingState();
    void KillSequence(bool complete);

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

protected:
    void DoStateTransition(SelectionState state, bool instant) override;

private:
    bool IsTransitionAllowed(SimplifiedState state) const;
    // instant drops the fade but not the wait; withCompletion lets the end of this sequence start
    // a follow-up look.
    void StartSequence(SimplifiedState state, bool instant, bool withCompletion);
    void OnSequenceCompleted(SimplifiedState state, bool completeTweens);
    void SetCurrentStateInstant(bool save);
    const OnToggleColorBlock* OnColorOfImage(const Platform::Image* image);
    LookContext Context() const { return {IsOn(), _lastSavedState == SimplifiedState::Disabled}; }

    MultigraphicLooks _looks;
    std::vector<OnToggleSettings> _onColorStateSettings;
    std::vector<OnToggleSpriteBlock> _onSpriteStateSettings;
    std::vector<OnToggleAlphaBlock> _onAlphaStates;
    // Empty means not built yet, or that no image has both an on sprite and an on colour.
    std::vector<std::pair<const Platform::Image*, OnToggleColorBlock>> _onColorSettingsByGraphic;
    // Set when a look starts, not when it ends; switching on does not change it.
    SimplifiedState _lastSavedState = SimplifiedState::Normal;
    // At most one sequence is held, and StartSequence kills it before storing the next.
    Platform::Sequence _transitionSequence;
    Platform::Subscription _valueChanged;
};

} // namespace Orvane::UI
