/*
 * Builds a tab button onto an existing node: a background image and the button components on the
 * node itself, with a caption and an underline as children. The children are created first and
 * then handed to the tab button, which recolours the caption and drives the underline. The caller
 * gets a reference to that component.
 */
#include "src/discovery/DiscoveryTemplateNodes.h"

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "src/screens/tabs/TabSelectorButtonWithColorTransition.h"
#include "src/ui/helpers/TemplateNodes.h"

namespace Orvane::Discovery {

TabSelectorButtonWithColorTransition& UnderlinedTabButton(Platform::Node& node, const char* key, float textSize,
                                                          Platform::Color accent, Platform::Color muted)
{
    node.AddComponent<Platform::Image>().SetColor(Platform::Color(1, 1, 1, 0));
    auto& button = node.AddComponent<TabSelectorButtonWithColorTransition>();
    button.SetButton(&node.AddComponent<Platform::Button>());
    Platform::Node& label = UI::InsetNode(node, "Label", 0, 0, 0, 8);
    UI::KeyLabel(label, key, textSize, muted, Platform::HorizontalTextAlignment::Center);
    Platform::Node& underline = node.CreateChild("Underline");
    // Anchored to the bottom edge from 20% to 80% of the width, so the underline follows the
    // node's width while the offsets keep it 6 units high.
    underline.Transform().SetAnchorMin({0.2f, 0});
    underline.Transform().SetAnchorMax({0.8f, 0});
    underline.Transform().SetPivot({0.5f, 0});
    underline.Transform().SetOffsetMin({0, 0});
    underline.Transform().SetOffsetMax({0, 6});
    auto& underlineImage = underline.AddComponent<Platform::Image>();
    button.SetColors(accent, muted);
    // Only the caption is listed for the colour change; the underline is passed separately as an
    // icon.
    button.SetColorChangingElements({label.GetComponent<Platform::Text>()});
    button.SetIcons(&underlineImage, nullptr);
    return button;
}

} // namespace Orvane::Discovery
