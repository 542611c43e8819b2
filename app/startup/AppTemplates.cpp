#include "app/startup/AppPhases.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "src/screens/BaseScreen.h"
#include "src/screens/IMainScreen.h"
#include "src/screens/UniversalPopup.h"
#include "src/screens/network/FailedRequestPopup.h"

namespace Orvane::Startup {

namespace {

// The main screen until discovery brings its own: the app's name on the app's colour.
class MainScreenStandIn final : public BaseScreen, public IMainScreen {
public:
    bool DisableObjectOnSleep() const override { return false; }
    bool CanBeClosedByDeepLink() const override { return false; }
    void OnBackButtonPressed() override { }
};

void Stretch(Platform::Node& node)
{
    Platform::RectTransform& rect = node.Transform();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
}

} // namespace

void RegisterAppTemplates()
{
    Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared();
    UniversalPopup::RegisterTemplate(templates);
    FailedRequestPopup::RegisterTemplate(templates);
    templates.Register("Screens/MainScreen", [](Platform::Node& root) {
        root.SetName("MainScreen");
        Stretch(root);
        root.AddComponent<MainScreenStandIn>();
        root.AddComponent<Platform::Image>().SetColor(Platform::Color(0.96f, 0.95f, 0.92f));
        Platform::Node& title = root.CreateChild("Title");
        Stretch(title);
        auto& text = title.AddComponent<Platform::Text>();
        text.SetText("Quillora");
        text.SetFontSize(96);
        text.SetAlignment(Platform::HorizontalTextAlignment::Center, Platform::VerticalTextAlignment::Middle);
        text.SetColor(Platform::Color(0.11f, 0.12f, 0.2f));
    });
}

} // namespace Orvane::Startup
