// The app's look of the two unlock popups, in canvas units (1080 wide).
#include <string>

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "src/commerce/UnlockAllEpisodesPopup.h"
#include "src/commerce/UnlockStripPopup.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/ui/LoadableImage.h"
#include "src/ui/buttons/MultiGraphicsButton.h"
#include "src/ui/helpers/AppIcons.h"
#include "src/ui/helpers/TemplateNodes.h"

namespace Orvane::Commerce {

namespace {

// Red, green, blue and alpha, from 0 to 1. The two pass colours serve the strip popup alone; a
// change to the others shows in both popups.
const Platform::Color UnlockInk{0.13f, 0.13f, 0.16f, 1.0f};
const Platform::Color UnlockMuted{0.4f, 0.4f, 0.45f, 1.0f};
const Platform::Color UnlockCoins{0.36f, 0.27f, 0.93f, 1.0f};
const Platform::Color UnlockDailyPass{0.11f, 0.6f, 0.45f, 1.0f};
const Platform::Color UnlockAdPass{0.93f, 0.5f, 0.13f, 1.0f};
const Platform::Color UnlockCoverFill{0.85f, 0.85f, 0.88f, 1.0f};
// Of the 1080 units across, 960 leave 60 free on each side of the centred panel.
constexpr float UnlockPanelWidth = 960;
constexpr float UnlockButtonHeight = 168;

// A label with a fixed key.
void UnlockKeyLabel(Platform::Node& node, const std::string& key, float size, Platform::Color color,
                    Platform::HorizontalTextAlignment alignment)
{
    // Enough for text whose words never change. Lines with a number in them keep their localizer
    // in the View instead, so that the popup can fill them later.
    UI::MiddleLabel(node, size, color, alignment).SetKeyAndAutoLocalize(key);
}

// A node inside the parent's rectangle: anchors, pivot, size and offset.
Platform::Node& UnlockPlaced(Platform::Node& parent, const std::string& name, Platform::Vector2 anchorMin,
                             Platform::Vector2 anchorMax, Platform::Vector2 pivot, Platform::Vector2 size,
                             Platform::Vector2 position)
{
    Platform::Node& node = parent.CreateChild(name);
    Platform::RectTransform& rect = node.Transform();
    // Where the anchors meet on an axis, size is the node's own size there. Where they lie apart,
    // it is added to the span between them, so a negative size makes the node narrower than its
    // parent. The position then moves the pivot away from the anchors.
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return node;
}

// A wide coloured button that dims while it cannot be used.
UI::MultiGraphicsButton& UnlockButton(Platform::Node& node, Platform::Color fill)
{
    // Width 0 leaves the width to the column, which stretches its rows; only the height is fixed
    // here.
    UI::PreferredSize(node, 0, UnlockButtonHeight);
    auto& background = node.AddComponent<Platform::Image>();
    background.SetColor(fill);
    auto& button = node.AddComponent<UI::MultiGraphicsButton>();
    // The second shade is the fill at four fifths: the coins button's 0.36, 0.27, 0.93 gives about
    // 0.29, 0.22, 0.74, and alpha is multiplied by 1 and so kept. The grey is the same whatever
    // the fill.
    UI::ColorTransitionSettings colors(UI::OvColorBlock(fill, fill * Platform::Color(0.8f, 0.8f, 0.8f, 1.0f),
                                                        Platform::Color(0.75f, 0.75f, 0.78f, 1.0f)));
    // The reference is weak, so the transition does not keep the background alive. The labels are
    // not listed, so this transition leaves their colour alone.
    colors.targetGraphics.push_back(background.WeakAs<Platform::Graphic>());
    button.Looks().colorTransitions.push_back(colors);
    return button;
}

// The title line of a button, on its left.
void UnlockButtonTitle(Platform::Node& button, const std::string& key, float y)
{
    // As wide as the button less 96 and started 48 in, which leaves 48 free on both sides: 768 in
    // a button 864 wide. A y of 0 centres a lone title, and 24 lifts it to make room for a second
    // line.
    Platform::Node& title = UnlockPlaced(button, "Title", {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {-96, 72}, {48, y});
    UnlockKeyLabel(title, key, 48, Platform::Color::White(), Platform::HorizontalTextAlignment::Left);
}

// A pass button: its name, the line under it, and an empty place at the right for the pass's
// info button.
Localization::TextLocalizer& UnlockPassButton(Platform::Node& button, const std::string& key)
{
    UnlockButtonTitle(button, key, 24);
    // Starts at 48 like the title but is 300 narrower than the button, 564 of 864, so it ends 252
    // short of the right edge. That clears the info slot, which lies between 24 and 144 from that
    // edge.
    Platform::Node& description =
        UnlockPlaced(button, "Description", {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {-300, 60}, {48, -36});
    UnlockPlaced(button, "InfoButtonSlot", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {120, 120}, {-24, 0});
    // Returned without a key, because DescribeUnlockPass picks the key and the number from the
    // state of the pass.
    return UI::MiddleLabel(description, 36, Platform::Color::White().WithAlpha(0.85f),
                           Platform::HorizontalTextAlignment::Left);
}

// The white panel in the middle, growing with its column, over a dimmed background.
Platform::Node& UnlockPanel(Platform::Node& root, PopupScreen& popup)
{
    // The popup component must exist before this runs, as it is handed its background and close
    // button here. The caller adds its rows to the returned panel, and they stack in the order
    // they are created.
    root.Transform().FillParent();
    Platform::Node& background = root.CreateChild("Background");
    background.Transform().FillParent();
    background.AddComponent<Platform::Image>().SetColor(Platform::Color(0, 0, 0, 0.6f));
    popup.SetPopupBackground(&background.AddComponent<Platform::CanvasGroup>());

    // The height of 0 is only a start: the fitter below takes it from the rows. With the pivot in
    // the middle, the panel grows equally up and down.
    Platform::Node& panel =
        UnlockPlaced(root, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {UnlockPanelWidth, 0}, {0, 0});
    panel.AddComponent<Platform::Image>().SetColor(Platform::Color::White());
    auto& column = panel.AddComponent<Platform::VerticalLayoutGroup>();
    column.SetPadding({48, 48, 120, 60});
    column.SetSpacing(30);
    column.SetChildAlignment(Platform::TextAnchor::UpperCenter);
    // Stretching the width is what lets rows ask for a preferred width of 0. Heights are not
    // stretched, so rows keep the ones they ask for.
    column.SetChildForceExpandWidth(true);
    column.SetChildForceExpandHeight(false);
    panel.AddComponent<Platform::ContentSizeFitter>().SetVerticalFit(
        Platform::ContentSizeFitter::FitMode::PreferredSize);

    Platform::Node& close = panel.CreateChild("Close");
    // Left out of the layout, or the column would place it as a row and undo the corner position
    // set below. The box of 96 sits 12 in from the top and right edges, so it reaches 108 units
    // inward.
    UI::PreferredSize(close, 0, 0).SetIgnoreLayout(true);
    Platform::RectTransform& closeRect = close.Transform();
    closeRect.SetAnchorMin({1, 1});
    closeRect.SetAnchorMax({1, 1});
    closeRect.SetPivot({1, 1});
    closeRect.SetSizeDelta({96, 96});
    closeRect.SetAnchoredPosition({-12, -12});
    UI::AppIcons::SetIcon(close.AddComponent<Platform::Image>(), UI::AppIcons::Close, UnlockMuted);
    popup.SetCloseButton(&close.AddComponent<Platform::Button>());
    return panel;
}

// The column is 960 - 48 - 48 = 864 units wide, and 864 by 486 is a 16 to 9 box. A new panel width
// or side padding needs a new height here to keep that shape.
UI::LoadableImage& UnlockCover(Platform::Node& panel)
{
    Platform::Node& cover = panel.CreateChild("Cover");
    UI::PreferredSize(cover, 0, 486);
    cover.AddComponent<Platform::Image>().SetColor(UnlockCoverFill);
    // The picture keeps the box's size (not its own) and fades in over the grey fill.
    Platform::Node& picture = cover.CreateChild("Picture");
    picture.Transform().FillParent();
    auto& image = picture.AddComponent<Platform::Image>();
    image.SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    // The picture lies over the whole box and would otherwise take the taps made on it.
    image.SetRaycastTarget(false);
    auto& loadable = picture.AddComponent<UI::LoadableImage>();
    loadable.SetImage(&image);
    loadable.SetIsSetNativeSize(false);
    loadable.SetChangeAlphaAfterLoad(true);
    loadable.SetFade(1.0f, 0.2f);
    return loadable;
}

// LanguagesLine puts size and alpha tags into the string; with rich text off, the reader would see
// the tags themselves.
Platform::Text& UnlockLanguages(Platform::Node& panel)
{
    Platform::Node& languages = panel.CreateChild("Languages");
    UI::PreferredSize(languages, 0, 60);
    Platform::Text& text = UI::MiddleText(languages, 36, UnlockInk, Platform::HorizontalTextAlignment::Center);
    text.SetRichText(true);
    return text;
}

// The coins button: "Unlock" on the left, the price on the right.
UI::MultiGraphicsButton& UnlockCoinsButton(Platform::Node& panel, Platform::Text*& price)
{
    // Hands back two parts: the button as the result and, through price, the text for the amount,
    // which has no content until the popup sets it. The price ends 48 from the right edge,
    // matching the title's inset on the left.
    Platform::Node& node = panel.CreateChild("CoinsButton");
    UI::MultiGraphicsButton& button = UnlockButton(node, UnlockCoins);
    UnlockButtonTitle(node, "unlock_btn", 0);
    Platform::Node& priceNode = UnlockPlaced(node, "Price", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {300, 72}, {-48, 0});
    price = &UI::MiddleText(priceNode, 54, Platform::Color::White(), Platform::HorizontalTextAlignment::Right);
    return button;
}

} // namespace

void UnlockStripPopup::RegisterTemplate(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(TemplatePath), [](Platform::Node& root) {
        root.SetName(std::string(ScreenType));
        // Added before the panel is built, because UnlockPanel needs the popup to give it the
        // background and close button.
        auto& popup = root.AddComponent<UnlockStripPopup>();
        Platform::Node& panel = UnlockPanel(root, popup);
        // Collects plain pointers to the parts built below. The nodes own those parts, so the
        // pointers hold only as long as the node tree does. SetView comes last, once they are all
        // filled in.
        View view;
        // One group on the whole panel lets SetControlsInteractable switch the buttons, the toggle
        // and the close button together.
        view.controls = &panel.AddComponent<Platform::CanvasGroup>();
        view.cover = &UnlockCover(panel);

        Platform::Node& number = panel.CreateChild("EpisodeNumber");
        UI::PreferredSize(number, 0, 72);
        view.episodeNumberText = &UI::MiddleLabel(number, 54, UnlockInk, Platform::HorizontalTextAlignment::Center);
        view.languagesText = &UnlockLanguages(panel);

        view.coinsButton = &UnlockCoinsButton(panel, view.coinsPriceText);

        // Both pass buttons are built, but SetUpPassButtons shows at most one of them at a time.
        Platform::Node& daily = panel.CreateChild("DailyPassButton");
        view.dailyPassButton = &UnlockButton(daily, UnlockDailyPass);
        view.dailyPassDescription = &UnlockPassButton(daily, "tag_daily_pass");

        Platform::Node& ad = panel.CreateChild("AdPassButton");
        view.adPassButton = &UnlockButton(ad, UnlockAdPass);
        view.adPassDescription = &UnlockPassButton(ad, "tag_ad_pass");
        // The right edge is 156 in from the button's: 24 of margin and 120 of info slot, then a
        // gap of 12.
        Platform::Node& counter = UnlockPlaced(ad, "Counter", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {180, 84}, {-156, 0});
        counter.AddComponent<Platform::Image>().SetColor(Platform::Color(0, 0, 0, 0.2f));
        view.adPassCounterContainer = &counter;
        Platform::Node& counterText = counter.CreateChild("Text");
        counterText.Transform().FillParent();
        view.adPassCounterText =
            &UI::MiddleText(counterText, 42, Platform::Color::White(), Platform::HorizontalTextAlignment::Center);

        Platform::Node& autoUnlock = panel.CreateChild("AutoUnlock");
        UI::PreferredSize(autoUnlock, 0, 120);
        // Narrower than the row by 216, which is 168 for the switch and a gap of 48; in a row of
        // 864 the title gets 648.
        Platform::Node& autoUnlockTitle =
            UnlockPlaced(autoUnlock, "Title", {0, 0}, {1, 1}, {0, 0.5f}, {-216, 0}, {0, 0});
        UnlockKeyLabel(autoUnlockTitle, "autounlock_info_title", 45, UnlockInk,
                       Platform::HorizontalTextAlignment::Left);
        Platform::Node& switchNode =
            UnlockPlaced(autoUnlock, "Switch", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {168, 96}, {0, 0});
        // Clear, it takes the taps; the "on" switch covers the "off" one while on.
        switchNode.AddComponent<Platform::Image>().SetColor(Platform::Color::White().WithAlpha(0));
        UI::AppIcons::AddIcon(switchNode, UI::AppIcons::SwitchOff, UnlockMuted, 168, {0.5f, 0.5f}, {0, 0});
        Platform::Image& on =
            UI::AppIcons::AddIcon(switchNode, UI::AppIcons::SwitchOn, UnlockCoins, 168, {0.5f, 0.5f}, {0, 0});
        auto& toggle = switchNode.AddComponent<Platform::Toggle>();
        toggle.SetMarkGraphic(&on);
        view.autoUnlockToggle = &toggle;
        popup.SetView(view);
    });
}

// Uses the same panel, cover, languages and coins helpers as the strip popup, so a change to one
// of them alters both. There are no pass buttons, no auto-unlock row and no group for the
// controls.
void UnlockAllEpisodesPopup::RegisterTemplate(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(TemplatePath), [](Platform::Node& root) {
        root.SetName(std::string(ScreenType));
        auto& popup = root.AddComponent<UnlockAllEpisodesPopup>();
        Platform::Node& panel = UnlockPanel(root, popup);
        View view;
        view.cover = &UnlockCover(panel);
        Platform::Node& title = panel.CreateChild("Title");
        UI::PreferredSize(title, 0, 84);
        // Plain text without a localizer, unlike the episode number in the strip popup, so it
        // takes a finished string.
        view.titleText = &UI::MiddleText(title, 60, UnlockInk, Platform::HorizontalTextAlignment::Center);
        view.languagesText = &UnlockLanguages(panel);
        view.coinsButton = &UnlockCoinsButton(panel, view.coinsPriceText);
        popup.SetView(view);
    });
}

} // namespace Orvane::Commerce
