/*
 * Builds in code the node trees of the profile page, the two account deletion popups and the
 * notifications screen, and registers each builder under its screen's template path. Small helpers
 * make the columns, rows, buttons and labels that the builders share. A builder adds the screen
 * component to the root early, creates the widgets beneath it, and ends by handing their pointers
 * to SetViews. The order in which children are added to a column or row is their order on screen.
 * Parts owned by other subsystems are looked up in the shared registry while the tree is built.
 */
#include "src/community/profile/ProfileTemplates.h"

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "src/community/login/LoginIcons.h"
#include "src/community/login/SignInButtons.h"
#include "src/community/profile/AccountDeletionConfirmationPopup.h"
#include "src/community/profile/AccountDeletionPopup.h"
#include "src/community/profile/CommunityButton.h"
#include "src/community/profile/NotificationsScreen.h"
#include "src/community/profile/ProfileScreen.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/screens/tabs/TabSelector.h"
#include "src/screens/tabs/TabSelectorButtonWithColorTransition.h"
#include "src/ui/LoadableImage.h"
#include "src/ui/helpers/AppIcons.h"
#include "src/ui/helpers/TemplateNodes.h"
#include "src/ui/helpers/UrlButton.h"

#include <array>
#include <string>

namespace Orvane {

namespace {

// One palette for all the trees built here, so a change of colour reaches the page, the popups and
// the notifications tabs together.
const Platform::Color ProfileInk{0.13f, 0.13f, 0.16f, 1.0f};
const Platform::Color ProfileMuted{0.42f, 0.42f, 0.48f, 1.0f};
const Platform::Color ProfilePage{0.95f, 0.95f, 0.97f, 1.0f};
const Platform::Color ProfileAccent{0.36f, 0.27f, 0.85f, 1.0f};
const Platform::Color ProfileDanger{0.85f, 0.22f, 0.24f, 1.0f};
const Platform::Color ProfilePlaceholder{0.88f, 0.88f, 0.91f, 1.0f};
// Alpha 0, for images that must exist without being seen: the backing of the ID, agreement and tab
// buttons, and the avatar before its picture arrives.
const Platform::Color ProfileClear{1, 1, 1, 0};
// Content below the bar is placed by hand from this height: the profile list starts at 168 + 3 =
// 171.
constexpr float ProfileTopBarHeight = 168;
constexpr float ProfileRowHeight = 144;

// Stacks the children at full width and fits the node's height to them. Two 96-high lines with a
// spacing of 18, as in the socials block, need 96 + 18 + 96 = 210 plus the padding.
Platform::Node& ProfileColumn(Platform::Node& node, float spacing, Platform::RectOffset padding = {})
{
    auto& column = node.AddComponent<Platform::VerticalLayoutGroup>();
    column.SetPadding(padding);
    column.SetSpacing(spacing);
    column.SetChildForceExpandWidth(true);
    // Children keep their preferred heights; expanding them would stretch the rows to share out
    // any spare space.
    column.SetChildForceExpandHeight(false);
    node.AddComponent<Platform::ContentSizeFitter>().SetVerticalFit(
        Platform::ContentSizeFitter::FitMode::PreferredSize);
    return node;
}

// Makes a child that fills its parent apart from the given insets, which are all written as
// positive distances from the edges.
Platform::Node& ProfileFilledNode(Platform::Node& parent, const char* name, float left, float top, float right,
                                  float bottom)
{
    Platform::Node& node = parent.CreateChild(name);
    node.Transform().FillParent();
    // The lower corner moves inwards by adding and the upper corner by subtracting, hence the
    // minus signs: a top inset of 171 becomes an upper offset of -171.
    node.Transform().SetOffsetMin({left, bottom});
    node.Transform().SetOffsetMax({-right, -top});
    return node;
}

// A full-width row of the list: a label and a tap target.
Platform::Button& ProfileRowButton(Platform::Node& list, const char* name, const char* key,
                                   Platform::Color ink = ProfileInk)
{
    Platform::Node& row = list.CreateChild(name);
    // The width is given as 0 because the column stretches the row to its own width; only the
    // height counts.
    UI::PreferredSize(row, 0, ProfileRowHeight);
    row.AddComponent<Platform::Image>().SetColor(Platform::Color::White());
    auto& button = row.AddComponent<Platform::Button>();
    UI::MiddleLabel(ProfileFilledNode(row, "Label", 60, 0, 60, 0), 46, ink).SetKeyAndAutoLocalize(key);
    return button;
}

// The node gets no size here. The caller either makes it fill its parent or puts it in a layout
// group.
Platform::Button& ProfileFilledButton(Platform::Node& parent, const char* name, Platform::Color fill)
{
    Platform::Node& node = parent.CreateChild(name);
    auto& image = node.AddComponent<Platform::Image>();
    image.SetColor(fill);
    auto& button = node.AddComponent<Platform::Button>();
    button.SetTransition(Platform::Selectable::Transition::ColorTint);
    // The tint transition needs to know which graphic to colour, so the fill image is named as its
    // target.
    button.SetTargetGraphic(&image);
    return button;
}

// Returns the localizer so that a caller can hand the label on, as the confirmation popup does
// with its confirm button.
Localization::TextLocalizer& ProfileButtonLabel(Platform::Button& button, const char* key, Platform::Color ink)
{
    auto& label = UI::MiddleLabel(ProfileFilledNode(button.GetNode(), "Label", 24, 0, 24, 0), 46, ink,
                                  Platform::HorizontalTextAlignment::Center);
    label.SetKeyAndAutoLocalize(key);
    return label;
}

// A slot that holds another subsystem's template once it is registered.
void ProfileHostedSlot(Platform::Node& list, const char* name, std::string_view path, float height)
{
    Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared();
    // The check is made while the page is being built. If the template is not registered by then,
    // no slot is created and the column closes up without a gap.
    if (!templates.Contains(std::string(path)))
        return;
    Platform::Node& slot = list.CreateChild(name);
    UI::PreferredSize(slot, 0, height);
    // The slot sets the height and the hosted tree fills it, so the other subsystem's template
    // need not know the row size.
    templates.Instantiate(std::string(path), &slot).Transform().FillParent();
}

// One of three equal cells, with index from 0 to 2. The anchors are fractions of the row, so index
// 1 spans from 1/3 to 2/3 of the width.
Platform::Text& ProfileCounter(Platform::Node& row, const char* name, int index, const char* key,
                               std::vector<Platform::Node*>& loading)
{
    Platform::Node& cell = row.CreateChild(name);
    // Dividing by 3.0f keeps the fraction; with integers, index 1 would give 0.
    cell.Transform().SetAnchorMin({index / 3.0f, 0});
    cell.Transform().SetAnchorMax({(index + 1) / 3.0f, 1});
    cell.Transform().SetOffsetMin({0, 0});
    cell.Transform().SetOffsetMax({0, 0});
    // The value takes the top 72 units and the caption the next 54, which adds up to the 126 of
    // the counters band.
    Platform::Text& value = UI::MiddleText(UI::TopBandNode(cell, "Value", 0, 0, 0, 72), 52, ProfileInk,
                                           Platform::HorizontalTextAlignment::Center);
    UI::MiddleLabel(UI::TopBandNode(cell, "Caption", 0, 0, 72, 54), 34, ProfileMuted,
                    Platform::HorizontalTextAlignment::Center)
        .SetKeyAndAutoLocalize(key);
    // Centred on the value's 72-high band: 12 above, 48 for the bar, 12 below.
    Platform::Node& placeholder = UI::TopBandNode(cell, "Loading", 90, 90, 12, 48);
    UI::ColorFill(placeholder, ProfilePlaceholder);
    // Collected so that ShowUgmcLoading and ApplyUgmcProfile can switch all the bars together.
    loading.push_back(&placeholder);
    return value;
}

void BuildProfileAccountBlock(Platform::Node& list, ProfileScreen::Views& views)
{
    Platform::Node& block = list.CreateChild("AccountLoginContainer");
    // The block has a fixed height because its parts are placed by hand, not by a layout group.
    // The lowest one, the view-profile row, ends at 450 + 84 = 534, so a taller part needs this
    // number raised.
    UI::PreferredSize(block, 0, 560);
    block.AddComponent<Platform::Image>().SetColor(Platform::Color::White());
    views.accountLoginContainer = &block;

    Platform::Node& avatar = UI::TopLeftNode(block, "Avatar", 60, 48, 216, 216);
    Platform::Node& noAvatar = avatar.CreateChild("NoAvatar");
    noAvatar.Transform().FillParent();
    // Neither avatar image catches taps. ApplyUgmcProfile shows this figure when the profile has
    // no icon address.
    UI::AppIcons::SetPicture(noAvatar.AddComponent<Platform::Image>(), UI::AppIcons::Person, Platform::Color::White(),
                             ProfilePlaceholder)
        .SetRaycastTarget(false);
    views.noAvatar = &noAvatar;
    Platform::Node& picture = avatar.CreateChild("Picture");
    picture.Transform().FillParent();
    auto& image = picture.AddComponent<Platform::Image>();
    // Starts transparent, so no blank white square shows before the loaded picture is faded in.
    image.SetColor(ProfileClear);
    image.SetRaycastTarget(false);
    auto& loadable = picture.AddComponent<UI::LoadableImage>();
    loadable.SetImage(&image);
    loadable.SetChangeAlphaAfterLoad(true);
    loadable.SetFade(1.0f, 0.2f);
    loadable.SetIsSetNativeSize(false);
    // Inactive until ApplyUgmcProfile finds an icon address to load.
    picture.SetActive(false);
    views.avatarLoadableImage = &loadable;
    // Sits over the avatar's top right corner: the avatar ends at 60 + 216 = 276 across and the
    // crown at 216 + 72 = 288, so it sticks out by 12, and by 12 at the top as well.
    Platform::Node& crown = UI::TopLeftNode(block, "Crown", 216, 36, 72, 72);
    UI::AppIcons::SetIcon(crown.AddComponent<Platform::Image>(), UI::AppIcons::Favorite, ProfileAccent);
    // Hidden until UpdateAccountInfo finds a subscription.
    crown.SetActive(false);
    views.crownImage = &crown;

    Platform::Node& name = UI::TopBandNode(block, "Name", 312, 60, 60, 84);
    views.accountNameText = &UI::MiddleText(name, 56, ProfileInk);
    // Shares its middle line with the name: 60 + 84 / 2 and 78 + 48 / 2 both give 102. The wider
    // right inset makes the bar shorter than the text band.
    Platform::Node& nameLoading = UI::TopBandNode(block, "NameLoading", 312, 300, 78, 48);
    UI::ColorFill(nameLoading, ProfilePlaceholder);
    views.ugmcLoadingItems.push_back(&nameLoading);

    // Image, button and text share one node, so the whole band copies the ID when tapped and not
    // just the digits.
    Platform::Node& id = UI::TopBandNode(block, "AccountIdButton", 312, 60, 150, 72);
    id.AddComponent<Platform::Image>().SetColor(ProfileClear);
    views.accountIdButton = &id.AddComponent<Platform::Button>();
    views.accountIdText = &UI::MiddleText(id, 40, ProfileMuted);

    Platform::Node& label = UI::TopBandNode(block, "LoggedIn", 312, 60, 222, 60);
    Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared();
    // The label belongs to another subsystem, so the band stays empty when its template is not
    // registered; the fixed positions around it do not move.
    if (templates.Contains(std::string(ProfileTemplates::LoggedInLabelPath)))
        templates.Instantiate(std::string(ProfileTemplates::LoggedInLabelPath), &label).Transform().FillParent();

    Platform::Node& counters = UI::TopBandNode(block, "Counters", 60, 60, 300, 126);
    // The counters add their bars to the same list as the name, which makes four loading items in
    // all.
    views.followersCountField = &ProfileCounter(counters, "Followers", 0, "profile_followers", views.ugmcLoadingItems);
    views.followingCountField = &ProfileCounter(counters, "Following", 1, "profile_following", views.ugmcLoadingItems);
    views.likesCountField = &ProfileCounter(counters, "Likes", 2, "profile_likes", views.ugmcLoadingItems);

    Platform::Node& viewRow = UI::TopBandNode(block, "ViewProfile", 60, 60, 450, 84);
    Platform::Button& viewProfile = ProfileFilledButton(viewRow, "ViewProfileButton", ProfileAccent);
    viewProfile.GetNode().Transform().FillParent();
    ProfileButtonLabel(viewProfile, "profile_view_btn", Platform::Color::White());
    views.viewProfileButton = &viewProfile;
}

// The logged-out counterpart of the account block. Both are built into the list and SetLogInView
// switches between them. This one is a column, so its height follows its contents.
void BuildProfileSignInBlock(Platform::Node& list, ProfileScreen::Views& views)
{
    Platform::Node& block = list.CreateChild("AccountNotLoginContainer");
    block.AddComponent<Platform::Image>().SetColor(Platform::Color::White());
    ProfileColumn(block, 24, {60, 60, 48, 48});
    views.accountNotLoginContainer = &block;
    Platform::Node& title = block.CreateChild("Title");
    UI::PreferredSize(title, 0, 84);
    UI::MiddleLabel(title, 52, ProfileInk).SetKeyAndAutoLocalize("profile_sign_in_title");
    Platform::Node& hint = block.CreateChild("Hint");
    UI::PreferredSize(hint, 0, 60);
    UI::MiddleLabel(hint, 36, ProfileMuted).SetKeyAndAutoLocalize("profile_sign_in_desc");

    Platform::Node& buttons = block.CreateChild("SignInButtons");
    ProfileColumn(buttons, 24);
    // Builds one provider row and returns its button. It captures buttons by reference and is used
    // only within this function.
    auto provider = [&](const char* name, std::string_view icon, const char* key) -> Platform::Button& {
        Platform::Node& row = buttons.CreateChild(name);
        UI::PreferredSize(row, 0, 132);
        row.AddComponent<Platform::Image>().SetColor(ProfilePage);
        auto& button = row.AddComponent<Platform::Button>();
        Platform::Node& iconNode = UI::TopLeftNode(row, "Icon", 36, 24, 84, 84);
        auto& iconImage = iconNode.AddComponent<Platform::Image>();
        iconImage.SetSprite(Login::LoginIcons::Sprite(icon));
        // Lets a tap on the icon reach the row's button behind it.
        iconImage.SetRaycastTarget(false);
        UI::MiddleLabel(ProfileFilledNode(row, "Label", 156, 0, 36, 0), 44, ProfileInk).SetKeyAndAutoLocalize(key);
        return button;
    };
    Platform::Button& facebook = provider("Facebook", Login::LoginIcons::Facebook, "sign_in_facebook_btn");
    Platform::Button& apple = provider("Apple", Login::LoginIcons::Apple, "sign_in_apple_btn");
    Platform::Button& google = provider("Google", Login::LoginIcons::Google, "sign_in_google_btn");
    auto& signIn = buttons.AddComponent<SignInButtons>();
    // The arguments go by position, Google, Apple, Facebook, which differs from the order of the
    // rows on screen. A mix-up would compile, since all three have the same type, and start the
    // wrong login.
    signIn.SetButtons(&google, &apple, &facebook);
    views.signInButtons = &signIn;
}

void BuildProfileSocials(Platform::Node& list, ProfileScreen::Views& views)
{
    Platform::Node& block = list.CreateChild("Socials");
    block.AddComponent<Platform::Image>().SetColor(Platform::Color::White());
    ProfileColumn(block, 18, {60, 60, 30, 30});
    // Pairs each caption with the Views field to fill. The array order is the order on screen: the
    // first four go on the first line and the rest on the second.
    const std::array<std::pair<const char*, UI::UrlButton**>, 8> socials = {{
        {"Facebook", &views.facebookButton},
        {"Instagram", &views.instagramButton},
        {"X", &views.twitterButton},
        {"TikTok", &views.tikTokButton},
        {"YouTube", &views.youtubeButton},
        {"Reddit", &views.redditButton},
        {"Discord", &views.discordButton},
        {"Telegram", &views.telegramButton},
    }};
    Platform::Node* line = nullptr;
    for (std::size_t i = 0; i < socials.size(); ++i) {
        // A new line starts at index 0 and at index 4. Index 0 also guarantees that line is set
        // before the first chip is added. A ninth entry would start a third line, again named
        // "Line2".
        if (i % 4 == 0) {
            line = &block.CreateChild(i == 0 ? "Line1" : "Line2");
            UI::PreferredSize(*line, 0, 96);
            auto& row = line->AddComponent<Platform::HorizontalLayoutGroup>();
            row.SetSpacing(18);
            row.SetChildForceExpandWidth(true);
            row.SetChildForceExpandHeight(true);
        }
        Platform::Node& chip = line->CreateChild(socials[i].first);
        chip.AddComponent<Platform::Image>().SetColor(ProfilePage);
        auto& button = chip.AddComponent<Platform::Button>();
        // The brand name serves as both node name and caption, so it is set as plain text without
        // a localization key.
        UI::MiddleText(chip, 34, ProfileInk, Platform::HorizontalTextAlignment::Center).SetText(socials[i].first);
        auto& url = chip.AddComponent<UI::UrlButton>();
        url.SetButton(&button);
        *socials[i].second = &url;
    }
}

// A list row whose tap is handled by a UrlButton. The address is not known here;
// ProfileScreen::SetUpLinks supplies it in Awake.
UI::UrlButton& ProfileUrlRow(Platform::Node& list, const char* name, const char* key)
{
    Platform::Button& button = ProfileRowButton(list, name, key);
    auto& url = button.GetNode().AddComponent<UI::UrlButton>();
    url.SetButton(&button);
    return url;
}

void BuildProfileScreen(Platform::Node& root)
{
    root.SetName(std::string(ProfileScreen::ScreenType));
    root.Transform().FillParent();
    root.AddComponent<Platform::Image>().SetColor(ProfilePage);
    // Added before the widgets because the community button below needs the screen's address.
    auto& screen = root.AddComponent<ProfileScreen>();
    ProfileScreen::Views views;

    views.backButton = &UI::BackTitleBar(root, ProfileTopBarHeight, "profile_title", ProfileInk);

    // Starts 3 units under the title bar, the same gap as between the list's rows.
    Platform::Node& viewport = ProfileFilledNode(root, "List", 0, ProfileTopBarHeight + 3, 0, 0);
    viewport.AddComponent<Platform::RectMask2D>();
    auto& scroll = viewport.AddComponent<Platform::ScrollRect>();
    scroll.SetHorizontal(false);
    scroll.SetVertical(true);
    Platform::Node& content = viewport.CreateChild("Content");
    Platform::RectTransform& contentRect = content.Transform();
    // Anchored to the viewport's top edge across its full width, with the pivot at the top, so the
    // list grows downwards as the column adds height and its start stays in place.
    contentRect.SetAnchorMin({0, 1});
    contentRect.SetAnchorMax({1, 1});
    contentRect.SetPivot({0.5f, 1});
    contentRect.SetSizeDelta({0, 0});
    // The gap of 3 lets the grey page colour through between the white rows, which draws the
    // dividing lines.
    ProfileColumn(content, 3, {0, 0, 0, 60});
    scroll.SetViewport(&viewport.Transform());
    scroll.SetContent(&contentRect);
    views.scrollRect = &scroll;

    BuildProfileAccountBlock(content, views);
    BuildProfileSignInBlock(content, views);
    // Takes a place in the list only if its template is registered when the page is built.
    ProfileHostedSlot(content, "NewsletterBanner", ProfileTemplates::NewsletterBannerPath, 180);
    Platform::Node& banners = content.CreateChild("BannersCarousel");
    UI::PreferredSize(banners, 0, 300);
    banners.AddComponent<Platform::Image>().SetColor(ProfilePlaceholder);
    // Start turns the area on once the config lists banners; until then it takes up no visible
    // space as an empty grey block.
    banners.SetActive(false);
    views.bannersCarousel = &banners;

    // From here down, the order of the calls is the order of the rows, so moving a line moves its
    // row.
    views.walletButton = &ProfileRowButton(content, "WalletButton", "profile_wallet_btn");
    views.subscriptionsButton = &ProfileRowButton(content, "SubscriptionsButton", "profile_subscriptions_btn");
    views.restorePurchasesButton = &ProfileRowButton(content, "RestorePurchasesButton", "profile_restore_btn");
    views.languageButton = &ProfileRowButton(content, "LanguageButton", "profile_language_btn");
    Platform::Button& community = ProfileRowButton(content, "CommunityButton", "profile_community_btn");
    // This row is not part of Views. Its own component handles the tap and takes the screen
    // pointer to report where it was opened from.
    community.GetNode().AddComponent<CommunityButton>().SetViews(&community, &screen);
    ProfileHostedSlot(content, "SupportEmailButton", ProfileTemplates::SupportEmailButtonPath, ProfileRowHeight);
    BuildProfileSocials(content, views);
    views.privacyButton = &ProfileUrlRow(content, "PrivacyButton", "profile_privacy_btn");
    views.communityGuidelinesButton = &ProfileUrlRow(content, "CommunityGuidelinesButton", "profile_guidelines_btn");
    views.termsButton = &ProfileUrlRow(content, "TermsButton", "profile_terms_btn");
    views.logOutButton = &ProfileRowButton(content, "LogOutButton", "profile_log_out_btn");
    views.deleteAccountButton =
        &ProfileRowButton(content, "DeleteAccountButton", "profile_delete_account_btn", ProfileDanger);
    // Comes last because the views are moved away, so a widget added to them after this would not
    // reach the screen.
    screen.SetViews(std::move(views));
}

// The centred white card of a popup over a dimmed background.
Platform::Node& DeletionPopupPanel(Platform::Node& root, PopupScreen& popup)
{
    Platform::Node& background = root.CreateChild("Background");
    background.Transform().FillParent();
    background.AddComponent<Platform::Image>().SetColor(Platform::Color(0, 0, 0, 0.6f));
    // The dimming layer gets a CanvasGroup, through which the popup base can control it as one
    // piece.
    popup.SetPopupBackground(&background.AddComponent<Platform::CanvasGroup>());
    Platform::Node& panel = root.CreateChild("Panel");
    Platform::RectTransform& rect = panel.Transform();
    rect.SetAnchorMin({0.5f, 0.5f});
    rect.SetAnchorMax({0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    // Only the width is fixed. The column added below sets the height from the texts and buttons,
    // and with the pivot in the middle the card grows evenly up and down.
    rect.SetSizeDelta({900, 0});
    panel.AddComponent<Platform::Image>().SetColor(Platform::Color::White());
    ProfileColumn(panel, 36, {60, 60, 72, 60});
    return panel;
}

Platform::Node& DeletionPopupText(Platform::Node& panel, const char* name, const char* key, float size, float height,
                                  Platform::Color ink)
{
    Platform::Node& node = panel.CreateChild(name);
    UI::PreferredSize(node, 0, height);
    auto& localizer = UI::MiddleLabel(node, size, ink, Platform::HorizontalTextAlignment::Center);
    // This reads the text back through the localizer's node and uses it unchecked, so it relies on
    // MiddleLabel putting both components on the same node. Wrapping is turned on because the body
    // texts may run over several lines.
    localizer.GetNode().GetComponent<Platform::Text>()->SetWrappingMode(Platform::TextWrappingMode::Normal);
    localizer.SetKeyAndAutoLocalize(key);
    return node;
}

void BuildAccountDeletionPopup(Platform::Node& root)
{
    root.SetName(std::string(Screens::AccountDeletionPopup::ScreenType));
    root.Transform().FillParent();
    auto& popup = root.AddComponent<Screens::AccountDeletionPopup>();
    Platform::Node& panel = DeletionPopupPanel(root, popup);
    DeletionPopupText(panel, "Header", "account_delete_title", 60, 90, ProfileInk);
    DeletionPopupText(panel, "Body", "account_delete_desc", 40, 220, ProfileMuted);

    Platform::Node& agree = panel.CreateChild("Agreement");
    UI::PreferredSize(agree, 0, 120);
    // An invisible backing the size of the row, so that the box and the wording belong to one tap
    // target.
    agree.AddComponent<Platform::Image>().SetColor(ProfileClear);
    auto& toggle = agree.AddComponent<Platform::Toggle>();
    // The 72-high box is centred in the 120-high row with 24 above and below. The label starts at
    // 108, which leaves a gap of 36 after the box.
    Platform::Node& box = UI::TopLeftNode(agree, "Box", 0, 24, 72, 72);
    auto& boxImage = box.AddComponent<Platform::Image>();
    boxImage.SetRaycastTarget(false);
    Platform::Node& label = ProfileFilledNode(agree, "Label", 108, 0, 0, 0);
    // Text and localizer are created separately here because the popup needs the text itself, to
    // recolour it along with the toggle.
    Platform::Text& text = UI::MiddleText(label, 40, ProfileMuted);
    text.SetWrappingMode(Platform::TextWrappingMode::Normal);
    auto& localizer = label.AddComponent<Localization::TextLocalizer>();
    localizer.SetTextComponent(&text);
    localizer.SetKeyAndAutoLocalize("account_delete_agree");

    Platform::Node& buttons = panel.CreateChild("Buttons");
    UI::PreferredSize(buttons, 0, 132);
    Platform::Button& ok = ProfileFilledButton(buttons, "OkButton", ProfileDanger);
    ok.GetNode().Transform().FillParent();
    ProfileButtonLabel(ok, "ok_btn", Platform::Color::White());

    Platform::Node& close = panel.CreateChild("Close");
    // Takes the cross out of the card's column, which would otherwise stack it as another row
    // under the buttons. It is pinned to the top right corner instead, 18 units in from both
    // edges.
    close.AddComponent<Platform::LayoutElement>().SetIgnoreLayout(true);
    Platform::RectTransform& closeRect = close.Transform();
    closeRect.SetAnchorMin({1, 1});
    closeRect.SetAnchorMax({1, 1});
    closeRect.SetPivot({1, 1});
    closeRect.SetSizeDelta({96, 96});
    closeRect.SetAnchoredPosition({-18, -18});
    UI::AppIcons::SetIcon(close.AddComponent<Platform::Image>(), UI::AppIcons::Close, ProfileMuted);
    popup.SetCloseButton(&close.AddComponent<Platform::Button>());

    // The popup gets both looks of the agreement, ticked and unticked, as colours and sprites, and
    // the widgets to apply them to.
    Screens::AccountDeletionPopup::Views views;
    views.agreeToggle = &toggle;
    views.okButton = &ok;
    views.toggleText = &text;
    views.toggleBackground = &boxImage;
    views.activeBackgroundColor = ProfileDanger;
    views.activeTextColor = ProfileInk;
    views.inactiveColor = ProfileMuted.WithAlpha(0.6f);
    views.activeSprite = UI::AppIcons::Sprite(UI::AppIcons::Done);
    views.inactiveSprite = UI::AppIcons::Sprite(UI::AppIcons::SwitchOff);
    popup.SetViews(std::move(views));
}

void BuildAccountDeletionConfirmationPopup(Platform::Node& root)
{
    root.SetName(std::string(Screens::AccountDeletionConfirmationPopup::ScreenType));
    root.Transform().FillParent();
    auto& popup = root.AddComponent<Screens::AccountDeletionConfirmationPopup>();
    Platform::Node& panel = DeletionPopupPanel(root, popup);
    DeletionPopupText(panel, "Header", "account_delete_confirm_title", 60, 90, ProfileInk);
    DeletionPopupText(panel, "Body", "account_delete_confirm_desc", 40, 160, ProfileMuted);
    Platform::Node& buttons = panel.CreateChild("Buttons");
    UI::PreferredSize(buttons, 0, 132);
    // Both buttons are stretched by the row, so they share its width and need no size of their
    // own.
    auto& row = buttons.AddComponent<Platform::HorizontalLayoutGroup>();
    row.SetSpacing(30);
    row.SetChildForceExpandWidth(true);
    row.SetChildForceExpandHeight(true);
    Platform::Button& cancel = ProfileFilledButton(buttons, "CancelButton", ProfilePage);
    ProfileButtonLabel(cancel, "cancel_btn", ProfileInk);
    Platform::Button& confirm = ProfileFilledButton(buttons, "ConfirmButton", ProfileDanger);
    Localization::TextLocalizer& confirmLabel = ProfileButtonLabel(confirm, "delete_cta", Platform::Color::White());
    // The confirm label goes along with the buttons, so the popup can change the wording on it.
    popup.SetViews(&cancel, &confirm, &confirmLabel);
}

void BuildNotificationsScreen(Platform::Node& root)
{
    root.SetName(std::string(NotificationsScreen::ScreenType));
    root.Transform().FillParent();
    root.AddComponent<Platform::Image>().SetColor(ProfilePage);
    auto& screen = root.AddComponent<NotificationsScreen>();
    Platform::Button& backButton = UI::BackTitleBar(root, ProfileTopBarHeight, "notifications_title", ProfileInk);

    Platform::Node& strip = UI::TopBandNode(root, "Tabs", 0, 0, ProfileTopBarHeight, 120);
    strip.AddComponent<Platform::Image>().SetColor(Platform::Color::White());
    // Keys and names are parallel arrays in the order of NotificationsScreen::TabType. Reordering
    // or extending one means changing the other, the enum and the division by 3 in the anchors.
    const std::array<const char*, 3> keys = {"notifications_tab_events", "notifications_tab_toons",
                                             "notifications_tab_comments"};
    const std::array<const char*, 3> names = {"Events", "Toons", "Comments"};
    std::vector<TabSelectorButton*> buttons;
    std::vector<Platform::CanvasGroup*> panels;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        Platform::Node& node = strip.CreateChild(names[i]);
        // The tabs split the strip into thirds: the second one, with i = 1, runs from 1/3 to 2/3.
        node.Transform().SetAnchorMin({static_cast<float>(i) / 3.0f, 0});
        node.Transform().SetAnchorMax({static_cast<float>(i + 1) / 3.0f, 1});
        node.Transform().SetOffsetMin({0, 0});
        node.Transform().SetOffsetMax({0, 0});
        node.AddComponent<Platform::Image>().SetColor(ProfileClear);
        auto& button = node.AddComponent<TabSelectorButtonWithColorTransition>();
        button.SetButton(&node.AddComponent<Platform::Button>());
        auto& caption = UI::MiddleLabel(node, 40, ProfileMuted, Platform::HorizontalTextAlignment::Center);
        caption.SetKeyAndAutoLocalize(keys[i]);
        button.SetColors(ProfileAccent, ProfileMuted);
        // The text being recoloured is the one MiddleLabel has just put on this node, so the
        // lookup has to come after that call.
        button.SetColorChangingElements({node.GetComponent<Platform::Text>()});
        buttons.push_back(&button);

        // The strip ends at 168 + 120 = 288 and the panel starts at 168 + 123 = 291, which leaves
        // a 3-unit gap.
        Platform::Node& panel = ProfileFilledNode(root, names[i], 0, ProfileTopBarHeight + 123, 0, 0);
        // The suffix tells the panel from the tab of the same name, giving "Events" and
        // "EventsPanel".
        panel.SetName(std::string(names[i]) + "Panel");
        panels.push_back(&panel.AddComponent<Platform::CanvasGroup>());
        UI::MiddleLabel(UI::TopBandNode(panel, "Empty", 60, 60, 120, 90), 44, ProfileMuted,
                        Platform::HorizontalTextAlignment::Center)
            .SetKeyAndAutoLocalize("notifications_empty");
    }
    auto& selector = strip.AddComponent<TabSelector>();
    // Buttons and panels were filled in the same loop, so index i means the same tab in both
    // lists, and that index is what SelectedTab reports.
    selector.SetButtons(buttons);
    selector.SetTabs(panels);
    screen.SetViews(&backButton, &selector);
}

} // namespace

// Ties each template path to the function that builds its tree. A new screen of this family needs
// its builder added here.
void ProfileTemplates::Register(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(ProfileScreen::TemplatePath), BuildProfileScreen);
    templates.Register(std::string(Screens::AccountDeletionPopup::TemplatePath), BuildAccountDeletionPopup);
    templates.Register(std::string(Screens::AccountDeletionConfirmationPopup::TemplatePath),
                       BuildAccountDeletionConfirmationPopup);
    templates.Register(std::string(NotificationsScreen::TemplatePath), BuildNotificationsScreen);
}

// Forwards to the family's registration, so calling either of the two is enough to register all
// four templates.
void ProfileScreen::RegisterTemplate(Platform::TemplateRegistry& templates)
{
    ProfileTemplates::Register(templates);
}

} // namespace Orvane
