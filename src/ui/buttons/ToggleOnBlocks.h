/*
 * Holds the colour, sprite and alpha that a toggle shows while on, together with the graphics,
 * image or canvas groups they apply to. Targets are weak references, so these blocks keep none of
 * them alive, and the validity checks ask whether they still exist. The clone methods split one
 * target off a shared block so that its value can change alone.
 */
#pragma once

#include "src/ui/buttons/MultigraphicBlocks.h"

namespace Orvane::UI {

// The looks of a multi-graphic toggle while it is on.
struct OnToggleColorBlock {
    Platform::Color onColor = Platform::Color::White();

    OnToggleColorBlock() = default;
    explicit OnToggleColorBlock(Platform::Color color) : onColor(color) { }
    static OnToggleColorBlock defaultColorBlock() { return OnToggleColorBlock(Platform::Color::White()); }
    friend bool operator==(const OnToggleColorBlock&, const OnToggleColorBlock&) = default;
};

struct OnToggleSettings {
    OnToggleColorBlock onColorBlock;
    std::vector<Platform::WeakRef<Platform::Graphic>> targetGraphics;

    OnToggleSettings() = default;
    explicit OnToggleSettings(OnToggleColorBlock block) : onColorBlock(block) { }
    static OnToggleSettings defaultColorTransitionSettings()
    {
        return OnToggleSettings(OnToggleColorBlock::defaultColorBlock());
    }
    // An empty list is not valid here, and one dead graphic makes the whole setting invalid.
    bool IsTargetGraphicValid() const
    {
        return !targetGraphics.empty() &&
               std::all_of(targetGraphics.begin(), targetGraphics.end(), [](const auto& g) { return g.IsAlive(); });
    }
    bool HasReferenceForGraphic(const Platform::Graphic* graphic) const
    {
        return ListContains(targetGraphics, graphic);
    }
    // Changes this setting as well: the graphic leaves its list and goes into the clone, which has
    // the same colour. Splitting A from a setting for A and B leaves B here. The caller has to
    // store the clone, or A ends up in no setting.
    OnToggleSettings CloneWithGraphic(Platform::Graphic& graphic)
    {
        ListRemove(targetGraphics, &graphic);
        OnToggleSettings clone(onColorBlock);
        clone.targetGraphics.push_back(graphic.WeakAs<Platform::Graphic>());
        return clone;
    }
};

struct OnToggleSpriteBlock {
    std::shared_ptr<Platform::Sprite> onSprite;
    Platform::WeakRef<Platform::Image> targetImage;

    bool IsValid() const { return targetImage.IsAlive() && onSprite; }
};

struct OnToggleAlphaBlock {
    float onAlpha = 1.0f;
    std::vector<Platform::WeakRef<Platform::CanvasGroup>> canvasGroups;

    bool IsValid() const { return !canvasGroups.empty(); }
    // all_of is true for an empty list, so this says nothing about having targets; IsValid covers
    // that.
    bool IsTargetGraphicValid() const
    {
        return std::all_of(canvasGroups.begin(), canvasGroups.end(), [](const auto& g) { return g.IsAlive(); });
    }
    // Moves the group in the same way, with onAlpha copied to the clone.
    OnToggleAlphaBlock CloneWithCanvasGroup(Platform::CanvasGroup& group)
    {
        ListRemove(canvasGroups, &group);
        OnToggleAlphaBlock clone;
        clone.onAlpha = onAlpha;
        clone.canvasGroups.push_back(group.WeakAs<Platform::CanvasGroup>());
        return clone;
    }
};

} // namespace Orvane::UI
