/*
 * Builds the node trees of the like and the favourite toggle and registers each builder under its
 * template name. Both share one builder, which takes the icons, caption key and counter type from
 * a small description and the view component as a template argument. The root carries an invisible
 * tap area, the toggle and the view; its children hold the outline icon, the filled icon, the
 * count and the caption. The view is given the toggle and the counter directly, so it need not
 * search for them.
 */
#include "src/series/likes/LikesFavoritesTemplates.h"

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/series/ILikesFavoritesToggle.h"
#include "src/series/likes/LikesFavoritesCounter.h"
#include "src/series/likes/LikesFavoritesToggleBase.h"
#include "src/ui/buttons/MultiGraphicsToggle.h"
#include "src/ui/helpers/AppIcons.h"

#include <string>
#include <string_view>

namespace Orvane::Series {

namespace {

// Mid-tones: the toggles sit on the reader's light and dark pages alike.
const Platform::Color MarkToggleInk{0.6f, 0.6f, 0.64f, 1.0f};
// Darker than the normal ink, for the pressed state.
const Platform::Color MarkTogglePressed{0.45f, 0.45f, 0.5f, 1.0f};
const Platform::Color MarkToggleMuted{0.55f, 0.55f, 0.6f, 1.0f};
// Used for the filled icon only; the outline keeps its grey tones.
const Platform::Color MarkToggleOn{0.93f, 0.27f, 0.38f, 1.0f};

// What differs between the two toggles. It points to its texts without owning them, so they must
// last until the build is done.
struct MarkToggleLook {
    const char* name;
    std::string_view offIcon;
    std::string_view onIcon;
    const char* captionKey;
    LikesFavoritesType type;
};

// Anchors are fractions of the parent and the offsets are zero, so the child fills exactly that
// part. On a root of 300 by 112, {0, 0.4} to {0.45, 1} spans 0 to 135 across and 44.8 to 112 up.
Platform::Node& PlacedInToggle(Platform::Node& parent, const char* name, Platform::Vector2 min, Platform::Vector2 max)
{
    Platform::Node& node = parent.CreateChild(name);
    Platform::RectTransform& rect = node.Transform();
    rect.SetAnchorMin(min);
    rect.SetAnchorMax(max);
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    return node;
}

template <class TToggle>
void BuildMarkToggle(Platform::Node& root, const MarkToggleLook& look)
{
    root.SetName(look.name);
    root.Transform().SetSizeDelta({LikesFavoritesTemplates::Width, LikesFavoritesTemplates::Height});
    // The whole rectangle takes the tap.
    auto& hitArea = root.AddComponent<Platform::Image>();
    // White with zero alpha: nothing is seen, yet the image is there to be hit.
    hitArea.SetColor({1, 1, 1, 0});

    Platform::Node& iconArea = PlacedInToggle(root, "IconArea", {0, 0.4f}, {0.45f, 1});
    Platform::Image& icon = UI::AppIcons::AddIcon(iconArea, look.offIcon, MarkToggleInk, 60, {0.5f, 0.5f}, {0, 0});
    // The filled icon over the outline, shown while on.
    Platform::Node& filledArea = PlacedInToggle(root, "FilledIconArea", {0, 0.4f}, {0.45f, 1});
    Platform::Image& filled = UI::AppIcons::AddIcon(filledArea, look.onIcon, MarkToggleOn, 60, {0.5f, 0.5f}, {0, 0});

    // Starts at 0.47 where the icon ends at 0.45, which leaves a gap of 6 units at a width of 300.
    Platform::Node& count = PlacedInToggle(root, "Count", {0.47f, 0.4f}, {1, 1});
    auto& countText = count.AddComponent<Platform::Text>();
    countText.SetFontSize(36);
    countText.SetColor(MarkToggleInk);
    countText.SetAlignment(Platform::HorizontalTextAlignment::Left, Platform::VerticalTextAlignment::Middle);
    // The text must not catch the tap meant for the area behind it.
    countText.SetRaycastTarget(false);
    auto& counter = count.AddComponent<LikesFavoritesCounter>();
    counter.SetCounterType(look.type);
    counter.SetCounterText(&countText);

    Platform::Node& caption = PlacedInToggle(root, "Caption", {0, 0}, {1, 0.4f});
    auto& captionText = caption.AddComponent<Platform::Text>();
    captionText.SetFontSize(28);
    captionText.SetColor(MarkToggleMuted);
    captionText.SetAlignment(Platform::HorizontalTextAlignment::Center, Platform::VerticalTextAlignment::Middle);
    captionText.SetRaycastTarget(false);
    auto& localizer = caption.AddComponent<Localization::TextLocalizer>();
    localizer.SetTextComponent(&captionText);
    localizer.SetLocalizationKey(look.captionKey);

    auto& toggle = root.AddComponent<UI::MultiGraphicsToggle>();
    toggle.SetTargetGraphic(&hitArea);
    UI::ColorTransitionSettings colors(UI::OvColorBlock(MarkToggleInk, MarkTogglePressed, MarkToggleMuted));
    // The outline icon follows the toggle's colour states. The list holds it weakly, so the entry
    // does not keep the icon alive.
    colors.targetGraphics.push_back(icon.WeakAs<Platform::Graphic>());
    toggle.Looks().colorTransitions.push_back(colors);
    toggle.SetMarkGraphic(&filled);

    // Added last, because it needs the toggle and the counter made above.
    auto& view = root.AddComponent<TToggle>();
    view.SetToggle(&toggle);
    view.SetCounter(&counter);
}

} // namespace

// Stores only the builders; a tree is made when a builder is run on a root. The lambdas capture
// nothing, so they do not depend on this call or the registry.
void LikesFavoritesTemplates::Register(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(ILikesFavoritesToggle::LikesToggleTemplate), [](Platform::Node& root) {
        BuildMarkToggle<LikesToggle>(
            root, {"LikesToggle", UI::AppIcons::Like, UI::AppIcons::LikeOn, "like_btn", LikesFavoritesType::Likes});
    });
    templates.Register(std::string(ILikesFavoritesToggle::FavoritesToggleTemplate), [](Platform::Node& root) {
        BuildMarkToggle<FavoritesToggle>(root, {"FavoritesToggle", UI::AppIcons::Favorite, UI::AppIcons::FavoriteOn,
                                                "favorite_btn", LikesFavoritesType::Favorites});
    });
}

} // namespace Orvane::Series
