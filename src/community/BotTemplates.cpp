/*
 * Builds the node trees of the bot strip, its cards and the all-bots screen in code, and registers
 * each builder under a template path. A builder receives a root node, adds children and
 * components, and finally hands pointers to them to the view component through SetViews, so the
 * pieces must exist before that call. The strip and the screen do not build their cards: they pass
 * on a template path under which the card builder is registered. Register therefore has to run
 * before a strip or screen is instantiated.
 */
#include "src/community/BotTemplates.h"

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RecyclingScroller.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "src/community/AllBotsScreen.h"
#include "src/community/BotCardView.h"
#include "src/community/BotPanelView.h"
#include "src/community/BotView.h"
#include "src/community/CreateBotButton.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/ui/LoadableImage.h"
#include "src/ui/ScrollerDataViewsContainer.h"
#include "src/ui/helpers/AppIcons.h"
#include "src/ui/helpers/TemplateNodes.h"

#include <string>

namespace Orvane::Ugmc {

namespace {

const Platform::Color BotInk{0.13f, 0.13f, 0.16f, 1.0f};
const Platform::Color BotMuted{0.42f, 0.42f, 0.48f, 1.0f};
const Platform::Color BotAccent{0.36f, 0.27f, 0.93f, 1.0f};
const Platform::Color BotCardFill{0.95f, 0.95f, 0.97f, 1.0f};
const Platform::Color BotAvatarFill{0.86f, 0.86f, 0.9f, 1.0f};
const Platform::Color BotPanelFill{1, 1, 1, 1};

// No component owns the row template, so its path lives here. Register and the screen's scroller
// settings both use it and must agree.
constexpr std::string_view BotCardRowTemplate = "Community/BotCardRow";

// Sizes are canvas units (1080 wide).

// A band across the parent: inset from its sides, `top` down from its top edge.
Platform::Node& BotBand(Platform::Node& parent, const char* name, float side, float top, float height)
{
    Platform::Node& node = parent.CreateChild(name);
    Platform::RectTransform& rect = node.Transform();
    rect.SetAnchorMin({0, 1});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({0.5f, 1});
    // Offsets are measured from the top edge with up as positive, hence the minus signs. The strip
    // card's name, with side 18, top 218 and height 56, gets offsets (18, -274) and (-18, -218).
    rect.SetOffsetMin({side, -top - height});
    rect.SetOffsetMax({-side, -top});
    return node;
}

Platform::Text& BotLabel(Platform::Node& node, float size, Platform::Color color,
                         Platform::HorizontalTextAlignment alignment = Platform::HorizontalTextAlignment::Left)
{
    auto& text = node.AddComponent<Platform::Text>();
    text.SetFontSize(size);
    text.SetColor(color);
    text.SetAlignment(alignment, Platform::VerticalTextAlignment::Top);
    text.SetOverflowMode(Platform::TextOverflowMode::Ellipsis);
    // Labels do not catch taps, so a tap on one reaches the button behind it.
    text.SetRaycastTarget(false);
    return text;
}

void BotLocalized(Platform::Node& node, Platform::Text& text, const char* key)
{
    auto& localizer = node.AddComponent<Localization::TextLocalizer>();
    localizer.SetTextComponent(&text);
    localizer.SetLocalizationKey(key);
    localizer.SetAutoLocalize(true);
}

// The avatar picture: a grey square until its picture has loaded, empty without an address.
UI::LoadableImage& BotAvatar(Platform::Node& area)
{
    // The grey fill is on the area itself; the picture is a child laid over it, so the fill shows
    // wherever the picture is transparent.
    area.AddComponent<Platform::Image>().SetColor(BotAvatarFill);
    Platform::Node& picture = area.CreateChild("Picture");
    picture.Transform().FillParent();
    auto& image = picture.AddComponent<Platform::Image>();
    // Alpha 0 at the start keeps an empty white image from hiding the grey; it is raised once a
    // picture has loaded.
    image.SetColor(Platform::Color(1, 1, 1, 0));
    image.SetRaycastTarget(false);
    auto& avatar = picture.AddComponent<UI::LoadableImage>();
    avatar.SetImage(&image);
    avatar.SetChangeAlphaAfterLoad(true);
    avatar.SetFade(1.0f, 0.2f);
    avatar.SetIsSetNativeSize(false);
    return avatar;
}

// One strip card: the avatar on top, the name and the short text under it.
void BuildBotView(Platform::Node& root)
{
    root.SetName("BotView");
    // The root takes the full cell width and the card inside it is inset by 12 units on each side,
    // so neighbouring cards stand 24 apart without any spacing in the scroller.
    root.Transform().SetSizeDelta({BotTemplates::BotViewWidth, 330});
    Platform::Node& card = root.CreateChild("Card");
    Platform::RectTransform& cardRect = card.Transform();
    cardRect.FillParent();
    cardRect.SetOffsetMin({12, 0});
    cardRect.SetOffsetMax({-12, 0});
    card.AddComponent<Platform::Image>().SetColor(BotCardFill);
    auto& button = card.AddComponent<Platform::Button>();
    // The card is the cell less 24 in width, and half of what the avatar leaves goes on each side.
    // From the top, the avatar covers 24 to 204, the name 218 to 274 and the description 274 to
    // 318, inside a card of 330.
    constexpr float AvatarSide = 180;
    Platform::Node& avatarArea =
        UI::TopLeftNode(card, "Avatar", (BotTemplates::BotViewWidth - 24 - AvatarSide) / 2, 24, AvatarSide, AvatarSide);
    UI::LoadableImage& avatar = BotAvatar(avatarArea);
    Platform::Node& name = BotBand(card, "Name", 18, 218, 56);
    Platform::Text& nameText = BotLabel(name, 36, BotInk, Platform::HorizontalTextAlignment::Center);
    Platform::Node& description = BotBand(card, "Description", 18, 274, 44);
    Platform::Text& descriptionText = BotLabel(description, 28, BotMuted, Platform::HorizontalTextAlignment::Center);
    root.AddComponent<BotView>().SetViews(&avatarArea.Transform(), &avatar, &nameText, &descriptionText, &button);
}

// The strip: a title, "see all" and the carousel, with grey cards while the bots load.
void BuildBotPanel(Platform::Node& host)
{
    host.SetName("BotPanel");
    Platform::RectTransform& hostRect = host.Transform();
    hostRect.SetAnchorMin({0, 0});
    hostRect.SetAnchorMax({1, 0});
    hostRect.SetPivot({0.5f, 0});
    hostRect.SetSizeDelta({0, BotTemplates::PanelHeight});
    auto& group = host.AddComponent<Platform::CanvasGroup>();
    auto& panel = host.AddComponent<BotPanelView>();

    // What the strip shows hangs under this child, so the panel can hide it while its own node
    // stays active and can still take the next Init.
    Platform::Node& root = host.CreateChild("Root");
    root.Transform().FillParent();
    root.AddComponent<Platform::Image>().SetColor(BotPanelFill);

    Platform::Node& title = BotBand(root, "Title", 36, 30, 66);
    // The right inset grows from 36 to 300 to clear the see-all button, which reaches 24 + 260 =
    // 284 from the right edge. The setter replaces both coordinates, so the top of -30 is given
    // again.
    title.Transform().SetOffsetMax({-300, -30});
    BotLocalized(title, BotLabel(title, 42, BotInk), "bots_title");

    Platform::Node& seeAll = root.CreateChild("SeeAll");
    Platform::RectTransform& seeAllRect = seeAll.Transform();
    seeAllRect.SetAnchorMin({1, 1});
    seeAllRect.SetAnchorMax({1, 1});
    seeAllRect.SetPivot({1, 1});
    seeAllRect.SetAnchoredPosition({-24, -18});
    seeAllRect.SetSizeDelta({260, 84});
    seeAll.AddComponent<Platform::Image>().SetColor(Platform::Color(1, 1, 1, 0));
    auto& seeAllButton = seeAll.AddComponent<Platform::Button>();
    Platform::Node& seeAllLabel = seeAll.CreateChild("Label");
    seeAllLabel.Transform().FillParent();
    seeAllLabel.Transform().SetOffsetMin({0, 0});
    // The button starts 18 below the top and the label 12 further, so its text begins at 30, level
    // with the title. On the right, 24 + 12 gives 36, the same margin as the title has on the
    // left.
    seeAllLabel.Transform().SetOffsetMax({-12, -12});
    BotLocalized(seeAllLabel, BotLabel(seeAllLabel, 38, BotAccent, Platform::HorizontalTextAlignment::Right),
                 "see_all_btn");

    Platform::Node& carousel = root.CreateChild("Carousel");
    Platform::RectTransform& carouselRect = carousel.Transform();
    carouselRect.SetAnchorMin({0, 0});
    carouselRect.SetAnchorMax({1, 1});
    carouselRect.SetOffsetMin({0, 30});
    carouselRect.SetOffsetMax({0, -120});
    carousel.AddComponent<Platform::RectMask2D>();
    carousel.AddComponent<Platform::Image>().SetColor(Platform::Color(1, 1, 1, 0)); // takes the drags
    Platform::Node& content = carousel.CreateChild("Content");
    Platform::RectTransform& contentRect = content.Transform();
    // Pinned to the left edge at full height and with no width yet, so the content grows to the
    // right.
    contentRect.SetAnchorMin({0, 0});
    contentRect.SetAnchorMax({0, 1});
    contentRect.SetPivot({0, 0.5f});
    contentRect.SetSizeDelta({0, 0});
    auto& scroll = carousel.AddComponent<Platform::ScrollRect>();
    scroll.SetHorizontal(true);
    scroll.SetVertical(false);
    scroll.SetViewport(&carouselRect);
    scroll.SetContent(&contentRect);
    auto& scroller = carousel.AddComponent<Platform::RecyclingScroller>();
    scroller.SetDirection(Platform::RecyclingScroller::ScrollDirection::Horizontal);
    // 24 of padding and the card's own inset of 12 put the first card 36 from the edge, under the
    // start of the title.
    scroller.SetPadding({24, 24, 0, 0});

    Platform::Node& loading = root.CreateChild("Loading");
    Platform::RectTransform& loadingRect = loading.Transform();
    loadingRect.SetAnchorMin({0, 0});
    loadingRect.SetAnchorMax({1, 1});
    // The same area as the carousel, so the shapes stand where the cards will appear.
    loadingRect.SetOffsetMin({0, 30});
    loadingRect.SetOffsetMax({0, -120});
    for (int i = 0; i < 4; ++i) {
        // Each shape matches a card's place before any scrolling: the first starts at 36, the next
        // one cell width further, and 24 is taken off for the gap.
        Platform::Node& shape = UI::TopLeftNode(loading, "Placeholder", 36 + i * BotTemplates::BotViewWidth, 0,
                                                BotTemplates::BotViewWidth - 24, 330);
        shape.AddComponent<Platform::Image>().SetColor(BotCardFill);
    }

    // The width given here is the one BuildBotView uses for its root. The panel reports it to the
    // scroller as the cell size, so the two must stay equal or cards would overlap or drift apart.
    panel.SetViews(&scroller, &root, &loading, std::string(BotView::TemplatePath), BotTemplates::BotViewWidth,
                   &seeAllButton, &group);
}

// One card of the all-bots list: the avatar on the left, the name and the text beside it.
void BuildBotCardView(Platform::Node& root)
{
    root.SetName("BotCardView");
    root.AddComponent<Platform::Image>().SetColor(BotCardFill);
    auto& button = root.AddComponent<Platform::Button>();
    constexpr float AvatarSide = 200;
    Platform::Node& avatarArea = root.CreateChild("AvatarContainer");
    Platform::RectTransform& avatarRect = avatarArea.Transform();
    avatarRect.SetAnchorMin({0, 0.5f});
    avatarRect.SetAnchorMax({0, 0.5f});
    avatarRect.SetPivot({0, 0.5f});
    avatarRect.SetAnchoredPosition({30, 0});
    avatarRect.SetSizeDelta({AvatarSide, AvatarSide});
    auto& avatarElement = avatarArea.AddComponent<Platform::LayoutElement>();
    avatarElement.SetPreferredWidth(AvatarSide);
    UI::LoadableImage& avatar = BotAvatar(avatarArea);
    // The band's offsets are replaced right away, since the left and right insets differ. The left
    // one is 200 + 66 = 266: 30 before the avatar, its 200, and a gap of 36. The name runs from 60
    // to 120 and the description from 132 to 232.
    Platform::Node& name = BotBand(root, "Name", 0, 60, 60);
    name.Transform().SetOffsetMin({AvatarSide + 66, -120});
    name.Transform().SetOffsetMax({-30, -60});
    Platform::Text& nameText = BotLabel(name, 42, BotInk);
    Platform::Node& description = BotBand(root, "Description", 0, 132, 100);
    description.Transform().SetOffsetMin({AvatarSide + 66, -232});
    description.Transform().SetOffsetMax({-30, -132});
    Platform::Text& descriptionText = BotLabel(description, 32, BotMuted);
    root.AddComponent<BotCardView>().SetViews(&button, &avatar, &avatarElement, &nameText, &descriptionText);
}

void BuildAllBotsScreen(Platform::Node& root)
{
    root.SetName(std::string(AllBotsScreen::ScreenType));
    root.Transform().FillParent();
    root.AddComponent<Platform::Image>().SetColor(Platform::Color(0.97f, 0.97f, 0.98f, 1.0f));
    auto& screen = root.AddComponent<AllBotsScreen>();

    Platform::Node& bar = root.CreateChild("TopBar");
    Platform::RectTransform& barRect = bar.Transform();
    barRect.SetAnchorMin({0, 1});
    barRect.SetAnchorMax({1, 1});
    barRect.SetPivot({0.5f, 1});
    barRect.SetSizeDelta({0, 168});
    bar.AddComponent<Platform::Image>().SetColor(Platform::Color::White());
    // Insets of 168 on both sides match the close button's width, which keeps the title clear of
    // it and still centred in the bar.
    Platform::Node& title = BotBand(bar, "Title", 168, 45, 78);
    Platform::Text& titleText = BotLabel(title, 51, BotInk, Platform::HorizontalTextAlignment::Center);
    BotLocalized(title, titleText, "all_bots_title");
    Platform::Node& close = bar.CreateChild("CloseButton");
    Platform::RectTransform& closeRect = close.Transform();
    closeRect.SetAnchorMin({0, 0});
    closeRect.SetAnchorMax({0, 1});
    closeRect.SetPivot({0, 0.5f});
    closeRect.SetSizeDelta({168, 0});
    close.AddComponent<Platform::Image>().SetColor(Platform::Color::White());
    auto& closeButton = close.AddComponent<Platform::Button>();
    UI::AppIcons::AddIcon(close, UI::AppIcons::Back, BotInk, 84, {0.5f, 0.5f}, {0, 0}).GetNode().SetName("Arrow");

    Platform::Node& list = root.CreateChild("List");
    Platform::RectTransform& listRect = list.Transform();
    listRect.SetAnchorMin({0, 0});
    listRect.SetAnchorMax({1, 1});
    // The list starts 3 units below the 168-unit bar and stops 42 above the create button, whose
    // top is at 168.
    listRect.SetOffsetMin({0, 210});
    listRect.SetOffsetMax({0, -171});
    list.AddComponent<Platform::RectMask2D>();
    list.AddComponent<Platform::Image>().SetColor(Platform::Color(1, 1, 1, 0)); // takes the drags
    Platform::Node& content = list.CreateChild("Content");
    Platform::RectTransform& contentRect = content.Transform();
    contentRect.SetAnchorMin({0, 1});
    contentRect.SetAnchorMax({1, 1});
    contentRect.SetPivot({0.5f, 1});
    contentRect.SetSizeDelta({0, 0});
    auto& scroll = list.AddComponent<Platform::ScrollRect>();
    scroll.SetHorizontal(false);
    scroll.SetVertical(true);
    scroll.SetViewport(&listRect);
    scroll.SetContent(&contentRect);
    auto& scroller = list.AddComponent<Platform::RecyclingScroller>();

    Platform::Node& create = root.CreateChild("CreateBotButton");
    Platform::RectTransform& createRect = create.Transform();
    createRect.SetAnchorMin({0, 0});
    createRect.SetAnchorMax({1, 0});
    createRect.SetPivot({0.5f, 0});
    createRect.SetOffsetMin({60, 42});
    createRect.SetOffsetMax({-60, 168});
    create.AddComponent<Platform::Image>().SetColor(BotAccent);
    auto& createButton = create.AddComponent<Platform::Button>();
    Platform::Node& createLabel = create.CreateChild("Label");
    createLabel.Transform().FillParent();
    createLabel.Transform().SetOffsetMin({0, 0});
    // The label is aligned to the top, so 36 units of offset bring its line near the middle of the
    // 126-unit button.
    createLabel.Transform().SetOffsetMax({0, -36});
    BotLocalized(createLabel,
                 BotLabel(createLabel, 44, Platform::Color::White(), Platform::HorizontalTextAlignment::Center),
                 "create_bot_btn");
    create.AddComponent<CreateBotButton>().SetViews(&createButton, &screen);

    UI::ScrollerControllerSettings settings;
    settings.dataViewTemplate = std::string(BotCardView::TemplatePath);
    settings.containerTemplate = std::string(BotCardRowTemplate);
    // On a canvas 1080 wide, padding of 36 on each side leaves 1008, enough for one card of base
    // width 1000 in a row.
    settings.baseSize = {1000, 260};
    settings.spacing = 24;
    settings.containerPadding = {36, 36, 12, 12};
    // The screen opens with bots that the panel has already loaded, so the list asks for no
    // loading rows.
    settings.loadingPlaceholderRows = 0;
    screen.SetViews(&closeButton, &scroller, std::move(settings));
}

} // namespace

// Stores builders only; a tree is built when its path is instantiated. No state is kept here, so
// several registries can be filled, as the tests do with two.
void BotTemplates::Register(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(BotView::TemplatePath), BuildBotView);
    templates.Register(std::string(BotPanelView::TemplatePath), BuildBotPanel);
    templates.Register(std::string(BotCardView::TemplatePath), BuildBotCardView);
    templates.Register(std::string(BotCardRowTemplate),
                       [](Platform::Node& root) { root.AddComponent<UI::ScrollerDataViewsContainer>(); });
    templates.Register(std::string(AllBotsScreen::TemplatePath), BuildAllBotsScreen);
}

} // namespace Orvane::Ugmc
