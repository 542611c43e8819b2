/*
 * Builds the node trees of the newsletter screen and its banner in code and registers them as
 * templates. Small helpers make the panels, texts and buttons with one look. The screen builder
 * creates the parts from top to bottom, collects pointers to those the screen drives, and hands
 * them over at the end. Which panel is visible is left to the screen: the builder leaves the five
 * panels inactive.
 */
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/engagement/newsletter/NewsletterBanner.h"
#include "src/engagement/newsletter/NewsletterScreen.h"
#include "src/ui/helpers/AppIcons.h"
#include "src/ui/helpers/TemplateNodes.h"

#include <string>

namespace Orvane::Engagement {

namespace {

// Palette shared by the screen and the banner.
const Platform::Color LetterInk{0.13f, 0.13f, 0.16f, 1.0f};
const Platform::Color LetterMuted{0.42f, 0.42f, 0.48f, 1.0f};
const Platform::Color LetterPage{0.95f, 0.95f, 0.97f, 1.0f};
const Platform::Color LetterAccent{0.36f, 0.27f, 0.85f, 1.0f};
const Platform::Color LetterError{0.85f, 0.22f, 0.24f, 1.0f};
// Zero alpha: the images behind the close icon, the cancel icon and the toggle row draw nothing
// visible.
const Platform::Color LetterClear{1, 1, 1, 0};

// Creates a column below the reward band. The five panels get the same place, which works because
// the screen shows one at a time.
Platform::Node& LetterPanel(Platform::Node& root, const char* name)
{
    // The height starts at 0 and the fitter below sets it from the content: a text of 180 and a
    // button of 132 with a gap of 36 make 348.
    Platform::Node& panel = UI::TopBandNode(root, name, 60, 60, 520, 0);
    auto& column = panel.AddComponent<Platform::VerticalLayoutGroup>();
    column.SetSpacing(36);
    column.SetChildForceExpandWidth(true);
    // Keeps rows at their preferred height instead of stretching them over the column.
    column.SetChildForceExpandHeight(false);
    panel.AddComponent<Platform::ContentSizeFitter>().SetVerticalFit(
        Platform::ContentSizeFitter::FitMode::PreferredSize);
    return panel;
}

// Adds a centred, localized text row. The localizer is returned so that a caller can set the text
// again with arguments, as the confirmation panel needs.
Localization::TextLocalizer& LetterText(Platform::Node& panel, const char* name, const char* key, float size,
                                        float height, Platform::Color ink)
{
    Platform::Node& node = panel.CreateChild(name);
    // Only the height matters here; the width of 0 is stretched by the column.
    UI::PreferredSize(node, 0, height);
    auto& localizer = UI::MiddleLabel(node, size, ink, Platform::HorizontalTextAlignment::Center);
    node.GetComponent<Platform::Text>()->SetWrappingMode(Platform::TextWrappingMode::Normal);
    // Needed for the confirmation text, where the address arrives wrapped in colour and bold tags.
    node.GetComponent<Platform::Text>()->SetRichText(true);
    localizer.SetKeyAndAutoLocalize(key);
    return localizer;
}

// Adds a button row with a localized label. The row is 132 high, the same as the email field.
Platform::Button& LetterButton(Platform::Node& panel, const char* name, const char* key, Platform::Color fill,
                               Platform::Color ink)
{
    Platform::Node& node = panel.CreateChild(name);
    UI::PreferredSize(node, 0, 132);
    auto& image = node.AddComponent<Platform::Image>();
    image.SetColor(fill);
    auto& button = node.AddComponent<Platform::Button>();
    button.SetTransition(Platform::Selectable::Transition::ColorTint);
    // The colour tint acts on the background image, so the image has to exist before the button
    // refers to it.
    button.SetTargetGraphic(&image);
    Platform::Node& label = node.CreateChild("Label");
    label.Transform().FillParent();
    UI::MiddleLabel(label, 46, ink, Platform::HorizontalTextAlignment::Center).SetKeyAndAutoLocalize(key);
    return button;
}

void BuildNewsletterScreen(Platform::Node& root)
{
    root.SetName(std::string(NewsletterScreen::ScreenType));
    root.Transform().FillParent();
    root.AddComponent<Platform::Image>().SetColor(Platform::Color::White());
    auto& screen = root.AddComponent<NewsletterScreen>();
    // Filled step by step and copied into the screen by the last call; a pointer set after that
    // would not reach it.
    NewsletterScreen::Views views;

    Platform::Node& close = UI::TopLeftNode(root, "CloseButton", 24, 24, 120, 120);
    close.AddComponent<Platform::Image>().SetColor(LetterClear);
    views.closeButton = &close.AddComponent<Platform::Button>();
    UI::AppIcons::AddIcon(close, UI::AppIcons::Close, LetterInk, 84, {0.5f, 0.5f}, {0, 0});

    Platform::Node& header = UI::TopBandNode(root, "Header", 60, 60, 180, 96);
    UI::MiddleLabel(header, 64, LetterInk, Platform::HorizontalTextAlignment::Center)
        .SetKeyAndAutoLocalize("newsletter_title");
    Platform::Node& reward = UI::TopBandNode(root, "Reward", 60, 60, 300, 150);
    reward.AddComponent<Platform::Image>().SetColor(LetterPage);
    UI::MiddleLabel(UI::TopBandNode(reward, "Caption", 36, 300, 0, 150), 42, LetterMuted)
        .SetKeyAndAutoLocalize("newsletter_reward_desc");
    UI::AppIcons::AddIcon(reward, UI::AppIcons::Add, LetterAccent, 60, {1, 0.5f}, {-210, 0});
    // Left without text, as the screen writes the number once the amount is known.
    views.rewardAmountText = &UI::MiddleText(UI::TopBandNode(reward, "Amount", 780, 36, 0, 150), 60, LetterAccent,
                                             Platform::HorizontalTextAlignment::Right);

    Platform::Node& loading = LetterPanel(root, "LoadingContainer");
    LetterText(loading, "Text", "newsletter_loading", 44, 120, LetterMuted);
    views.loadingContainer = &loading;

    Platform::Node& notSignedIn = LetterPanel(root, "NotSignedInContainer");
    LetterText(notSignedIn, "Text", "newsletter_sign_in_desc", 44, 180, LetterMuted);
    views.signInButton =
        &LetterButton(notSignedIn, "SignInButton", "sign_in_btn", LetterAccent, Platform::Color::White());
    views.notSignedInContainer = &notSignedIn;

    Platform::Node& subscribe = LetterPanel(root, "SubscribeContainer");
    LetterText(subscribe, "Text", "newsletter_subscribe_desc", 44, 150, LetterMuted);
    Platform::Node& field = subscribe.CreateChild("EmailInputField");
    UI::PreferredSize(field, 0, 132);
    field.AddComponent<Platform::Image>().SetColor(LetterPage);
    Platform::Node& fieldText = UI::TopBandNode(field, "Text", 36, 132, 0, 132);
    Platform::Text& emailText = UI::MiddleText(fieldText, 46, LetterInk);
    Platform::Node& placeholder = UI::TopBandNode(field, "Placeholder", 36, 132, 0, 132);
    auto& placeholderLabel = UI::MiddleLabel(placeholder, 46, LetterMuted);
    placeholderLabel.SetKeyAndAutoLocalize("newsletter_email_placeholder");
    // Added after the text and the placeholder, since it is given both.
    auto& input = field.AddComponent<Platform::InputField>();
    input.SetTextComponent(&emailText);
    input.SetPlaceholder(placeholder.GetComponent<Platform::Text>());
    views.emailInputField = &input;
    views.emailText = &emailText;
    // Centred in the 132 high field: 18 above, 96 for the button, 18 below. The field's text ends
    // where this button begins.
    Platform::Node& cancel = UI::TopLeftNode(field, "CancelButton", 828, 18, 96, 96);
    cancel.AddComponent<Platform::Image>().SetColor(LetterClear);
    views.emailInputFieldCancelButton = &cancel.AddComponent<Platform::Button>();
    UI::AppIcons::AddIcon(cancel, UI::AppIcons::Close, LetterMuted, 60, {0.5f, 0.5f}, {0, 0});
    // Sits between the field and the toggle; the screen switches it on for an invalid address and
    // off again when the field is selected.
    Platform::Node& error = subscribe.CreateChild("EmailErrorIndicator");
    UI::PreferredSize(error, 0, 60);
    UI::MiddleLabel(error, 38, LetterError).SetKeyAndAutoLocalize("newsletter_email_error");
    views.emailErrorIndicator = &error;
    // The same ink the field's text was built with, so clearing an error restores its first look.
    views.normalTextColor = LetterInk;
    views.emailErrorTextColor = LetterError;

    Platform::Node& spam = subscribe.CreateChild("SpamAcceptanceToggle");
    UI::PreferredSize(spam, 0, 96);
    spam.AddComponent<Platform::Image>().SetColor(LetterClear);
    // The toggle belongs to the whole row, so the label is part of the control and not only the
    // box.
    auto& toggle = spam.AddComponent<Platform::Toggle>();
    // Centred in the 96 high row: 12, 72 and 12.
    Platform::Node& box = UI::TopLeftNode(spam, "Box", 0, 12, 72, 72);
    box.AddComponent<Platform::Image>().SetColor(LetterPage);
    Platform::Node& mark = UI::TopLeftNode(box, "Mark", 0, 0, 72, 72);
    // The toggle gets the icon image as its mark, which shows whether the box is ticked.
    toggle.SetMarkGraphic(
        &UI::AppIcons::SetIcon(mark.AddComponent<Platform::Image>(), UI::AppIcons::Done, LetterAccent));
    UI::MiddleLabel(UI::TopBandNode(spam, "Label", 108, 0, 0, 96), 38, LetterMuted)
        .SetKeyAndAutoLocalize("newsletter_spam_agree");
    views.spamAcceptanceToggle = &toggle;
    views.subscribeButton =
        &LetterButton(subscribe, "SubscribeButton", "newsletter_subscribe_btn", LetterAccent, Platform::Color::White());
    views.subscribeContainer = &subscribe;

    Platform::Node& confirmation = LetterPanel(root, "EmailConfirmationContainer");
    // Kept in the views because the screen fills in the address each time it shows this panel.
    views.confirmEmailDescription =
        &LetterText(confirmation, "Description", "newsletter_confirm_email_desc", 44, 240, LetterMuted);
    views.resendButton =
        &LetterButton(confirmation, "ResendButton", "newsletter_resend_btn", LetterAccent, Platform::Color::White());
    views.changeEmailButton =
        &LetterButton(confirmation, "ChangeEmailButton", "newsletter_change_email_btn", LetterPage, LetterInk);
    // Darker than the muted text around it, so the address stands out.
    views.emailTextColor = LetterInk;
    views.emailConfirmationContainer = &confirmation;

    Platform::Node& active = LetterPanel(root, "SubscriptionActiveContainer");
    LetterText(active, "Text", "newsletter_active_desc", 44, 150, LetterMuted);
    // Both buttons are built here, and the screen chooses between them when it shows the panel.
    views.getRewardButton =
        &LetterButton(active, "GetRewardButton", "newsletter_get_reward_btn", LetterAccent, Platform::Color::White());
    views.homePageButton =
        &LetterButton(active, "HomePageButton", "newsletter_home_btn", LetterAccent, Platform::Color::White());
    views.subscriptionActiveContainer = &active;

    // No panel is visible until the screen's Start selects one, so ActiveContainer() returns null
    // before that.
    for (Platform::Node* panel : {&loading, &notSignedIn, &subscribe, &confirmation, &active})
        panel->SetActive(false);
    screen.SetViews(views);
}

// The whole banner is the button: the click component sits on the root, with the icon and the
// label as its children.
void BuildNewsletterBanner(Platform::Node& root)
{
    root.SetName("NewsletterBanner");
    root.Transform().SetSizeDelta({1080, 180});
    root.AddComponent<Platform::Image>().SetColor(LetterAccent);
    auto& button = root.AddComponent<Platform::Button>();
    UI::AppIcons::AddIcon(root, UI::AppIcons::Info, Platform::Color::White(), 84, {0, 0.5f}, {102, 0});
    Platform::Node& label = UI::TopBandNode(root, "Label", 180, 60, 0, 180);
    UI::MiddleLabel(label, 44, Platform::Color::White()).SetKeyAndAutoLocalize("newsletter_banner_text");
    // The banner component only receives the button here and subscribes to it when enabled.
    root.AddComponent<NewsletterBanner>().SetButton(&button);
}

} // namespace

// Defined here and not beside the screen's other methods because the two builders are local to
// this source file. One call registers both, so the banner needs no registration of its own.
void NewsletterScreen::RegisterTemplate(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(TemplatePath), BuildNewsletterScreen);
    templates.Register(std::string(NewsletterBanner::TemplatePath), BuildNewsletterBanner);
}

} // namespace Orvane::Engagement
