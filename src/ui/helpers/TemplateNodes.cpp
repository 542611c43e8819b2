/*
 * Builds UI nodes in code with free functions that keep no state: some create a child and place
 * its rect, others add components to a node the caller passes in. The larger builders are made
 * from the smaller ones, so a change to TopBandNode also moves progress bars and title bars.
 * Vertical positions grow upward, which is why distances measured down from a top edge are
 * negated. Nothing looks up an earlier child or component, so a repeated call builds again instead
 * of updating.
 */
#include "src/ui/helpers/TemplateNodes.h"

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Slider.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/ui/helpers/AppIcons.h"

namespace Orvane::UI {

// Anchors and pivot all sit at the parent's top-left corner, so the size stays fixed when the
// parent resizes. A `top` of 20 becomes an anchored y of -20.
Platform::Node& TopLeftNode(Platform::Node& parent, const char* name, float left, float top, float width, float height)
{
    Platform::Node& node = parent.CreateChild(name);
    Platform::RectTransform& rect = node.Transform();
    rect.SetAnchorMin({0, 1});
    rect.SetAnchorMax({0, 1});
    rect.SetPivot({0, 1});
    rect.SetAnchoredPosition({left, -top});
    rect.SetSizeDelta({width, height});
    return node;
}

// Both axes stretch with the parent. With insets 10, 20, 30, 40 (left, top, right, bottom) in a
// 400 by 300 parent, the child spans x 10 to 370 and y 40 to 280, which is 360 by 240.
Platform::Node& InsetNode(Platform::Node& parent, const char* name, float left, float top, float right, float bottom)
{
    Platform::Node& node = parent.CreateChild(name);
    node.Transform().FillParent();
    node.Transform().SetOffsetMin({left, bottom});
    node.Transform().SetOffsetMax({-right, -top});
    return node;
}

Platform::Node& TopBandNode(Platform::Node& parent, const char* name, float left, float right, float top, float height)
{
    Platform::Node& node = parent.CreateChild(name);
    Platform::RectTransform& rect = node.Transform();
    rect.SetAnchorMin({0, 1});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({0, 1});
    // Both offsets are measured from the parent's top edge: `top` 10 and `height` 50 give a lower
    // edge at -60 and an upper edge at -10.
    rect.SetOffsetMin({left, -top - height});
    rect.SetOffsetMax({-right, -top});
    return node;
}

Platform::VerticalLayoutGroup& FittedColumn(Platform::Node& content)
{
    auto& column = content.AddComponent<Platform::VerticalLayoutGroup>();
    column.SetChildControlWidth(true);
    column.SetChildControlHeight(true);
    column.SetChildForceExpandWidth(true);
    // Children keep their preferred heights instead of sharing out spare space; the fitter below
    // then sizes the node to their total.
    column.SetChildForceExpandHeight(false);
    content.AddComponent<Platform::ContentSizeFitter>().SetVerticalFit(
        Platform::ContentSizeFitter::FitMode::PreferredSize);
    return column;
}

Platform::Image& ColorFill(Platform::Node& node, Platform::Color color)
{
    auto& image = node.AddComponent<Platform::Image>();
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

Platform::Slider& ProgressBarNode(Platform::Node& parent, const char* name, float left, float right, float top,
                                  float height, Platform::Color track, Platform::Color fill, float maxValue)
{
    Platform::Node& bar = TopBandNode(parent, name, left, right, top, height);
    ColorFill(bar, track);
    // The fill is a child of the track, starting with zero width at the left edge and stretched
    // over the full height. Its width comes from the slider, which drives this rect once it is set
    // as the fill rect.
    Platform::Node& filled = bar.CreateChild("Fill");
    filled.Transform().SetAnchorMin({0, 0});
    filled.Transform().SetAnchorMax({0, 1});
    filled.Transform().SetSizeDelta({0, 0});
    ColorFill(filled, fill);
    auto& slider = bar.AddComponent<Platform::Slider>();
    slider.SetFillRect(&filled.Transform());
    slider.SetMinValue(0);
    slider.SetMaxValue(maxValue);
    // Keeps the player from dragging the value; code sets it through the returned slider.
    slider.SetInteractable(false);
    return slider;
}

Platform::LayoutElement& PreferredSize(Platform::Node& node, float width, float height)
{
    auto& element = node.AddComponent<Platform::LayoutElement>();
    // An axis given as 0 or less is never set on the element, so the two axes can be chosen
    // separately.
    if (width > 0)
        element.SetPreferredWidth(width);
    if (height > 0)
        element.SetPreferredHeight(height);
    return element;
}

Platform::Text& MiddleText(Platform::Node& node, float size, Platform::Color color,
                           Platform::HorizontalTextAlignment align)
{
    auto& text = node.AddComponent<Platform::Text>();
    text.SetFontSize(size);
    text.SetColor(color);
    text.SetAlignment(align, Platform::VerticalTextAlignment::Middle);
    text.SetRaycastTarget(false);
    return text;
}

Localization::TextLocalizer& MiddleLabel(Platform::Node& node, float size, Platform::Color color,
                                         Platform::HorizontalTextAlignment align)
{
    auto& localizer = node.AddComponent<Localization::TextLocalizer>();
    // The localizer writes into a text on the same node, so that node must be able to take both
    // components.
    localizer.SetTextComponent(&MiddleText(node, size, color, align));
    return localizer;
}

Localization::TextLocalizer& KeyLabel(Platform::Node& node, const char* key, float size, Platform::Color color,
                                      Platform::HorizontalTextAlignment align)
{
    Localization::TextLocalizer& localizer = MiddleLabel(node, size, color, align);
    localizer.SetLocalizationKey(key);
    return localizer;
}

// `height` also serves as the side of the back button's square and as the title's inset on both
// sides. On a bar 1080 wide and 120 high the title gets 840 units, centred on the whole bar and
// not on the space right of the arrow.
Platform::Button& BackTitleBar(Platform::Node& screen, float height, const char* titleKey, Platform::Color ink)
{
    Platform::Node& bar = TopBandNode(screen, "TopBar", 0, 0, 0, height);
    bar.AddComponent<Platform::Image>().SetColor(Platform::Color::White());
    Platform::Node& back = TopLeftNode(bar, "BackButton", 0, 0, height, height);
    // Fully transparent, it gives the button a graphic that covers the whole square, so taps
    // beside the icon count too.
    back.AddComponent<Platform::Image>().SetColor(Platform::Color(1, 1, 1, 0));
    auto& button = back.AddComponent<Platform::Button>();
    AppIcons::AddIcon(back, AppIcons::Back, ink, 84, {0.5f, 0.5f}, {0, 0});
    MiddleLabel(TopBandNode(bar, "Title", height, height, 0, height), 56, ink,
                Platform::HorizontalTextAlignment::Center)
        .SetKeyAndAutoLocalize(titleKey);
    return button;
}

BottomDrawerNodes BottomDrawer(Platform::Node& root, Platform::Color shade, float height, Platform::Color fill)
{
    // The shade is created before the panel because later siblings draw on top; swapping them
    // would put the shade over the drawer.
    Platform::Node& shadeNode = root.CreateChild("Shade");
    shadeNode.Transform().FillParent();
    shadeNode.AddComponent<Platform::Image>().SetColor(shade);
    auto& shadeGroup = shadeNode.AddComponent<Platform::CanvasGroup>();
    auto& shadeButton = shadeNode.AddComponent<Platform::Button>();

    Platform::Node& panel = root.CreateChild("Drawer");
    Platform::RectTransform& panelRect = panel.Transform();
    panelRect.SetAnchorMin({0, 0});
    panelRect.SetAnchorMax({1, 0});
    // With the pivot on the bottom edge, the panel's vertical position is the height of its lower
    // edge above the parent's bottom, and a change of height grows it upward.
    panelRect.SetPivot({0.5f, 0});
    panelRect.SetSizeDelta({0, height});
    panel.AddComponent<Platform::Image>().SetColor(fill);
    return {shadeGroup, shadeButton, panel};
}

} // namespace Orvane::UI
