// The app's look of the universal popup and of its element templates, in canvas units
// (1080 wide).
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "src/screens/UniversalPopup.h"
#include "src/screens/UniversalPopupElementsAsset.h"
#include "src/ui/buttons/MultiGraphicsButton.h"
#include "src/ui/helpers/AppIcons.h"
#include "src/ui/helpers/TemplateNodes.h"
#include "src/ui/helpers/BulletedListRow.h"
#include "src/ui/helpers/TextButton.h"

namespace Orvane {

namespace {

const Platform::Color Ink{0.13f, 0.13f, 0.16f, 1.0f};
const Platform::Color Accent{0.36f, 0.27f, 0.93f, 1.0f};

// Both colours are captured by value, so the returned builder stays usable after this call ends.
Platform::TemplateRegistry::Builder TextButtonTemplate(Platform::Color fill, Platform::Color ink)
{
    return [fill, ink](Platform::Node& root) {
        root.SetName("TextButton");
        UI::PreferredSize(root, 0, 132).SetFlexibleWidth(1);
        auto& background = root.AddComponent<Platform::Image>();
        background.SetColor(fill);
        auto& button = root.AddComponent<UI::MultiGraphicsButton>();
        // The three colours all derive from the fill: as it is, darkened to 80 percent per channel
        // with its alpha kept, and at half alpha. A grey of 0.92 becomes 0.736 in the second.
        UI::ColorTransitionSettings colors(
            UI::OvColorBlock(fill, fill * Platform::Color(0.8f, 0.8f, 0.8f, 1.0f), fill.WithAlpha(0.5f)));
        colors.targetGraphics.push_back(background.WeakAs<Platform::Graphic>());
        // push_back copies the settings, so the target graphic has to be in them by now; adding it
        // to the local afterwards would not reach the button.
        button.Looks().colorTransitions.push_back(colors);
        Platform::Node& labelNode = root.CreateChild("Label");
        labelNode.Transform().FillParent();
        auto& localizer = UI::MiddleLabel(labelNode, 48, ink, Platform::HorizontalTextAlignment::Center);
        root.AddComponent<UI::TextButton>().SetParts(&button, &localizer, localizer.TextComponent());
    };
}

// A picture: the icon in white on a disc of the colour.
Platform::TemplateRegistry::Builder ImageTemplate(const char* name, std::string_view icon, Platform::Color color)
{
    // The name and the icon are captured as a pointer and a view, not as copies of their
    // characters, so callers must pass text that outlives the builder, such as a string literal.
    return [name, icon, color](Platform::Node& root) {
        root.SetName(name);
        UI::PreferredSize(root, 168, 168);
        UI::AppIcons::SetPicture(root.AddComponent<Platform::Image>(), icon, Platform::Color::White(), color);
    };
}

} // namespace

const UniversalPopupElementsAsset& UniversalPopupElementsAsset::Default()
{
    // Built once, on the first call, and kept until the program ends, so popups can be given its
    // address. The initialisers go by position: the grey and the accent button have the same type,
    // and swapping them would still compile.
    static const UniversalPopupElementsAsset asset{
        TextButtonTemplate(Platform::Color(0.92f, 0.92f, 0.94f, 1.0f), Ink),
        TextButtonTemplate(Accent, Platform::Color::White()),
        [](Platform::Node& root) {
            root.SetName("BulletedListRow");
            UI::PreferredSize(root, 0, 66);
            auto& localizer = UI::MiddleLabel(root, 42, Ink, Platform::HorizontalTextAlignment::Left);
            root.AddComponent<UI::BulletedListRow>().SetTextLocalizer(&localizer);
        },
        ImageTemplate("WarningImage", UI::AppIcons::Warning, Platform::Color(1.0f, 0.72f, 0.18f, 1.0f)),
        ImageTemplate("LogoImage", UI::AppIcons::Logo, Accent),
    };
    return asset;
}

// Creates the nodes and hands their components to the popup as pointers into its own subtree. The
// order in which the panel's children are created is their order down the column: images, header,
// body, list, buttons.
void UniversalPopup::BuildView(Platform::Node& root, UniversalPopup& popup)
{
    root.Transform().FillParent();
    Platform::Node& background = root.CreateChild("Background");
    background.Transform().FillParent();
    background.AddComponent<Platform::Image>().SetColor(Platform::Color(0, 0, 0, 0.6f));
    // The group sits on the background, a sibling of the panel, so changing its alpha fades the
    // dimming and leaves the panel as it is.
    popup.SetPopupBackground(&background.AddComponent<Platform::CanvasGroup>());

    Platform::Node& panel = root.CreateChild("Panel");
    Platform::RectTransform& rect = panel.Transform();
    rect.SetAnchorMin({0.5f, 0.5f});
    rect.SetAnchorMax({0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    // With both anchors on one point the size delta is the size itself: 900 wide, while the height
    // of 0 gives way to what the size fitter below takes from the column.
    rect.SetSizeDelta({900, 0});
    panel.AddComponent<Platform::Image>().SetColor(Platform::Color::White());
    auto& column = panel.AddComponent<Platform::VerticalLayoutGroup>();
    column.SetPadding({60, 60, 72, 60});
    column.SetSpacing(36);
    column.SetChildAlignment(Platform::TextAnchor::UpperCenter);
    column.SetChildForceExpandWidth(true);
    column.SetChildForceExpandHeight(false);
    panel.AddComponent<Platform::ContentSizeFitter>().SetVerticalFit(
        Platform::ContentSizeFitter::FitMode::PreferredSize);

    Platform::Node& images = panel.CreateChild("Images");
    UI::PreferredSize(images, 0, 168);
    auto& imageRow = images.AddComponent<Platform::HorizontalLayoutGroup>();
    imageRow.SetChildAlignment(Platform::TextAnchor::MiddleCenter);
    imageRow.SetChildForceExpandWidth(false);
    imageRow.SetSpacing(24);

    Platform::Node& header = panel.CreateChild("Header");
    auto& headerText = UI::MiddleLabel(header, 60, Ink, Platform::HorizontalTextAlignment::Center);
    Platform::Node& body = panel.CreateChild("Body");
    auto& bodyText =
        UI::MiddleLabel(body, 45, Platform::Color(0.35f, 0.35f, 0.4f, 1.0f), Platform::HorizontalTextAlignment::Center);

    Platform::Node& list = panel.CreateChild("BulletedList");
    auto& rows = list.AddComponent<Platform::VerticalLayoutGroup>();
    rows.SetChildForceExpandHeight(false);
    rows.SetSpacing(12);

    Platform::Node& buttons = panel.CreateChild("Buttons");
    UI::PreferredSize(buttons, 0, 132);
    auto& buttonRow = buttons.AddComponent<Platform::HorizontalLayoutGroup>();
    buttonRow.SetSpacing(30);

    Platform::Node& close = panel.CreateChild("Close");
    // The close button is a child of the panel only for its position; if the column did not ignore
    // it, it would be laid out as one more row under the buttons.
    UI::PreferredSize(close, 0, 0).SetIgnoreLayout(true);
    Platform::RectTransform& closeRect = close.Transform();
    closeRect.SetAnchorMin({1, 1});
    closeRect.SetAnchorMax({1, 1});
    closeRect.SetPivot({1, 1});
    closeRect.SetSizeDelta({96, 96});
    // Anchors and pivot share the top right corner, so the negative offset moves the button
    // inwards: it covers the span from 114 to 18 units off the right edge.
    closeRect.SetAnchoredPosition({-18, -18});
    UI::AppIcons::SetIcon(close.AddComponent<Platform::Image>(), UI::AppIcons::Close,
                          Platform::Color(0.55f, 0.55f, 0.6f, 1.0f));
    popup.SetCloseButton(&close.AddComponent<Platform::Button>());

    popup.SetSettingsAsset(&UniversalPopupElementsAsset::Default());
    popup.SetContainers(&images, &list, &buttons);
    popup.SetTexts(&headerText, &bodyText);
}

void UniversalPopup::RegisterTemplate(Platform::TemplateRegistry& templates)
{
    // Has to run before a popup is created from this path, as the test fixture does.
    templates.Register(std::string(TemplatePath), [](Platform::Node& root) {
        root.SetName(std::string(ScreenType));
        BuildView(root, root.AddComponent<UniversalPopup>());
    });
}

} // namespace Orvane
