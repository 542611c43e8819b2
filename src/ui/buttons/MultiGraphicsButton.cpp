/*
 * Fades a button's graphics from one look to the next, with at most one sequence kept at a time. A
 * state change passes the check in IsTransitionAllowed, StartSequence builds the fade, and its
 * completion compares the button's current state with the last one started, to catch up on what
 * changed meanwhile. Movement of a surrounding container cuts a running look short and heads back
 * to normal.
 */
#include "src/ui/buttons/MultiGraphicsButton.h"

#include "platform/scene/Node.h"
#include "platform/tween/Tweens.h"

namespace Orvane::UI {

void MultiGraphicsButton::OnEnable()
{
    Button::OnEnable();
    _looks.SubscribeContainers([this] { ProcessScrollingState(); });
}

void MultiGraphicsButton::Start()
{
    _looks.SetUpContainers();
    SetInitialState();
    _looks.SubscribeContainers([this] { ProcessScrollingState(); });
}

void MultiGraphicsButton::OnDisable()
{
    Button::OnDisable();
    // A running cross-fade still hands its sprite over.
    KillSequence(true);
    _looks.UnsubscribeContainers();
}

void MultiGraphicsButton::OnTransformParentChanged()
{
    Button::OnTransformParentChanged();
    _looks.SetUpContainers();
}

void MultiGraphicsButton::DoStateTransition(SelectionState state, bool instant)
{
    const SimplifiedState simplified = MultigraphicLooks::Simplify(state);
    if (!IsTransitionAllowed(simplified))
        return;
    StartSequence(simplified, instant, true);
}

bool MultiGraphicsButton::IsTransitionAllowed(SimplifiedState state) const
{
    // A return to normal waits for the running look to finish; the completion picks it up.
    return state != _lastSavedState &&
           (state == SimplifiedState::Pressed || state == SimplifiedState::Disabled || !IsTransitionPlaying());
}

// Catches up after a fade: in a quick tap the release is refused while the pressed look runs, and
// is started from here once that has finished.
void MultiGraphicsButton::PlaySequenceIfValid(SimplifiedState state)
{
    if (IsTransitionAllowed(state))
        StartSequence(state, false, true);
}

void MultiGraphicsButton::StartSequence(SimplifiedState state, bool instant, bool withCompletion)
{
    if (IsDestroyed() || !IsActiveAndEnabled() || !GetNode().ActiveInHierarchy())
        return;
    // Saved before the completion can run: with no duration it is called directly below, and a
    // state equal to this one is then not started again, which ends the recursion.
    _lastSavedState = state;
    KillSequence(false);
    const float duration = instant ? 0.0f : _looks.fadeDuration;
    Platform::Sequence sequence;
    if (duration > 0.0f)
        sequence = Platform::Tweens::NewSequence();
    Platform::Sequence* target = sequence.IsValid() ? &sequence : nullptr;
    _looks.FillColorTransitions(target, state, duration, {});
    _looks.FillSpriteTransitions(target, state, duration, {}, false);
    _looks.FillAlphaTransitions(target, state, duration);
    if (target == nullptr) {
        if (withCompletion)
            OnSequenceCompleted(CurrentSimplifiedState(), true);
        return;
    }
    if (withCompletion)
        sequence.OnComplete([this] { OnSequenceCompleted(CurrentSimplifiedState(), true); });
    _looks.Containers();
    // Added after the fades so that it delays them all: a fade of 0.2 s ends 0.3 s after the
    // start, and a scroll within the first 0.1 s cancels the look before it shows.
    sequence.PrependInterval(TransitionInScrollDelay);
    sequence.SetEase(Platform::Ease::Linear).SetLink(GetNode());
    _transitionSequence = sequence;
}

void MultiGraphicsButton::OnSequenceCompleted(SimplifiedState state, bool completeTweens)
{
    if (IsDestroyed() || !IsActiveAndEnabled())
        return;
    KillSequence(completeTweens);
    PlaySequenceIfValid(state);
}

void MultiGraphicsButton::KillSequence(bool complete)
{
    // The member is emptied before Kill, so a callback run by Kill finds no transition playing,
    // and a sequence it starts is not overwritten.
    Platform::Sequence sequence = std::exchange(_transitionSequence, Platform::Sequence());
    if (sequence.IsActive())
        sequence.Kill(complete);
}

void MultiGraphicsButton::ProcessScrollingState()
{
    // The look is killed without being completed, so a press does not jump to its end before the
    // return to normal.
    if (IsTransitionPlaying() && _lastSavedState != SimplifiedState::Normal)
        OnSequenceCompleted(SimplifiedState::Normal, false);
}

void MultiGraphicsButton::SetInitialState(SimplifiedState state)
{
    // A look started before the first frame would otherwise finish over this one.
    KillSequence(false);
    _looks.ApplyColorsAtOnce(state, {});
    _looks.ApplySpritesAtOnce(state, {});
    _looks.ApplyAlphasAtOnce(state);
    // Recorded as if it had been played, so a later request for the same state starts nothing.
    _lastSavedState = state;
}

void MultiGraphicsButton::SetColorForState(Platform::Graphic* graphic, Platform::Color color, MultigraphicState state)
{
    // A changed setting is shown at once in the resting look, normal or disabled, even during a
    // press; without a completion, the pressed look is not picked up again from here.
    if (_looks.SetColorForState(graphic, color, state))
        StartSequence(ResetSelectionState(), true, false);
}

void MultiGraphicsButton::SetSpriteForState(Platform::Image* image, std::shared_ptr<Platform::Sprite> sprite,
                                            MultigraphicState state)
{
    if (_looks.SetSpriteForState(image, std::move(sprite), state))
        StartSequence(ResetSelectionState(), true, false);
}

void MultiGraphicsButton::SetAlphaForState(Platform::CanvasGroup* group, float alpha, MultigraphicState state)
{
    if (_looks.SetAlphaForState(group, alpha, state))
        StartSequence(ResetSelectionState(), true, false);
}

} // namespace Orvane::UI
