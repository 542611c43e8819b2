#pragma once

#include "platform/tween/Sequence.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "src/ui/buttons/MultigraphicLooks.h"

#include <string_view>

namespace Orvane::UI {

// The app's push button: each change of look tweens the colours, sprites and alphas of many
// graphics in one sequence, after a short wait so a press that starts a scroll never shows.
class MultiGraphicsButton : public Platform::Button {
public:
    static constexpr std::string_view LogChannel = "MultiGraphicsButton";
    static constexpr float TransitionInScrollDelay = 0.1f;

    MultiGraphicsButton() : _looks(*this, LogChannel) { }

    // Template settings.
    MultigraphicLooks& Looks() { return _looks; }
    void SetFadeDuration(float seconds) { _looks.fadeDuration = seconds; }

    void SetColorForState(Platform::Graphic* graphic, Platform::Color color, MultigraphicState state);
    void SetSpriteForState(Platform::Image* image, std::shared_ptr<Platform::Sprite> sprite, MultigraphicState state);
    void SetAlphaForState(Platform::CanvasGroup* group, float alpha, MultigraphicState state);

    bool IsTransitionPlaying() const { return _transitionSequence.IsActive(); }
    SimplifiedState LastSavedState() const { return _lastSavedState; }
    SimplifiedState CurrentSimplifiedState() const { return MultigraphicLooks::Simplify(CurrentSelectionState()); }
    SimplifiedState ResetSelectionState() const
    {
        return IsInteractable() ? SimplifiedState::Normal : SimplifiedState::Disabled;
    }

    // The handler of every moving container's OnMove: a press look on its way is cancelled.
    void ProcessScrollingState();

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

protected:
    void DoStateTransition(SelectionState state, bool instant) override;

    void SetInitialState() { SetInitialState(CurrentSimplifiedState()); }
    void SetInitialState(SimplifiedState state);
    void KillSequence(bool complete);

private:
    void PlaySequenceIfValid(SimplifiedState state);
    bool IsTransitionAllowed(SimplifiedState state) const;
    void StartSequence(SimplifiedState state, bool instant, bool withCompletion);
    void OnSequenceCompleted(SimplifiedState state, bool completeTweens);

    MultigraphicLooks _looks;
    SimplifiedState _lastSavedState = SimplifiedState::Normal;
    Platform::Sequence _transitionSequence;
};

} // namespace Orvane::UI
