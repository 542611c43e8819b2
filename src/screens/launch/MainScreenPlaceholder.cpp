/*
 * Builds the main screen's template: a full-size light background carrying the screen component,
 * with the app's name centred across it.
 */
#include "src/screens/launch/MainScreenPlaceholder.h"

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Orvane {

void MainScreenPlaceholder::RegisterTemplate(Platform::TemplateRegistry& templates)
{
    // Sizes are canvas units (1080 wide).
    templates.Register(std::string(TemplatePath), [](Platform::Node& root) {
        root.SetName(std::string(ScreenType));
        Platform::RectTransform& rect = root.Transform();
        // Anchors at opposite corners with zero offsets make the page fill its parent at whatever
        // size that has.
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({1, 1});
        rect.SetOffsetMin({0, 0});
        rect.SetOffsetMax({0, 0});
        root.AddComponent<Platform::Image>().SetColor(Platform::Color(0.97f, 0.97f, 0.98f, 1.0f));
        root.AddComponent<MainScreenPlaceholder>();

        Platform::Node& title = root.CreateChild("Title");
        Platform::RectTransform& titleRect = title.Transform();
        // Both anchors lie at half height, so the height comes from the size delta, 144 units,
        // while the width follows the parent.
        titleRect.SetAnchorMin({0, 0.5f});
        titleRect.SetAnchorMax({1, 0.5f});
        titleRect.SetSizeDelta({0, 144});
        auto& text = title.AddComponent<Platform::Text>();
        text.SetText("Quillora");
        text.SetFontSize(96);
        text.SetColor(Platform::Color(0.36f, 0.27f, 0.93f, 1.0f));
        text.SetAlignment(Platform::HorizontalTextAlignment::Center, Platform::VerticalTextAlignment::Middle);
        // Keeps the label out of pointer hit tests.
        text.SetRaycastTarget(false);
    });
}

} // namespace Orvane
