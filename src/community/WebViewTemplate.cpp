/*
 * Builds the node tree of the in-app web view and creates instances of it. Register stores a
 * builder under the web view's template path; Instantiate looks up that same path and passes the
 * container along, so registration has to come first on the same registry. The builder creates the
 * view, its background and its top bar, then connects them.
 */
#include "src/community/WebViewTemplate.h"

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "src/community/WebView.h"
#include "src/community/WebViewPanel.h"
#include "src/ui/helpers/AppIcons.h"

#include <stdexcept>
#include <string>

namespace Orvane {

namespace {

constexpr Platform::Color BarColor{0.99f, 0.99f, 1.0f, 1.0f};
constexpr Platform::Color BackgroundColor{0.95f, 0.95f, 0.97f, 1.0f};
constexpr Platform::Color IconColor{0.22f, 0.2f, 0.3f, 1.0f};
// Zero alpha lets the image fill the button's whole square without being seen.
constexpr Platform::Color PressArea{1.0f, 1.0f, 1.0f, 0.0f};
constexpr float ButtonSize = 144.0f;
constexpr float IconSize = 72.0f;

// A square icon button at `x` units from the bar's left (negative: from its right).
Platform::Button& BarButton(Platform::Node& bar, const char* name, std::string_view icon, float x)
{
    Platform::Node& node = bar.CreateChild(name);
    Platform::RectTransform& rect = node.Transform();
    // The sign of x picks the edge, and zero counts as left. For Close, x is -(24 + 72) = -96, so
    // its centre lies 96 units inside the right edge.
    const float anchor = x < 0 ? 1.0f : 0.0f;
    rect.SetAnchorMin({anchor, 0.5f});
    rect.SetAnchorMax({anchor, 0.5f});
    rect.SetSizeDelta({ButtonSize, ButtonSize});
    rect.SetAnchoredPosition({x, 0});
    node.AddComponent<Platform::Image>().SetColor(PressArea);
    auto& button = node.AddComponent<Platform::Button>();
    UI::AppIcons::AddIcon(node, icon, IconColor, IconSize, {0.5f, 0.5f}, {0, 0});
    return button;
}

} // namespace

void WebViewTemplate::Register(Platform::TemplateRegistry& templates)
{
    // Sizes are canvas units (1080 wide). The page itself is a native view over the app's
    // window below the bar; the template holds only what the app draws.
    templates.Register(std::string(WebView::TemplatePath), [](Platform::Node& root) {
        root.SetName("WebView");
        root.Transform().FillParent();
        auto& view = root.AddComponent<WebView>();

        Platform::Node& background = root.CreateChild("Background");
        background.Transform().FillParent();
        background.AddComponent<Platform::Image>().SetColor(BackgroundColor);

        Platform::Node& bar = root.CreateChild("WebViewPanel");
        Platform::RectTransform& barRect = bar.Transform();
        // Both anchors lie on the parent's top edge and span its width, so a width delta of 0
        // means full width. The pivot at the top makes the bar hang down by its height.
        barRect.SetAnchorMin({0, 1});
        barRect.SetAnchorMax({1, 1});
        barRect.SetPivot({0.5f, 1});
        barRect.SetSizeDelta({0, PanelHeight});
        barRect.SetAnchoredPosition({0, 0});
        bar.AddComponent<Platform::Image>().SetColor(BarColor);
        auto& panel = bar.AddComponent<WebViewPanel>();
        // With centred pivots, Back is centred at 96 and covers 24 to 168; Reload is centred at
        // 240 and covers 168 to 312, so they touch without overlapping.
        Platform::Button& back = BarButton(bar, "Back", UI::AppIcons::Back, 24 + ButtonSize / 2);
        Platform::Button& reload = BarButton(bar, "Reload", UI::AppIcons::Reload, 24 + ButtonSize * 1.5f);
        Platform::Button& close = BarButton(bar, "Close", UI::AppIcons::Close, -(24 + ButtonSize / 2));
        // All three arguments have the same type, so a swapped order would still compile.
        panel.SetButtons(&back, &reload, &close);
        view.SetViews(&panel, &background);
    });
}

WebView& WebViewTemplate::Instantiate(Platform::Node& parent)
{
    auto* view = _templates.Instantiate<WebView>(WebView::TemplatePath, &parent, true, &_container);
    // Throwing here lets the method return a reference, so callers need no null check.
    if (!view)
        throw std::logic_error("Unable to create the web view: its template has no web view");
    return *view;
}

} // namespace Orvane
