/*
 * Turns a control's state into colours, sprites and alphas and puts them on its graphics.
 * ColorFor, SpriteFor and AlphaFor choose a value, the Fill steps tween it in or set it, and the
 * AtOnce steps set it directly. An image with both a sprite and a colour setting is coloured by
 * FillSpriteTransitions, which finds the colour in a cached list that has to be rebuilt after
 * colour edits. Sprite changes cross-fade through a generated child image whose slot number
 * matches its spriteTransitions entry. The SetForState calls only edit the settings, so a new
 * value shows when a step next runs.
 */
#include "src/ui/buttons/MultigraphicLooks.h"

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/tween/TweenBindings.h"
#include "src/core/logging/Vessik.h"
#include "src/ui/buttons/MultigraphicScrollHelper.h"

#include <string>

namespace Orvane::UI {

// A value outside the three named states comes back as its number, so the error messages that use
// this still say what was passed.
std::string MultigraphicStateName(MultigraphicState state)
{
    switch (state) {
    case MultigraphicState::Normal:
        return "Normal";
    case MultigraphicState::Pressed:
        return "Pressed";
    case MultigraphicState::Disabled:
        return "Disabled";
    }
    return std::to_string(static_cast<int>(state));
}

// Selection states other than Disabled and Pressed all end up as Normal.
SimplifiedState MultigraphicLooks::Simplify(Platform::Selectable::SelectionState state)
{
    using S = Platform::Selectable::SelectionState;
    if (state == S::Disabled)
        return SimplifiedState::Disabled;
    if (state == S::Pressed)
        return SimplifiedState::Pressed;
    return SimplifiedState::Normal;
}

// A toggle that is on keeps its pressed colour while disabled, and also in Normal when
// lastSavedDisabled is set. With isOn true and lastSavedDisabled false, Normal gives idleColor.
// With the default context the result depends on the state alone.
Platform::Color MultigraphicLooks::ColorFor(const OvColorBlock& block, SimplifiedState state, LookContext context)
{
    switch (state) {
    case SimplifiedState::Disabled:
        return context.isOn ? block.pressedColor : block.disabledColor;
    case SimplifiedState::Pressed:
        return block.pressedColor;
    case SimplifiedState::Normal:
        break;
    }
    return context.isOn && context.lastSavedDisabled ? block.pressedColor : block.idleColor;
}

// Follows the same choices as ColorFor. The result is a reference into the block, so it must not
// be kept across a change to that block or to the list that holds it.
const std::shared_ptr<Platform::Sprite>& MultigraphicLooks::SpriteFor(const OvSpriteBlock& block, SimplifiedState state,
                                                                      LookContext context)
{
    switch (state) {
    case SimplifiedState::Disabled:
        if (context.isOn)
            return block.pressedSprite;
        // Only the disabled sprite has a fallback: without one the idle sprite is shown. A missing
        // pressed sprite is returned as null.
        return block.disabledSprite ? block.disabledSprite : block.idleSprite;
    case SimplifiedState::Pressed:
        return block.pressedSprite;
    case SimplifiedState::Normal:
        break;
    }
    return context.isOn && context.lastSavedDisabled ? block.pressedSprite : block.idleSprite;
}

float MultigraphicLooks::AlphaFor(const OvAlphaBlock& block, SimplifiedState state)
{
    switch (state) {
    case SimplifiedState::Pressed:
        return block.pressedAlpha;
    case SimplifiedState::Disabled:
        return block.disabledAlpha;
    case SimplifiedState::Normal:
        break;
    }
    return block.idleAlpha;
}

// The colour is worked out once for each setting and then given to its live graphics. A graphic
// that is no Image fails the cast, has no colour block by that route, and so is handled here.
void MultigraphicLooks::FillColorTransitions(Platform::Sequence* sequence, SimplifiedState state, float duration,
                                             LookContext context)
{
    ColorSettingsByGraphic();
    for (const ColorTransitionSettings& setting : colorTransitions) {
        const Platform::Color color = ColorFor(setting.ovColorBlock, state, context);
        for (const auto& ref : setting.targetGraphics) {
            Platform::Graphic* graphic = ref.Get();
            // Sprite images take their colours through the cross-fade.
            if (graphic == nullptr || ColorBlockOfImage(dynamic_cast<const Platform::Image*>(graphic)) != nullptr)
                continue;
            if (sequence != nullptr)
                sequence->Join(Platform::TweenBindings::ColorTo(*graphic, color, duration));
            else
                graphic->SetColor(color);
        }
    }
}

void MultigraphicLooks::FillSpriteTransitions(Platform::Sequence* sequence, SimplifiedState state, float duration,
                                              LookContext context, bool onlyWhenChanged)
{
    for (std::size_t i = 0; i < spriteTransitions.size(); ++i) {
        const OvSpriteBlock& block = spriteTransitions[i];
        if (!block.IsValid())
            continue;
        Platform::Image& target = *block.targetImage.Get();
        const std::shared_ptr<Platform::Sprite>& sprite = SpriteFor(block, state, context);
        // An image without a colour setting of its own fades to white, so the colour it had before
        // does not carry over.
        const OvColorBlock* colors = ColorBlockOfImage(&target);
        const Platform::Color color = colors != nullptr ? ColorFor(*colors, state, context) : Platform::Color::White();
        // The slot is looked up by i, the position in spriteTransitions, which is why skipped
        // blocks still count.
        Platform::Image& foreground = GetOrNewForegroundImage(i);
        foreground.SetSprite(sprite);
        if (onlyWhenChanged) {
            const Platform::Color& now = target.GetColor();
            // The colours are compared exactly, alpha included. After a change without a sequence
            // the target has alpha 0, so it does not match a visible colour and the next animated
            // change still runs and hands the sprite back.
            const bool sameColor = now.r == color.r && now.g == color.g && now.b == color.b && now.a == color.a;
            if (target.GetSprite() == sprite && sameColor)
                continue;
        }
        if (sequence == nullptr) {
            // The foreground stays on top until a later animated change hands its sprite back.
            foreground.SetColor(color);
            // The foreground now shows the look alone. The target keeps its old sprite but is made
            // transparent, so that the two do not show together.
            target.SetColor(color.WithAlpha(0.0f));
            continue;
        }
        sequence->Join(Platform::TweenBindings::ColorTo(foreground, color, duration));
        // The target heads for the new colour with alpha 0 while the foreground heads for the same
        // colour with its own alpha. Both tweens take the same duration, so one image replaces the
        // other evenly.
        Platform::Tween fadeOut = Platform::TweenBindings::ColorTo(target, color.WithAlpha(0.0f), duration);
        // The images are held weakly because either of them may be destroyed before the tween
        // ends.
        fadeOut.OnComplete(
            [targetRef = target.WeakAs<Platform::Image>(), foregroundRef = foreground.WeakAs<Platform::Image>()] {
                Platform::Image* front = foregroundRef.Get();
                if (Platform::Image* back = targetRef.Get(); back != nullptr && front != nullptr) {
                    // The target takes over what the foreground shows, and the foreground is
                    // hidden afterwards. In the other order the colour copied here would already
                    // have alpha 0 and the target would stay invisible.
                    back->SetSprite(front->GetSprite());
                    back->SetColor(front->GetColor());
                }
                // The foreground is hidden even when the target is gone, so it is not left showing
                // by itself.
                if (front != nullptr)
                    front->SetAlpha(0.0f);
            });
        sequence->Join(fadeOut);
    }
}

// Alpha needs no second layer: each live group goes straight to the value for the state, by a
// tween or by a direct set.
void MultigraphicLooks::FillAlphaTransitions(Platform::Sequence* sequence, SimplifiedState state, float duration)
{
    for (const MultiGraphicsAlphaTransitionSettings& setting : alphaTransitions) {
        const float alpha = AlphaFor(setting.alphaBlock, state);
        for (const auto& ref : setting.canvasGroups) {
            Platform::CanvasGroup* group = ref.Get();
            if (group == nullptr)
                continue;
            if (sequence != nullptr)
                sequence->Join(Platform::TweenBindings::FadeTo(*group, alpha, duration));
            else
                group->SetAlpha(alpha);
        }
    }
}

// Unlike FillColorTransitions, this also colours the sprite images, since no cross-fade is
// involved that would do it for them.
void MultigraphicLooks::ApplyColorsAtOnce(SimplifiedState state, LookContext context)
{
    for (const ColorTransitionSettings& setting : colorTransitions) {
        const Platform::Color color = ColorFor(setting.ovColorBlock, state, context);
        for (const auto& ref : setting.targetGraphics)
            if (Platform::Graphic* graphic = ref.Get())
                graphic->SetColor(color);
    }
}

void MultigraphicLooks::ApplySpritesAtOnce(SimplifiedState state, LookContext context)
{
    for (const OvSpriteBlock& block : spriteTransitions) {
        if (!block.IsValid())
            continue;
        Platform::Image& image = *block.targetImage.Get();
        image.SetSprite(SpriteFor(block, state, context));
        const OvColorBlock* colors = ColorBlockOfImage(&image);
        // Setting the whole colour, alpha included, also brings back a target that a change
        // without a sequence had made transparent, as long as the chosen colour is visible.
        image.SetColor(colors != nullptr ? ColorFor(*colors, state, context) : Platform::Color::White());
    }
}

void MultigraphicLooks::ApplyAlphasAtOnce(SimplifiedState state)
{
    // A null sequence selects the direct branch, so the duration of 0 is not used.
    FillAlphaTransitions(nullptr, state, 0.0f);
}

// Built on the first call and kept. The optional tells "not built yet" from "built and empty", so
// a control without such images does not search again each time. The entries are copies of the
// colour blocks: later edits to colorTransitions stay unseen until the list is reset.
const std::vector<std::pair<const Platform::Image*, OvColorBlock>>& MultigraphicLooks::ColorSettingsByGraphic()
{
    if (!_colorSettingsByGraphic) {
        _colorSettingsByGraphic.emplace();
        for (const OvSpriteBlock& block : spriteTransitions) {
            const Platform::Image* image = block.targetImage.Get();
            if (image == nullptr)
                continue;
            // An image listed in two colour settings gets two entries, in the order of the
            // settings.
            for (const ColorTransitionSettings& setting : colorTransitions)
                if (setting.HasReferenceForGraphic(image))
                    _colorSettingsByGraphic->emplace_back(image, setting.ovColorBlock);
        }
    }
    return *_colorSettingsByGraphic;
}

// The pointer leads into the cached list, so it is good only until SetColorForState resets that
// list. Null means that the image has no colour setting.
const OvColorBlock* MultigraphicLooks::ColorBlockOfImage(const Platform::Image* image)
{
    if (image == nullptr)
        return nullptr;
    // The first entry wins, as a map keeps the first key it is given.
    for (const auto& [key, block] : ColorSettingsByGraphic())
        if (key == image)
            return &block;
    return nullptr;
}

// Edits the first setting that lists the graphic. The result is false, with nothing stored, for a
// null graphic, an empty list, a graphic that no setting lists or an unknown state.
bool MultigraphicLooks::SetColorForState(Platform::Graphic* graphic, Platform::Color color, MultigraphicState state)
{
    if (graphic == nullptr || colorTransitions.empty())
        return false;
    auto found =
        std::find_if(colorTransitions.begin(), colorTransitions.end(),
                     [graphic](const ColorTransitionSettings& s) { return s.HasReferenceForGraphic(graphic); });
    if (found == colorTransitions.end()) {
        LogError("Found no reference for graphic " + graphic->GetNode().Name() +
                 " inside color block in object with name " + _owner.GetNode().Name() +
                 ". Apply custom color transition for state " + MultigraphicStateName(state) + " is skipped");
        return false;
    }
    // The position is kept as an index because push_back may move the vector's storage and leave
    // found dangling. If the shared setting is entry 0 of three, the clone becomes entry 3 and
    // index changes from 0 to 3.
    std::size_t index = static_cast<std::size_t>(found - colorTransitions.begin());
    // A shared setting is split so the other graphics keep their colours.
    if (found->targetGraphics.size() >= 2) {
        ColorTransitionSettings clone = found->CloneWithGraphic(*graphic);
        colorTransitions.push_back(std::move(clone));
        index = colorTransitions.size() - 1;
    }
    // The reference is taken after the possible push_back, for the same reason.
    OvColorBlock& block = colorTransitions[index].ovColorBlock;
    switch (state) {
    case MultigraphicState::Normal:
        block.idleColor = color;
        break;
    case MultigraphicState::Pressed:
        block.pressedColor = color;
        break;
    case MultigraphicState::Disabled:
        block.disabledColor = color;
        break;
    default:
        LogError("Unknown MultigraphicState " + MultigraphicStateName(state) + " for color block in object with name " +
                 _owner.GetNode().Name() + ". Apply custom color transition is skipped");
        return false;
    }
    // The cached list holds copies of the old colours, so it is dropped and built again; otherwise
    // sprite images would go on using the previous colour.
    _colorSettingsByGraphic.reset();
    ColorSettingsByGraphic();
    return true;
}

// A sprite block has a single target image, so nothing needs splitting here. The first block for
// the image is changed and the search ends, which is also why the sprite can be moved out of the
// parameter. A null sprite is refused, so this call cannot clear one. The cached colour list holds
// no sprites and can stay as it is.
bool MultigraphicLooks::SetSpriteForState(Platform::Image* image, std::shared_ptr<Platform::Sprite> sprite,
                                          MultigraphicState state)
{
    if (image == nullptr || !sprite || spriteTransitions.empty())
        return false;
    for (OvSpriteBlock& block : spriteTransitions) {
        if (block.targetImage.Get() != image)
            continue;
        switch (state) {
        case MultigraphicState::Normal:
            block.idleSprite = std::move(sprite);
            break;
        case MultigraphicState::Pressed:
            block.pressedSprite = std::move(sprite);
            break;
        case MultigraphicState::Disabled:
            block.disabledSprite = std::move(sprite);
            break;
        default:
            LogError("Unknown MultigraphicState " + MultigraphicStateName(state) +
                     " for sprite block in object with name " + _owner.GetNode().Name() +
                     ". Apply custom color transition is skipped");
            return false;
        }
        return true;
    }
    LogError("Found no reference for graphic " + image->GetNode().Name() + " inside sprite block in object with name " +
             _owner.GetNode().Name() + ". Apply custom sprite transition for state " + MultigraphicStateName(state) +
             " is skipped");
    return false;
}

// Goes on through the whole list, so each setting that lists the group is changed, not just the
// first. A group that no setting lists gives false without a log entry.
bool MultigraphicLooks::SetAlphaForState(Platform::CanvasGroup* group, float alpha, MultigraphicState state)
{
    if (group == nullptr || alphaTransitions.empty())
        return false;
    bool changed = false;
    // The list grows by splits while it is walked; the new entries hold only this group.
    for (std::size_t i = 0; i < alphaTransitions.size(); ++i) {
        if (!alphaTransitions[i].HasReferenceForCanvasGroup(group))
            continue;
        // With one setting that holds two groups, i = 0 adds a clone as entry 1 and writes the
        // alpha there. At i = 1 the clone is met with a single group, so it is not split again,
        // gets the same alpha once more, and the walk ends.
        std::size_t index = i;
        if (alphaTransitions[i].canvasGroups.size() > 1) {
            MultiGraphicsAlphaTransitionSettings clone = alphaTransitions[i].CloneWithCanvasGroup(*group);
            alphaTransitions.push_back(std::move(clone));
            index = alphaTransitions.size() - 1;
        }
        OvAlphaBlock& block = alphaTransitions[index].alphaBlock;
        switch (state) {
        case MultigraphicState::Normal:
            block.idleAlpha = alpha;
            break;
        case MultigraphicState::Pressed:
            block.pressedAlpha = alpha;
            break;
        case MultigraphicState::Disabled:
            block.disabledAlpha = alpha;
            break;
        default:
            LogError("Unknown MultigraphicState " + MultigraphicStateName(state) +
                     " for alpha block in object with name " + _owner.GetNode().Name() +
                     ". Apply custom alpha transition is skipped");
            // Settings changed earlier in the walk keep their new value, so the result reports
            // them.
            return changed;
        }
        changed = true;
    }
    return changed;
}

void MultigraphicLooks::SetUpContainers()
{
    // The helpers must be in place first: they are moving containers themselves, and the search
    // below picks them up.
    MultigraphicScrollHelper::SetScrollHelpers(_owner.GetNode());
    _movingUIContainers.clear();
    for (IMovingUIContainer* container : _owner.GetNode().GetComponentsInParent<IMovingUIContainer>()) {
        auto* component = dynamic_cast<Platform::Component*>(container);
        // Components that are inactive or disabled at this moment are left out. Enabling one later
        // does not add it until this method runs again.
        if (component == nullptr || component->IsActiveAndEnabled())
            _movingUIContainers.push_back(container);
    }
    _isHelpersInitialized = true;
}

// The first call also adds the scroll helpers to the scene, so it does more than read a list.
const std::vector<IMovingUIContainer*>& MultigraphicLooks::Containers()
{
    if (!_isHelpersInitialized)
        SetUpContainers();
    return _movingUIContainers;
}

void MultigraphicLooks::SubscribeContainers(const std::function<void()>& onMove)
{
    // Clearing first lets this be called again without onMove running twice for one move.
    _containerSubscriptions.clear();
    for (IMovingUIContainer* container : Containers())
        _containerSubscriptions.push_back(container->OnMove().Subscribe(onMove));
}

Platform::Image* MultigraphicLooks::ForegroundImageAt(std::size_t index) const
{
    return index < _secondLayerImages.size() ? _secondLayerImages[index].Get() : nullptr;
}

// The entry at index must have a live target image, because the target is dereferenced without a
// check; FillSpriteTransitions tests IsValid first. A slot whose image has been destroyed is
// filled with a new one.
Platform::Image& MultigraphicLooks::GetOrNewForegroundImage(std::size_t index)
{
    // The slots only grow, so entries added to spriteTransitions later get one while the existing
    // images keep theirs.
    if (_secondLayerImages.size() < spriteTransitions.size())
        _secondLayerImages.resize(spriteTransitions.size());
    if (Platform::Image* existing = ForegroundImageAt(index))
        return *existing;
    Platform::Node& parent = spriteTransitions[index].targetImage.Get()->GetNode();
    Platform::Node& node = parent.CreateChild(std::string(ForegroundImage));
    Platform::RectTransform& rect = node.Transform();
    // Anchors from 0 to 1 with zero offsets make the child cover the target's rect and follow its
    // size.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    auto& image = node.AddComponent<Platform::Image>();
    // It starts transparent, so the first fade begins from nothing.
    image.SetAlpha(0.0f);
    _secondLayerImages[index] = image.WeakAs<Platform::Image>();
    return image;
}

void MultigraphicLooks::LogError(const std::string& message) const
{
    // The channel is a view of text passed in by the owner, so that text has to outlive this
    // object.
    Logging::Vessik::LogError(message, _logChannel);
}

} // namespace Orvane::UI
