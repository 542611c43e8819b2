/*
 * Holds the data the multi-graphic controls work from: colours, alphas and sprites for the idle,
 * pressed and disabled looks, with weak references to the targets that take them. A target may be
 * destroyed while a setting still lists it, which is what the validity checks look for. When one
 * target of a shared setting needs its own value, the Clone methods move it out and the caller
 * stores the setting they return.
 */
#pragma once

#include "platform/render/Color.h"
#include "platform/render/Sprite.h"
#include "platform/runtime/WeakRef.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Orvane::UI {

// The look named by the run-time override calls.
enum class MultigraphicState { Normal = 0, Pressed = 1, Disabled = 2 };

std::string MultigraphicStateName(MultigraphicState state);

// The three looks the buttons keep of the engine's five selection states.
enum class SimplifiedState { Normal, Pressed, Disabled };

// Compares by address. The item must not be null, since a reference that yields null would then
// count as a match.
template <class T>
bool ListContains(const std::vector<Platform::WeakRef<T>>& list, const T* item)
{
    return std::any_of(list.begin(), list.end(), [item](const auto& ref) { return ref.Get() == item; });
}

// Removes every matching entry, so a target listed twice is gone after one call.
template <class T>
void ListRemove(std::vector<Platform::WeakRef<T>>& list, const T* item)
{
    std::erase_if(list, [item](const auto& ref) { return ref.Get() == item; });
}

struct OvColorBlock {
    Platform::Color idleColor = Platform::Color::White();
    Platform::Color pressedColor = Platform::Color::White();
    Platform::Color disabledColor = Platform::Color::White();

    OvColorBlock() = default;
    explicit OvColorBlock(Platform::Color color) : idleColor(color), pressedColor(color), disabledColor(color) { }
    OvColorBlock(Platform::Color idle, Platform::Color pressed, Platform::Color disabled)
        : idleColor(idle), pressedColor(pressed), disabledColor(disabled)
    {
    }
    static OvColorBlock defaultColorBlock() { return OvColorBlock(Platform::Color::White()); }
    // Colours compare as the engine compares them.
    friend bool operator==(const OvColorBlock&, const OvColorBlock&) = default;
};

// Unless set otherwise, pressed and disabled both dim to half, so alpha alone does not tell these
// two looks apart.
struct OvAlphaBlock {
    float idleAlpha = 1.0f;
    float pressedAlpha = 0.5f;
    float disabledAlpha = 0.5f;

    static OvAlphaBlock defaultAlphaBlock() { return {1.0f, 0.5f, 0.5f}; }
    friend bool operator==(const OvAlphaBlock&, const OvAlphaBlock&) = default;
};

struct OvSpriteBlock {
    Platform::WeakRef<Platform::Image> targetImage;
    std::shared_ptr<Platform::Sprite> idleSprite;
    std::shared_ptr<Platform::Sprite> pressedSprite;
    // Optional: the idle sprite stands in for it.
    std::shared_ptr<Platform::Sprite> disabledSprite;

    // The disabled sprite is not checked, because a block without one is still usable.
    bool IsValid() const { return targetImage.IsAlive() && idleSprite && pressedSprite; }
};

struct ColorTransitionSettings {
    OvColorBlock ovColorBlock;
    std::vector<Platform::WeakRef<Platform::Graphic>> targetGraphics;

    ColorTransitionSettings() = default;
    explicit ColorTransitionSettings(OvColorBlock block) : ovColorBlock(block) { }
    static ColorTransitionSettings defaultColorTransitionSettings()
    {
        return ColorTransitionSettings(OvColorBlock::defaultColorBlock());
    }

    // One dead graphic makes the whole setting invalid, and so does an empty list.
    bool IsTargetGraphicValid() const
    {
        return !targetGraphics.empty() &&
               std::all_of(targetGraphics.begin(), targetGraphics.end(), [](const auto& g) { return g.IsAlive(); });
    }
    bool HasReferenceForGraphic(const Platform::Graphic* graphic) const
    {
        return ListContains(targetGraphics, graphic);
    }
    // Moves the graphic out of this setting into a new one of the same colours.
    ColorTransitionSettings CloneWithGraphic(Platform::Graphic& graphic)
    {
        // Changes this setting as well as making the new one. Called on a setting with a single
        // graphic, it would leave this one empty, so callers split only when there is more than
        // one.
        ListRemove(targetGraphics, &graphic);
        ColorTransitionSettings clone(ovColorBlock);
        clone.targetGraphics.push_back(graphic.WeakAs<Platform::Graphic>());
        return clone;
    }
};

struct MultiGraphicsAlphaTransitionSettings {
    OvAlphaBlock alphaBlock;
    std::vector<Platform::WeakRef<Platform::CanvasGroup>> canvasGroups;

    void SetDefault() { alphaBlock = OvAlphaBlock::defaultAlphaBlock(); }
    bool IsValid() const { return !canvasGroups.empty(); }
    // An empty list passes here, as all_of is true for no elements; IsValid() covers that case.
    bool IsTargetGraphicValid() const
    {
        return std::all_of(canvasGroups.begin(), canvasGroups.end(), [](const auto& g) { return g.IsAlive(); });
    }
    bool HasReferenceForCanvasGroup(const Platform::CanvasGroup* group) const
    {
        return ListContains(canvasGroups, group);
    }
    // Moves the group out of this setting, so that it is listed once and takes one alpha. The
    // clone starts with the same three alphas, and the caller then changes the one it needs.
    MultiGraphicsAlphaTransitionSettings CloneWithCanvasGroup(Platform::CanvasGroup& group)
    {
        ListRemove(canvasGroups, &group);
        MultiGraphicsAlphaTransitionSettings clone;
        clone.alphaBlock = alphaBlock;
        clone.canvasGroups.push_back(group.WeakAs<Platform::CanvasGroup>());
        return clone;
    }
};

} // namespace Orvane::UI
