#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/Selectable.h"
#include "src/ui/buttons/IMovingUIContainer.h"
#include "src/ui/buttons/MultigraphicBlocks.h"

#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace Orvane::UI {

// What the toggle's looks depend on besides the state; the button always uses the defaults.
struct LookContext {
    bool isOn = false;
    bool lastSavedDisabled = false;
};

// The colour, sprite and alpha blocks of a multi-graphic button or toggle and the steps that
// show them, at once or as tweens joined into the owner's one sequence.
class MultigraphicLooks {
public:
    static constexpr std::string_view ForegroundImage = "ForegroundImage";

    MultigraphicLooks(Platform::Component& owner, std::string_view logChannel) : _owner(owner), _logChannel(logChannel)
    {
    }

    static SimplifiedState Simplify(Platform::Selectable::SelectionState state);
    static Platform::Color ColorFor(const OvColorBlock& block, SimplifiedState state, LookContext context = {});
    static const std::shared_ptr<Platform::Sprite>& SpriteFor(const OvSpriteBlock& block, SimplifiedState state,
                                                              LookContext context = {});
    static float AlphaFor(const OvAlphaBlock& block, SimplifiedState state);

    // Each step joins tweens of `duration` into the sequence, or sets the values at once when
    // there is no sequence.
    void FillColorTransitions(Platform::Sequence* sequence, SimplifiedState state, float duration, LookContext context);
    // onlyWhenChanged: no cross-fade for an image that already shows the sprite in the colour.
    void FillSpriteTransitions(Platform::Sequence* sequence, SimplifiedState state, float duration, LookContext context,
                               bool onlyWhenChanged);
    void FillAlphaTransitions(Platform::Sequence* sequence, SimplifiedState state, float duration);

    // The look of the state at once, leaving the foreground images alone.
    void ApplyColorsAtOnce(SimplifiedState state, LookContext context);
    void ApplySpritesAtOnce(SimplifiedState state, LookContext context);
    void ApplyAlphasAtOnce(SimplifiedState state);

    // Sprite images that a colour setting also lists, with that setting's colours.
    const std::vector<std::pair<const Platform::Image*, OvColorBlock>>& ColorSettingsByGraphic();
    const OvColorBlock* ColorBlockOfImage(const Platform::Image* image);

    // The override calls; true when a value changed and the owner should re-apply its look.
    bool SetColorForState(Platform::Graphic* graphic, Platform::Color color, MultigraphicState state);
    bool SetSpriteForState(Platform::Image* image, std::shared_ptr<Platform::Sprite> sprite, MultigraphicState state);
    bool SetAlphaForState(Platform::CanvasGroup* group, float alpha, MultigraphicState state);

    // The moving containers on the owner's node and above it (helpers added to scroll views).
    void SetUpContainers();
    bool IsHelpersInitialized() const { return _isHelpersInitialized; }
    const std::vector<IMovingUIContainer*>& Containers();
    void SubscribeContainers(const std::function<void()>& onMove);
    void UnsubscribeContainers() { _containerSubscriptions.clear(); }

    // Slot i of the generated images, when it holds a live one.
    Platform::Image* ForegroundImageAt(std::size_t index) const;
    Platform::Image& GetOrNewForegroundImage(std::size_t index);
    const std::vector<Platform::WeakRef<Platform::Image>>& SecondLayerImages() const { return _secondLayerImages; }

    float fadeDuration = 0.1f;
    std::vector<ColorTransitionSettings> colorTransitions;
    std::vector<OvSpriteBlock> spriteTransitions;
    std::vector<MultiGraphicsAlphaTransitionSettings> alphaTransitions;

private:
    void LogError(const std::string& message) const;

    Platform::Component& _owner;
    std::string_view _logChannel;
    std::optional<std::vector<std::pair<const Platform::Image*, OvColorBlock>>> _colorSettingsByGraphic;
    std::vector<Platform::WeakRef<Platform::Image>> _secondLayerImages;
    bool _isHelpersInitialized = false;
    std::vector<IMovingUIContainer*> _movingUIContainers;
    std::vector<Platform::Subscription> _containerSubscriptions;
};

} // namespace Orvane::UI
