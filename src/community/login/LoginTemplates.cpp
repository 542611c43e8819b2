/*
 * Builds the node trees for the sign-in popup, the profile button and the "signed in with" label
 * in code, and registers each builder under its template path. A builder receives an empty root,
 * names it, adds children and visual components, and then passes pointers to those parts to the
 * screen component through its setters. The small helpers at the top keep text, row heights and
 * provider rows uniform. Behaviour such as hiding providers or loading the avatar belongs to the
 * components, so a change here affects layout and wiring.
 */
#include "src/community/login/LoginTemplates.h"

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "src/community/login/LoggedInLabel.h"
#include "src/community/login/LoginIcons.h"
#include "src/community/login/LoginMethodsPopup.h"
#include "src/community/login/ProfileMenuButton.h"
#include "src/community/login/SignInButtons.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/ui/LoadableImage.h"
#include "src/ui/helpers/AppIcons.h"
#include "src/ui/helpers/TemplateNodes.h"

#include <string>

namespace Orvane::Login {

namespace {

// Canvas units (1080 wide).
const Platform::Color LoginInk{0.13f, 0.13f, 0.16f, 1.0f};
const Platform::Color LoginMuted{0.42f, 0.42f, 0.48f, 1.0f};
const Platform::Color ProviderFill{0.95f, 0.95f, 0.97f, 1.0f};
const Platform::Color AvatarFill{0.86f, 0.86f, 0.9f, 1.0f};
// Used for the popup panel and for the signed-in label. On the 1080 wide canvas it leaves (1080 -
// 900) / 2 = 90 units on each side of the centred panel.
constexpr float PanelWidth = 900;
// The icon's offset in ProviderButton is worked out from this height, so change the two together.
constexpr float ProviderHeight = 150;

// Ties a text to a localization key, so builders pass keys and not finished strings. The localizer
// sits on the given node and writes to the given text component.
void LoginLocalized(Platform::Node& node, Platform::Text& text, const char* key)
{
    auto& localizer = node.AddComponent<Localization::TextLocalizer>();
    localizer.SetTextComponent(&text);
    localizer.SetLocalizationKey(key);
    localizer.SetAutoLocalize(true);
}

// Gives a node a preferred height, which the parent's vertical layout reads because the builders
// switch off forced height expansion.
Platform::LayoutElement& LoginSized(Platform::Node& node, float height)
{
    auto& element = node.AddComponent<Platform::LayoutElement>();
    element.SetPreferredHeight(height);
    return element;
}

// One provider's row: its icon, then "Continue with ...".
Platform::Button& ProviderButton(Platform::Node& parent, const char* name, std::string_view icon, const char* key)
{
    Platform::Node& row = parent.CreateChild(name);
    LoginSized(row, ProviderHeight);
    row.AddComponent<Platform::Image>().SetColor(ProviderFill);
    auto& button = row.AddComponent<Platform::Button>();
    // The 96 unit icon is centred in the 150 unit row: 27 + 96 + 27 = 150.
    Platform::Node& iconNode = UI::TopLeftNode(row, "Icon", 36, 27, 96, 96);
    auto& iconImage = iconNode.AddComponent<Platform::Image>();
    iconImage.SetSprite(LoginIcons::Sprite(icon));
    // The icon lies over the row's own image, so it must not catch taps meant for the button.
    iconImage.SetRaycastTarget(false);
    Platform::Node& label = row.CreateChild("Label");
    label.Transform().FillParent();
    // The text starts after the icon and an equal gap on both sides of it: 36 + 96 + 36 = 168.
    label.Transform().SetOffsetMin({168, 0});
    label.Transform().SetOffsetMax({-36, 0});
    LoginLocalized(label, UI::MiddleText(label, 48, LoginInk), key);
    return button;
}

void BuildLoginMethodsPopup(Platform::Node& root)
{
    root.SetName(std::string(LoginMethodsPopup::ScreenType));
    root.Transform().FillParent();
    auto& popup = root.AddComponent<LoginMethodsPopup>();
    Platform::Node& background = root.CreateChild("Background");
    background.Transform().FillParent();
    // A black layer at 60% opacity that dims the screen behind the panel. Its canvas group is
    // handed to the popup, so the popup can treat the layer apart from the panel.
    background.AddComponent<Platform::Image>().SetColor(Platform::Color(0, 0, 0, 0.6f));
    popup.SetPopupBackground(&background.AddComponent<Platform::CanvasGroup>());

    Platform::Node& panel = root.CreateChild("Panel");
    Platform::RectTransform& rect = panel.Transform();
    rect.SetAnchorMin({0.5f, 0.5f});
    rect.SetAnchorMax({0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    // The height starts at 0 because the size fitter below sets it from the column's content. The
    // width stays fixed, as no horizontal fit is set.
    rect.SetSizeDelta({PanelWidth, 0});
    panel.AddComponent<Platform::Image>().SetColor(Platform::Color::White());
    auto& column = panel.AddComponent<Platform::VerticalLayoutGroup>();
    column.SetPadding({60, 60, 84, 60});
    column.SetSpacing(30);
    column.SetChildForceExpandWidth(true);
    // Without this the column would stretch its children to fill spare height and the preferred
    // heights would not hold.
    column.SetChildForceExpandHeight(false);
    panel.AddComponent<Platform::ContentSizeFitter>().SetVerticalFit(
        Platform::ContentSizeFitter::FitMode::PreferredSize);

    Platform::Node& header = panel.CreateChild("Header");
    LoginSized(header, 90);
    // The key is handed over as a plain character pointer, so TitleKey has to stay a
    // null-terminated literal.
    LoginLocalized(header, UI::MiddleText(header, 60, LoginInk, Platform::HorizontalTextAlignment::Center),
                   LoginMethodsPopup::TitleKey.data());

    Platform::Node& buttons = panel.CreateChild("SignInButtons");
    auto& list = buttons.AddComponent<Platform::VerticalLayoutGroup>();
    // With three rows showing, the list is 3 * 150 + 2 * 24 = 498 units high.
    list.SetSpacing(24);
    list.SetChildForceExpandWidth(true);
    list.SetChildForceExpandHeight(false);
    buttons.AddComponent<Platform::ContentSizeFitter>().SetVerticalFit(
        Platform::ContentSizeFitter::FitMode::PreferredSize);
    // In the stored order; the component puts Google first.
    Platform::Button& facebook = ProviderButton(buttons, "Facebook", LoginIcons::Facebook, "sign_in_facebook_btn");
    Platform::Button& apple = ProviderButton(buttons, "Apple", LoginIcons::Apple, "sign_in_apple_btn");
    Platform::Button& google = ProviderButton(buttons, "Google", LoginIcons::Google, "sign_in_google_btn");
    // Added after the rows exist, since it needs pointers to their buttons. When it wakes it moves
    // Google to the front, so the shown order becomes Google, Facebook, Apple.
    auto& signIn = buttons.AddComponent<SignInButtons>();
    // The arguments go Google, Apple, Facebook, which differs from the order of creation above.
    // All three have the same type, so the compiler would not notice a swap.
    signIn.SetButtons(&google, &apple, &facebook);
    popup.SetSignInButtons(&signIn);

    Platform::Node& close = panel.CreateChild("Close");
    // The close button is a child of the panel but not a row of its column. Ignoring the layout
    // lets the anchors below place it.
    close.AddComponent<Platform::LayoutElement>().SetIgnoreLayout(true);
    Platform::RectTransform& closeRect = close.Transform();
    // Anchors and pivot share the top right corner, so the offset of -18, -18 insets the 96 unit
    // button by 18 units from both edges.
    closeRect.SetAnchorMin({1, 1});
    closeRect.SetAnchorMax({1, 1});
    closeRect.SetPivot({1, 1});
    closeRect.SetSizeDelta({96, 96});
    closeRect.SetAnchoredPosition({-18, -18});
    UI::AppIcons::SetIcon(close.AddComponent<Platform::Image>(), UI::AppIcons::Close, LoginMuted);
    popup.SetCloseButton(&close.AddComponent<Platform::Button>());
}

void BuildProfileMenuButton(Platform::Node& root)
{
    root.SetName("ProfileMenuButton");
    root.Transform().SetSizeDelta({LoginTemplates::ProfileButtonSide, LoginTemplates::ProfileButtonSide});
    // Fully transparent, yet still a raycast target. The pictures below switch theirs off, so a
    // tap anywhere on the square reaches this node's button.
    root.AddComponent<Platform::Image>().SetColor(Platform::Color(1, 1, 1, 0)); // takes the taps
    auto& button = root.AddComponent<Platform::Button>();

    Platform::Node& icon = root.CreateChild("Icon");
    icon.Transform().FillParent();
    UI::AppIcons::SetIcon(icon.AddComponent<Platform::Image>(), UI::AppIcons::Profile, LoginInk)
        .SetRaycastTarget(false);

    // Holds both avatar states. The component turns this container on when signed in and the plain
    // icon off, then picks between the placeholder and the loaded picture inside it.
    Platform::Node& avatar = root.CreateChild("AvatarContainer");
    avatar.Transform().FillParent();
    Platform::Node& noAvatar = avatar.CreateChild("NoAvatar");
    noAvatar.Transform().FillParent();
    UI::AppIcons::SetPicture(noAvatar.AddComponent<Platform::Image>(), UI::AppIcons::Person, Platform::Color::White(),
                             AvatarFill)
        .SetRaycastTarget(false);
    Platform::Node& picture = avatar.CreateChild("Avatar");
    picture.Transform().FillParent();
    auto& image = picture.AddComponent<Platform::Image>();
    // Starts transparent so that no blank white square covers the button while the picture loads.
    // The loadable below is set to change the alpha after the load.
    image.SetColor(Platform::Color(1, 1, 1, 0));
    image.SetRaycastTarget(false);
    auto& loadable = picture.AddComponent<UI::LoadableImage>();
    loadable.SetImage(&image);
    loadable.SetChangeAlphaAfterLoad(true);
    loadable.SetFade(1.0f, 0.2f);
    // Keeps the picture at the size of the button instead of the size of the downloaded image.
    loadable.SetIsSetNativeSize(false);

    // Two of the nodes, the container and the icon, are swapped by login state, and the avatar and
    // placeholder by whether the profile has a picture. The order of the arguments matters, as
    // three of them are plain nodes.
    root.AddComponent<ProfileMenuButton>().SetViews(&avatar, &loadable, &noAvatar, &button, &icon);
}

void BuildLoggedInLabel(Platform::Node& root)
{
    root.SetName("LoggedInLabel");
    root.Transform().SetSizeDelta({PanelWidth, 72});
    Platform::Node& label = root.CreateChild("Label");
    label.Transform().FillParent();
    Platform::Text& text = UI::MiddleText(label, 42, LoginInk, Platform::HorizontalTextAlignment::Center);
    // The sprite asset together with rich text lets the label's string carry a provider icon
    // inline.
    text.SetSpriteAsset(LoginIcons::Asset());
    text.SetRichText(true);
    root.AddComponent<LoggedInLabel>().SetViews(&label, &text);
}

} // namespace

// Call this before anything asks for one of these paths. The paths come from the component
// classes, or from this class for the label, so builder and user share one constant.
void LoginTemplates::Register(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(LoginMethodsPopup::TemplatePath), BuildLoginMethodsPopup);
    templates.Register(std::string(ProfileMenuButton::TemplatePath), BuildProfileMenuButton);
    templates.Register(std::string(LoggedInLabelPath), BuildLoggedInLabel);
}

} // namespace Orvane::Login
