#include "src/ui/helpers/TemplateNodes.h"

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"

namespace Orvane::UI {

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

Platform::Node& TopBandNode(Platform::Node& parent, const char* name, float left, float right, float top, float height)
{
    Platform::Node& node = parent.CreateChild(name);
    Platform::RectTransform& rect = node.Transform();
    rect.SetAnchorMin({0, 1});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({0, 1});
    rect.SetOffsetMin({left, -top - height});
    rect.SetOffsetMax({-right, -top});
    return node;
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

} // namespace Orvane::UI
