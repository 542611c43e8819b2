/*
 * Turns selection changes and on/off changes into looks. Selection changes pass through
 * DoStateTransition and IsTransitionAllowed to StartSequence, which replaces the one running
 * sequence; on/off changes go to SetIsOnState, which stops that sequence and writes colours,
 * sprites and alphas directly. When a sequence ends, OnSequenceCompleted reads the selection state
 * again and starts another look if it has changed and the rules allow it. The override setters
 * edit the settings and then replay the resting look.
 */
#include "src/ui/buttons/MultiGraphicsToggle.h"

#include "platform/scene/Node.h"
#include "platform/tween/Tweens.h"
#include "src/core/logging/Vessik.h"

namespace Orvane::UI {

void MultiGraphicsToggle::OnEnable()
{
    Toggle::OnEnable();
    _looks.SubscribeContainers([this] { ProcessScrollingState(); });
    // This event carries a change of value to the look; code that sets the value silently has to
    // call SetIsOnState itself.
    _valueChanged = onValueChanged.Subscribe([this](bool isOn) { SetIsOnState(isOn); });
}

void MultiGraphicsToggle::Start()
{
    // Containers are set up first so that the last line can subscribe to them; OnEnable subscribes
    // too but does not set them up. The look for the selection state is applied before
    // SetIsOnState lays the on look over it.
    _looks.SetUpContainers();
    SetCurrentStateInstant(true);
    SetIsOnState(IsOn());
    _looks.SubscribeContainers([this] { ProcessScrollingState(); });
}

void MultiGraphicsToggle::OnDisable()
{
    Toggle::OnDisable();
    KillSequence(true);
    _looks.UnsubscribeContainers();
    _valueChanged.Reset();
}

void MultiGraphicsToggle::OnTransformParentChanged()
{
    Toggle::OnTransformParentChanged();
    // A new parent can put the toggle under different scroll containers.
    _looks.SetUpContainers();
}

void MultiGraphicsToggle::DoStateTransition(SelectionState state, bool instant)
{
    const SimplifiedState simplified = MultigraphicLooks::Simplify(state);
    if (IsTransitionAllowed(simplified))
        StartSequence(simplified, instant, true);
}

bool MultiGraphicsToggle::IsTransitionAllowed(SimplifiedState state) const
{
    // While on, a return to normal is never played.
    if (state == _lastSavedState)
        return false;
    // These two may cut a running sequence short. Normal has to wait its turn: a release during
    // the pressed fade is refused now and picked up when the sequence ends, because the state is
    // read again there.
    if (state == SimplifiedState::Disabled || state == SimplifiedState::Pressed)
        return true;
    return (state != SimplifiedState::Normal || !IsOn()) && !IsTransitionPlaying();
}

void MultiGraphicsToggle::StartSequence(SimplifiedState state, bool instant, bool withCompletion)
{
    // Saved before Context() reads it, and at the start of the look, so that a second request for
    // the same state is refused while the first is still playing.
    _lastSavedState = state;
    const float duration = instant ? 0.0f : _looks.fadeDuration;
    KillSequence(false);
    // Even an instant change goes through a sequence, so it too shows only after the wait.
    Platform::Sequence sequence = Platform::Tweens::NewSequence();
    const LookContext context = Context();
    _looks.FillColorTransitions(&sequence, state, duration, context);
    _looks.FillSpriteTransitions(&sequence, state, duration, context, true);
    _looks.FillAlphaTransitions(&sequence, state, duration);
    // The selection state is read when the sequence ends, not here, so a release in the meantime
    // counts. The overrides pass false and get no follow-up look.
    if (withCompletion)
        sequence.OnComplete([this] { OnSequenceCompleted(CurrentSimplifiedState(), true); });
    _looks.Containers();
    // Prepended once the tweens are in, so it delays them all. During these 0.15 s a drag can
    // still cancel a press before it shows; with a zero fade the look appears at 150 ms.
    sequence.PrependInterval(TransitionInScrollDelay);
    sequence.SetEase(Platform::Ease::Linear).SetLink(GetNode());
    _transitionSequence = sequence;
}

void MultiGraphicsToggle::OnSequenceCompleted(SimplifiedState state, bool completeTweens)
{
    // The kill has to come first, because IsTransitionAllowed refuses Normal as long as a sequence
    // is active.
    KillSequence(completeTweens);
    if (IsTransitionAllowed(state))
        StartSequence(state, false, true);
}

void MultiGraphicsToggle::KillSequence(bool complete)
{
    // The member is emptied before Kill, so if Kill runs the completion callback, the nested
    // KillSequence finds nothing left to kill.
    Platform::Sequence sequence = std::exchange(_transitionSequence, Platform::Sequence());
    if (sequence.IsActive())
        sequence.Kill(complete);
}

// Callback for the scroll containers. It stops a pressed or disabled look that is still waiting or
// fading and asks for Normal; while the toggle is on that is refused, so the sequence simply
// stops.
void MultiGraphicsToggle::ProcessScrollingState()
{
    if (IsTransitionPlaying() && _lastSavedState != SimplifiedState::Normal)
        OnSequenceCompleted(SimplifiedState::Normal, false);
}

void MultiGraphicsToggle::SetCurrentStateInstant(bool save)
{
    const SimplifiedState state = CurrentSimplifiedState();
    const LookContext context = Context();
    _looks.ApplyColorsAtOnce(state, context);
    _looks.ApplySpritesAtOnce(state, context);
    _looks.ApplyAlphasAtOnce(state);
    if (save)
        _lastSavedState = state;
}

// Colours, sprites and alphas each choose separately between on blocks and the pressed look: with
// one green on block and no alpha blocks, the label turns green and the group takes the pressed
// alpha. Switching on leaves _lastSavedState as it was.
void MultiGraphicsToggle::SetIsOnState(bool isOn)
{
    // A sequence left running would write over the look set below.
    KillSequence(false);
    if (!isOn) {
        SetCurrentStateInstant(true);
        return;
    }
    // A cross-fade stopped midway can leave these images partly visible over the on look.
    for (const auto& ref : _looks.SecondLayerImages())
        if (Platform::Image* image = ref.Get())
            image->SetAlpha(0.0f);

    if (!_onColorStateSettings.empty()) {
        for (const OnToggleSettings& setting : _onColorStateSettings)
            for (const auto& ref : setting.targetGraphics) {
                Platform::Graphic* graphic = ref.Get();
                // On-sprite images are coloured with their sprites below.
                if (graphic != nullptr && OnColorOfImage(dynamic_cast<const Platform::Image*>(graphic)) == nullptr)
                    graphic->SetColor(setting.onColorBlock.onColor);
            }
    } else if (!_looks.colorTransitions.empty()) {
        _looks.ApplyColorsAtOnce(SimplifiedState::Pressed, {});
    }

    if (!_onSpriteStateSettings.empty()) {
        for (const OnToggleSpriteBlock& block : _onSpriteStateSettings) {
            if (!block.IsValid())
                continue;
            Platform::Image& image = *block.targetImage.Get();
            image.SetSprite(block.onSprite);
            const OnToggleColorBlock* color = OnColorOfImage(&image);
            // White where no on colour lists the image, so that a pressed or disabled tint does
            // not linger on the on sprite.
            image.SetColor(color != nullptr ? color->onColor : Platform::Color::White());
        }
    } else if (!_looks.spriteTransitions.empty()) {
        _looks.ApplySpritesAtOnce(SimplifiedState::Pressed, {});
    }

    if (!_onAlphaStates.empty()) {
        for (const OnToggleAlphaBlock& block : _onAlphaStates)
            for (const auto& ref : block.canvasGroups)
                if (Platform::CanvasGroup* group = ref.Get())
                    group->SetAlpha(block.onAlpha);
    } else if (!_looks.alphaTransitions.empty()) {
        _looks.ApplyAlphasAtOnce(SimplifiedState::Pressed);
    }
}

// Built on first use for images that have both an on sprite and an on colour. The entries are
// copies, so edits made later through OnColorStateSettings() do not reach them until the cache is
// cleared.
const std::vector<std::pair<const Platform::Image*, OnToggleColorBlock>>&
MultiGraphicsToggle::OnColorSettingsByGraphic()
{
    if (_onColorSettingsByGraphic.empty() && !_onSpriteStateSettings.empty()) {
        for (const OnToggleSpriteBlock& block : _onSpriteStateSettings) {
            const Platform::Image* image = block.targetImage.Get();
            if (image == nullptr)
                continue;
            for (const OnToggleSettings& setting : _onColorStateSettings)
                if (setting.HasReferenceForGraphic(image))
                    _onColorSettingsByGraphic.emplace_back(image, setting.onColorBlock);
        }
    }
    return _onColorSettingsByGraphic;
}

// The result points into the cache and is valid only until that is cleared. If several settings
// list the image, the first one wins.
const OnToggleColorBlock* MultiGraphicsToggle::OnColorOfImage(const Platform::Image* image)
{
    if (image == nullptr)
        return nullptr;
    for (const auto& [key, block] : OnColorSettingsByGraphic())
        if (key == image)
            return &block;
    return nullptr;
}

// Calls StartSequence directly, since IsTransitionAllowed would refuse to replay the state already
// saved. The new colour appears after the wait, without a fade.
void MultiGraphicsToggle::SetColorForState(Platform::Graphic* graphic, Platform::Color color, MultigraphicState state)
{
    if (_looks.SetColorForState(graphic, color, state))
        StartSequence(ResetSelectionState(), true, false);
}

void MultiGraphicsToggle::SetSpriteForState(Platform::Image* image, std::shared_ptr<Platform::Sprite> sprite,
                                            MultigraphicState state)
{
    if (_looks.SetSpriteForState(image, std::move(sprite), state))
        StartSequence(ResetSelectionState(), true, false);
}

void MultiGraphicsToggle::SetAlphaForState(Platform::CanvasGroup* group, float alpha, MultigraphicState state)
{
    if (_looks.SetAlphaForState(group, alpha, state))
        StartSequence(ResetSelectionState(), true, false);
}

void MultiGraphicsToggle::SetIsOnColorState(Platform::Graphic* graphic, Platform::Color color)
{
    if (graphic == nullptr || _onColorStateSettings.empty())
        return;
    auto found = std::find_if(_onColorStateSettings.begin(), _onColorStateSettings.end(),
                              [graphic](const OnToggleSettings& s) { return s.HasReferenceForGraphic(graphic); });
    if (found == _onColorStateSettings.end()) {
        Logging::Vessik::LogError("Found no reference for graphic " + graphic->GetNode().Name() +
                                      " inside color block in object with name " + GetNode().Name() +
                                      ". Apply custom color transition is skipped",
                                  LogChannel);
        return;
    }
    // Kept as an index because push_back may reallocate the vector and invalidate found.
    std::size_t index = static_cast<std::size_t>(found - _onColorStateSettings.begin());
    if (found->targetGraphics.size() > 1) {
        OnToggleSettings clone = found->CloneWithGraphic(*graphic);
        _onColorStateSettings.push_back(std::move(clone));
        index = _onColorStateSettings.size() - 1;
    }
    _onColorStateSettings[index].onColorBlock.onColor = color;
    // The cached colour blocks are copies, so without a rebuild the new colour would not reach
    // images that have an on sprite.
    _onColorSettingsByGraphic.clear();
    OnColorSettingsByGraphic();
    StartSequence(ResetSelectionState(), true, false);
}

void MultiGraphicsToggle::SetIsOnSpriteState(Platform::Image* image, std::shared_ptr<Platform::Sprite> sprite)
{
    if (image == nullptr || !sprite || _onSpriteStateSettings.empty())
        return;
    for (OnToggleSpriteBlock& block : _onSpriteStateSettings) {
        if (block.targetImage.Get() == image) {
            block.onSprite = std::move(sprite);
            StartSequence(ResetSelectionState(), true, false);
            // The sprite has been moved from, so going on to another block of the same image would
            // store an empty pointer.
            return;
        }
    }
    Logging::Vessik::LogError("Found no reference for graphic " + image->GetNode().Name() +
                                  " inside on sprite block in object with name " + GetNode().Name() +
                                  ". Apply custom sprite transition is skipped",
                              LogChannel);
}

void MultiGraphicsToggle::SetIsOnAlphaForState(Platform::CanvasGroup* group, float alpha)
{
    if (group == nullptr || _onAlphaStates.empty())
        return;
    bool changed = false;
    // The size is read on every pass, so a block split off here is visited too. It lists the group
    // alone, so it gets the same alpha again without another split.
    for (std::size_t i = 0; i < _onAlphaStates.size(); ++i) {
        if (!ListContains(_onAlphaStates[i].canvasGroups, group))
            continue;
        std::size_t index = i;
        if (_onAlphaStates[i].canvasGroups.size() > 1) {
            OnToggleAlphaBlock clone = _onAlphaStates[i].CloneWithCanvasGroup(*group);
            _onAlphaStates.push_back(std::move(clone));
            index = _onAlphaStates.size() - 1;
        }
        _onAlphaStates[index].onAlpha = alpha;
        changed = true;
    }
    if (changed)
        StartSequence(ResetSelectionState(), true, false);
}

} // namespace Orvane::UI
