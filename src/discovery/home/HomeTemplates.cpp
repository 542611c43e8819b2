/*
 * Builds the node trees of the home screen in code and registers them as named templates. A
 * typical builder creates the nodes, gathers pointers to them in a Parts struct and hands that to
 * the component which runs the view. Templates refer to one another by name only: a feed names its
 * carousel item, a block names its card, and the block settings map block keys to templates. The
 * home panel is not a template itself; it is built straight into a given node, with a category
 * strip above five feeds. Many sizes are repeated between a card, its list and its carousel, and
 * have to be changed together.
 */
#include "src/discovery/home/HomeTemplates.h"

#include <array>
#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RecyclingScroller.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/discovery/DiscoveryTemplateNodes.h"
#include "src/discovery/IYouMayAlsoLike.h"
#include "src/discovery/MainScreenTemplates.h"
#include "src/discovery/home/BannersCarousel.h"
#include "src/discovery/home/HomeSimpleBlocks.h"
#include "src/discovery/home/HomeTab.h"
#include "src/discovery/home/HomeTabBlocks.h"
#include "src/discovery/home/HomeTabCards.h"
#include "src/discovery/home/HomeTabCategoryTab.h"
#include "src/discovery/home/HomeTabNavigationButton.h"
#include "src/discovery/home/HomeTabToonsCarousel.h"
#include "src/discovery/home/SpotlightScreen.h"
#include "src/discovery/home/YouMayAlsoLike.h"
#include "src/screens/tabs/TabSelector.h"
#include "src/screens/tabs/TabSelectorButtonWithColorTransition.h"
#include "src/series/cards/CardTemplates.h"
#include "src/series/cards/ToonCard.h"
#include "src/series/cards/ToonCardTemplates.h"
#include "src/series/cards/VideoPreviewSlot.h"
#include "src/series/likes/LikesFavoritesCounter.h"
#include "src/ui/CustomScrollRect.h"
#include "src/ui/LoadableImage.h"
#include "src/ui/ScrollRectRefreshIndicator.h"
#include "src/ui/ScrollRectWithEventRelay.h"
#include "src/ui/buttons/MultiGraphicsButton.h"
#include "src/ui/carousel/InfiniteCarousel.h"
#include "src/ui/carousel/InfiniteCarouselAutoScroller.h"
#include "src/ui/carousel/InfiniteCarouselPanel.h"
#include "src/ui/helpers/AppIcons.h"
#include "src/ui/helpers/IconsSettings.h"
#include "src/ui/helpers/TemplateNodes.h"
#include "src/ui/helpers/UrlButton.h"

namespace Orvane::Discovery {

namespace {

using H = HomeTemplates;

const Platform::Color HomePage{0.96f, 0.96f, 0.97f, 1};
const Platform::Color HomeBar{1, 1, 1, 1};
const Platform::Color HomeInk{0.13f, 0.13f, 0.16f, 1};
const Platform::Color HomeMuted{0.5f, 0.5f, 0.56f, 1};
const Platform::Color HomeAccent{0.36f, 0.27f, 0.93f, 1};
const Platform::Color HomeCoverFill{0.86f, 0.87f, 0.9f, 1};
const Platform::Color HomeCardFill{1, 1, 1, 1};
constexpr float HomeMargin = 32;
// Height of the header band over a block's list. It counts both in the list's top offset and in
// the block's total height, so the two move together.
constexpr float BlockHeaderHeight = 88;

// Adds a child with zero insets on all four sides, so it follows the parent's size.
Platform::Node& Fill(Platform::Node& parent, const char* name)
{
    return UI::InsetNode(parent, name, 0, 0, 0, 0);
}

// A reference to the function rather than a wrapper. Default arguments do not carry over through
// it, so each call here has to pass its alignment.
constexpr auto& HomeCaption = UI::KeyLabel;

// A masked picture area whose picture fades in once loaded.
UI::LoadableImage& HomeCover(Platform::Node& area)
{
    // This image is both the shape of the mask and the visible placeholder: showing the mask
    // graphic keeps the grey fill in view until the picture has faded in.
    area.AddComponent<Platform::Image>().SetColor(HomeCoverFill);
    area.AddComponent<Platform::Mask>().SetShowMaskGraphic(true);
    Platform::Node& picture = Fill(area, "Picture");
    auto& image = picture.AddComponent<Platform::Image>();
    // Starts fully transparent. An opaque white image without a sprite would cover the placeholder
    // fill before the picture arrives.
    image.SetColor(Platform::Color(1, 1, 1, 0));
    image.SetRaycastTarget(false);
    auto& cover = picture.AddComponent<UI::LoadableImage>();
    cover.SetImage(&image);
    cover.SetChangeAlphaAfterLoad(true);
    cover.SetFade(1.0f, 0.2f);
    cover.SetIsSetNativeSize(false);
    cover.SetScaleToDisplaySize(true);
    return cover;
}

// A horizontal list that hands vertical drags to the feed; its cards are laid out in a row.
Platform::Node& HorizontalList(Platform::Node& parent, float top, float height, float spacing)
{
    Platform::Node& list = UI::TopBandNode(parent, "List", 0, 0, top, height);
    list.AddComponent<Platform::RectMask2D>();
    // Invisible, but it gives the list a surface that can be hit, so a drag can also start in the
    // gaps between the cards.
    list.AddComponent<Platform::Image>().SetColor(Platform::Color(1, 1, 1, 0));
    Platform::Node& content = list.CreateChild("Content");
    Platform::RectTransform& rect = content.Transform();
    // Pinned to the left edge at full height, with its pivot on that edge, so the content grows
    // only to the right as cards are added.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 1});
    rect.SetPivot({0, 0.5f});
    rect.SetSizeDelta({0, 0});
    auto& row = content.AddComponent<Platform::HorizontalLayoutGroup>();
    row.SetPadding({static_cast<int>(HomeMargin), static_cast<int>(HomeMargin), 0, 0});
    row.SetSpacing(spacing);
    // With size control and forced expansion off, the row only places the cards, and each keeps
    // the size its own template gave it.
    row.SetChildControlWidth(false);
    row.SetChildControlHeight(false);
    row.SetChildForceExpandWidth(false);
    row.SetChildForceExpandHeight(false);
    // Makes the content as wide as its cards, which gives the scroll its range. Three cards of 300
    // with a spacing of 24 need 32 + 900 + 48 + 32 = 1012.
    content.AddComponent<Platform::ContentSizeFitter>().SetHorizontalFit(
        Platform::ContentSizeFitter::FitMode::PreferredSize);
    auto& scroll = list.AddComponent<UI::ScrollRectWithEventRelay>();
    scroll.SetHorizontal(true);
    scroll.SetVertical(false);
    scroll.SetViewport(&list.Transform());
    scroll.SetContent(&rect);
    // The content is returned, not the list around it, because that is where the cards have to be
    // added.
    return content;
}

// A block of the feed: header with its optional see-all button, then its horizontal list.
template <class TBlock>
void BuildListBlock(Platform::Node& root, const char* name, std::string_view cardTemplate, float listHeight)
{
    root.SetName(name);
    // The children are placed at fixed offsets and report no height to the feed's column, so the
    // block states its own: header, list and 24 below. A list of 540 gives 88 + 540 + 24 = 652.
    root.AddComponent<Platform::LayoutElement>().SetPreferredHeight(BlockHeaderHeight + listHeight + 24);
    HomeTabListBlockParts parts;
    // The right inset of 240 keeps the title clear of the see-all button, which starts at 860 on a
    // layout 1080 wide, where the title ends at 840.
    Platform::Node& header = UI::TopBandNode(root, "Header", HomeMargin, 240, 0, BlockHeaderHeight);
    parts.header = &UI::MiddleText(header, 44, HomeInk);
    Platform::Node& seeAll = UI::TopLeftNode(root, "SeeAll", 1080 - 220, 12, 200, 64);
    // The transparent image makes the whole 200 by 64 area clickable, not just the right-aligned
    // caption.
    seeAll.AddComponent<Platform::Image>().SetColor(Platform::Color(1, 1, 1, 0));
    parts.seeAllButton = &seeAll.AddComponent<Platform::Button>();
    HomeCaption(seeAll, "home_see_all", 32, HomeAccent, Platform::HorizontalTextAlignment::Right);
    parts.listContent = &HorizontalList(root, BlockHeaderHeight, listHeight, 24);
    // Only the name is stored and no card is built here. The template must be registered by the
    // time the block creates its cards.
    parts.cardTemplate = std::string(cardTemplate);
    root.AddComponent<TBlock>().SetParts(std::move(parts));
}

// Gives a card its fixed size and white face. Both anchors sit at one point, the middle of the
// left edge, so the size delta is the card's actual size. The same width is also given as the
// preferred width for layouts that ask for it. The card's height should match the list height its
// block is registered with.
Platform::Node& CardRoot(Platform::Node& root, const char* name, float width, float height)
{
    root.SetName(name);
    root.Transform().SetAnchorMin({0, 0.5f});
    root.Transform().SetAnchorMax({0, 0.5f});
    root.Transform().SetSizeDelta({width, height});
    root.AddComponent<Platform::LayoutElement>().SetPreferredWidth(width);
    root.AddComponent<Platform::Image>().SetColor(HomeCardFill);
    return root;
}

// The editors'-choice cards: a blurred backdrop, the cover, the texts and the open button.
HomeTabTitleCard::Parts EditorsChoiceParts(Platform::Node& root, float width, float coverHeight, HomeTabBlurParts* blur)
{
    // The positions below are measured from the bottom of the cover. With a cover of 300, the name
    // spans 312 to 368, the tags 370 to 410 and the description 416 to 536. A null blur builds the
    // card without a backdrop; otherwise the caller's struct is filled in as a second result.
    HomeTabTitleCard::Parts parts;
    if (blur) {
        // Created before the cover and the texts, because later siblings are drawn on top of
        // earlier ones.
        Platform::Node& backdrop = Fill(root, "BlurBackground");
        blur->blurBackground = &backdrop.AddComponent<Platform::Image>();
        blur->blurBackground->SetRaycastTarget(false);
        blur->blurBackground->SetColor(Platform::Color(1, 1, 1, 0.35f));
        // One logo picture in three tints, stored in this order as the sprites the card can use
        // for its backdrop.
        const Platform::Color tints[] = {{0.85f, 0.8f, 1, 1}, {1, 0.85f, 0.85f, 1}, {0.8f, 0.95f, 0.9f, 1}};
        for (const Platform::Color& tint : tints)
            blur->blurSprites.push_back(UI::AppIcons::Picture(UI::AppIcons::Logo, tint, tint));
    }
    parts.cover = &HomeCover(UI::TopLeftNode(root, "Cover", 0, 0, width, coverHeight));
    parts.button = &root.AddComponent<UI::MultiGraphicsButton>();
    parts.name = &UI::MiddleText(UI::TopBandNode(root, "Name", 24, 24, coverHeight + 12, 56), 38, HomeInk);
    parts.tag0 = &UI::MiddleText(UI::TopLeftNode(root, "Tag0", 24, coverHeight + 70, 220, 40), 28, HomeAccent);
    parts.tag1 = &UI::MiddleText(UI::TopLeftNode(root, "Tag1", 250, coverHeight + 70, 220, 40), 28, HomeAccent);
    Platform::Node& description = UI::TopBandNode(root, "Description", 24, 24, coverHeight + 116, 120);
    parts.description = &UI::MiddleText(description, 28, HomeMuted);
    // The description band is 120 high for a text size of 28, so long text may wrap onto several
    // lines rather than run on in one.
    parts.description->SetWrappingMode(Platform::TextWrappingMode::Normal);
    return parts;
}

// The only editors'-choice card with an episode strip. The blur parts are moved into the card, so
// they must not be used after that call.
void BuildComicCard(Platform::Node& root)
{
    CardRoot(root, "EditorsChoiceComicCard", 860, 640);
    HomeTabBlurParts blur;
    HomeTabTitleCard::Parts parts = EditorsChoiceParts(root, 860, 300, &blur);
    auto& card = root.AddComponent<HomeTabStaffPickedToonCard>();
    card.SetTitleParts(parts);
    card.SetBlurParts(std::move(blur));
    Platform::Node& strip = UI::TopBandNode(root, "Episodes", 0, 0, 520, 110);
    // The strip is a horizontal list inside a card that itself sits in a horizontal list. Its
    // height of 110 equals the episode card's. The card receives the row to fill, the name of the
    // template to fill it with, and the band around the row.
    Platform::Node& content = HorizontalList(strip, 0, 110, 12);
    card.SetStrip(&content, std::string(H::EpisodeCard), &strip);
}

// A small cover that is one button as a whole. Its height of 110 has to match the strip in the
// comic card.
void BuildEpisodeCard(Platform::Node& root)
{
    CardRoot(root, "EditorsChoiceEpisodeCard", 80, 110);
    UI::LoadableImage& cover = HomeCover(Fill(root, "Cover"));
    auto& button = root.AddComponent<Platform::Button>();
    root.AddComponent<HomeTabStaffPickedEpisodeCard>().SetParts(&button, &cover);
}

// Also used for the audio blocks, which the block settings map to the novel template. It has the
// comic card's top part without the episode strip, and so is 100 lower.
void BuildNovelCard(Platform::Node& root)
{
    CardRoot(root, "EditorsChoiceNovelCard", 860, 540);
    HomeTabBlurParts blur;
    HomeTabTitleCard::Parts parts = EditorsChoiceParts(root, 860, 300, &blur);
    // Must be set before the parts are handed over, like the cover types in the other builders,
    // since the card is given them as they stand at that moment.
    parts.requestLikes = false;
    auto& card = root.AddComponent<HomeTabStaffPickedNovelCard>();
    card.SetTitleParts(parts);
    card.SetBlurParts(std::move(blur));
}

void BuildShowCard(Platform::Node& root)
{
    CardRoot(root, "EditorsChoiceShowCard", 400, 960);
    // The null argument leaves out the blurred backdrop, so this card needs no blur parts.
    HomeTabTitleCard::Parts parts = EditorsChoiceParts(root, 400, 680, nullptr);
    // Shows prefer the tall cover, and the horizontal one is named as the fallback.
    parts.coverType = Protocol::CoverType::Vertical;
    parts.fallbackCoverType = Protocol::CoverType::Horizontal;
    root.AddComponent<HomeTabStaffPickedShowCard>().SetTitleParts(parts);
}

// A compact card for the spotlight block and the you-may-also-like list. It runs on the same
// component as the editors'-choice show card, but sets neither a second tag nor a description, so
// those parts keep their defaults.
void BuildTitleCard(Platform::Node& root)
{
    CardRoot(root, "TitleCard", 300, 520);
    HomeTabTitleCard::Parts parts;
    // Both types are the same, so falling back cannot bring in a cover of another shape.
    parts.coverType = parts.fallbackCoverType = Protocol::CoverType::Vertical;
    parts.cover = &HomeCover(UI::TopLeftNode(root, "Cover", 0, 0, 300, 420));
    parts.button = &root.AddComponent<UI::MultiGraphicsButton>();
    parts.name = &UI::MiddleText(UI::TopBandNode(root, "Name", 12, 12, 428, 48), 32, HomeInk);
    parts.tag0 = &UI::MiddleText(UI::TopLeftNode(root, "Tag0", 12, 476, 280, 36), 26, HomeMuted);
    root.AddComponent<HomeTabStaffPickedShowCard>().SetTitleParts(parts);
}

void BuildRankingCard(Platform::Node& root)
{
    CardRoot(root, "RankingCard", 300, 540);
    HomeTabTitleCard::Parts parts;
    parts.coverType = parts.fallbackCoverType = Protocol::CoverType::Vertical;
    // The area is kept in a variable because it is used twice: for the cover here, and further
    // down as the parent of the category tag, which thereby lies inside the cover's mask.
    Platform::Node& coverArea = UI::TopLeftNode(root, "Cover", 0, 0, 300, 420);
    parts.cover = &HomeCover(coverArea);
    parts.button = &root.AddComponent<UI::MultiGraphicsButton>();
    parts.name = &UI::MiddleText(UI::TopBandNode(root, "Name", 12, 12, 428, 48), 32, HomeInk);
    WeeklyRankingsToonCard::RankParts rank;
    // Added after the cover so that the place badge is drawn over its top left corner.
    Platform::Node& place = UI::TopLeftNode(root, "Place", 12, 12, 72, 72);
    rank.placeBackground = &place.AddComponent<Platform::Image>();
    // Leaves clicks on the badge to the card below it.
    rank.placeBackground->SetRaycastTarget(false);
    rank.placeText = &UI::MiddleText(Fill(place, "Text"), 40, HomeBar, Platform::HorizontalTextAlignment::Center);
    rank.colors = {{0.95f, 0.68f, 0.1f, 1}, {0.62f, 0.64f, 0.7f, 1}, {0.8f, 0.5f, 0.3f, 1}, HomeAccent};
    Platform::Node& likes = UI::TopLeftNode(root, "Likes", 12, 480, 130, 40);
    UI::AppIcons::AddIcon(likes, UI::AppIcons::Like, HomeMuted, 36, {0, 0.5f}, {18, 0});
    // The count starts at 44, past the 36 wide icon, and ends at 44 + 86 = 130, the width of the
    // group. The views group works the same way with 44 + 96 = 140. The two groups span 12 to 142
    // and 150 to 290, inside the card's 300.
    Platform::Text& likesText = UI::MiddleText(UI::TopLeftNode(likes, "Count", 44, 0, 86, 40), 26, HomeMuted);
    rank.likesCounter = &likes.AddComponent<Series::LikesFavoritesCounter>();
    rank.likesCounter->SetCounterText(&likesText);
    Platform::Node& views = UI::TopLeftNode(root, "Views", 150, 480, 140, 40);
    UI::AppIcons::AddIcon(views, UI::AppIcons::Show, HomeMuted, 36, {0, 0.5f}, {18, 0});
    rank.views = &UI::MiddleText(UI::TopLeftNode(views, "Count", 44, 0, 96, 40), 26, HomeMuted);
    rank.contentCategoryTag = &Series::CardTemplates::BuildContentCategoryTag(coverArea, 12, 360);
    auto& card = root.AddComponent<WeeklyRankingsToonCard>();
    card.SetTitleParts(parts);
    card.SetRankParts(std::move(rank));
}

// The picture fills the card and the white name is laid over it, so the name has to be created
// after the picture.
void BuildGenreCard(Platform::Node& root)
{
    CardRoot(root, "GenreCard", 260, 160);
    UI::LoadableImage& image = HomeCover(Fill(root, "Image"));
    auto& button = root.AddComponent<UI::MultiGraphicsButton>();
    Platform::Text& name =
        UI::MiddleText(Fill(root, "Name"), 34, Platform::Color(1, 1, 1, 1), Platform::HorizontalTextAlignment::Center);
    root.AddComponent<GenreCard>().SetParts(&button, &image, &name);
}

// The shows' item sizes its mask by offsets from its own height; the others by heights.
template <class TItem>
TItem& BuildCarouselItem(Platform::Node& root, float focusedHeight, float unfocusedHeight)
{
    // The item is 40 lower than the carousel around it. The mask starts at this height and the
    // selection then changes the mask only; the item itself keeps its size.
    constexpr float ItemHeight = H::CarouselHeight - 40;
    root.SetName("HomeCarouselItem");
    // The width of 560 has to equal the panel width set on the carousel in BuildCategory, which
    // spaces its panels by that number.
    root.Transform().SetSizeDelta({560, ItemHeight});
    HomeTabToonsCarouselItem::Parts parts;
    parts.coverType = Protocol::CoverType::Vertical;
    parts.focusedHeight = focusedHeight;
    parts.unfocusedHeight = unfocusedHeight;
    Platform::Node& mask = root.CreateChild("Mask");
    Platform::RectTransform& maskRect = mask.Transform();
    // Full width, with both vertical anchors at the middle. The height therefore comes from the
    // size delta alone, and the mask shrinks evenly from above and below.
    maskRect.SetAnchorMin({0, 0.5f});
    maskRect.SetAnchorMax({1, 0.5f});
    maskRect.SetSizeDelta({0, ItemHeight});
    parts.maskContainer = &maskRect;
    // The cover has to be the first thing added to the mask: the shows' template later takes the
    // mask's child 0 as the picture that holds the video preview.
    parts.cover = &HomeCover(mask);
    // The mask's height follows the selection, so a picture scaled to the height it had when it
    // arrived would be stretched from that size at rest: it is kept at its own size instead.
    parts.cover->SetScaleToDisplaySize(false);
    parts.button = &root.AddComponent<Platform::Button>();
    // An invisible image over the full item, so the button can also be hit in the part the
    // shrunken mask leaves free.
    root.AddComponent<Platform::Image>().SetColor(Platform::Color(1, 1, 1, 0));
    Platform::Node& bottom = UI::TopBandNode(mask, "Bottom", 0, 0, ItemHeight - 150, 150);
    // The band is created against the top edge and then moved to the bottom one. With anchors and
    // pivot at the bottom, and the position reset after them, it stays on the mask's lower edge
    // while the mask changes height. Its own height of 150 is kept.
    bottom.Transform().SetAnchorMin({0, 0});
    bottom.Transform().SetAnchorMax({1, 0});
    bottom.Transform().SetPivot({0.5f, 0});
    bottom.Transform().SetAnchoredPosition({0, 0});
    bottom.AddComponent<Platform::Image>().SetColor(Platform::Color(0, 0, 0, 0.45f));
    // Lets the dark band, the name and both tags fade as one. The category tag is added to the
    // mask instead, outside this group, and does not fade with them.
    parts.bottomContainerCanvasGroup = &bottom.AddComponent<Platform::CanvasGroup>();
    parts.nameText = &UI::MiddleText(UI::TopBandNode(bottom, "Name", 24, 24, 16, 60), 40, HomeBar);
    parts.tag0Text = &UI::MiddleText(UI::TopLeftNode(bottom, "Tag0", 24, 84, 240, 44), 28, HomeBar);
    parts.tag1Text = &UI::MiddleText(UI::TopLeftNode(bottom, "Tag1", 270, 84, 240, 44), 28, HomeBar);
    parts.contentCategoryTag = &Series::CardTemplates::BuildContentCategoryTag(mask, 16, 16);
    auto& item = root.AddComponent<TItem>();
    item.SetParts(parts);
    // Returned so that a template can add what only its own item type has, such as the video
    // preview.
    return item;
}

void BuildNavigationButton(Platform::Node& root)
{
    root.SetName("HomeNavigationButton");
    root.Transform().SetSizeDelta({240, 88});
    // The row in BuildCategory does not control its children's widths, so the size delta above
    // sets the real size. This passes the same 240 on as the preferred width.
    root.AddComponent<Platform::LayoutElement>().SetPreferredWidth(240);
    root.AddComponent<Platform::Image>().SetColor(HomeBar);
    HomeTabNavigationButton::Parts parts;
    parts.button = &root.AddComponent<UI::MultiGraphicsButton>();
    // The comic icon is only the initial picture; the settings below carry the icons that can
    // replace it by name.
    parts.icon = &UI::AppIcons::AddIcon(root, UI::AppIcons::Comic, HomeAccent, 48, {0, 0.5f}, {44, 0});
    Platform::Node& label = UI::TopLeftNode(root, "Label", 76, 0, 156, 88);
    parts.textLocalizer = &UI::MiddleLabel(label, 30, HomeInk);
    std::vector<UI::IconsSettings::IconData> icons;
    // The list holds the names a navigation button can find an icon for. Both picture slots of an
    // entry get the same sprite, so the two do not differ in looks. To support another icon, add
    // its name here.
    for (std::string_view name : {UI::AppIcons::Comic, UI::AppIcons::Novel, UI::AppIcons::Show, UI::AppIcons::Audio,
                                  UI::AppIcons::Favorite, UI::AppIcons::Like})
        icons.push_back({std::string(name), UI::AppIcons::Sprite(name), UI::AppIcons::Sprite(name)});
    parts.iconsSettings = std::make_shared<UI::IconsSettings>(std::move(icons));
    root.AddComponent<HomeTabNavigationButton>().SetParts(std::move(parts));
}

// One category feed: the top carousel, the navigation row and the blocks, pulled down to reload.
HomeTabCategoryTab& BuildCategory(Platform::Node& feeds, const char* name, Protocol::ToonTypeFlags contentType,
                                  Platform::CanvasGroup*& group, std::string_view itemTemplate = H::CarouselItem)
{
    // Puts a complete feed under the given parent. The canvas group comes back through the
    // reference parameter, because the tab selector needs it while the caller needs the returned
    // tab.
    Platform::Node& panel = Fill(feeds, name);
    group = &panel.AddComponent<Platform::CanvasGroup>();
    panel.AddComponent<Platform::RectMask2D>();
    panel.AddComponent<Platform::Image>().SetColor(Platform::Color(1, 1, 1, 0)); // takes the drags
    Platform::Node& content = panel.CreateChild("Content");
    Platform::RectTransform& contentRect = content.Transform();
    // Pinned to the top edge at full width with its pivot there, so the column grows downwards as
    // blocks are added and the top of the feed stays in place.
    contentRect.SetAnchorMin({0, 1});
    contentRect.SetAnchorMax({1, 1});
    contentRect.SetPivot({0.5f, 1});
    contentRect.SetSizeDelta({0, 0});
    auto& column = UI::FittedColumn(content);
    column.SetPadding({0, 0, 16, 48});
    column.SetSpacing(16);
    auto& scroll = panel.AddComponent<UI::CustomScrollRect>();
    scroll.SetContent(&contentRect);
    scroll.SetViewport(&panel.Transform());
    scroll.SetHorizontal(false);

    // Created first and followed by the navigation row. A column lays its children out in order,
    // so blocks appended to the same content later come below both.
    Platform::Node& carouselNode = content.CreateChild("TopCarousel");
    carouselNode.AddComponent<Platform::LayoutElement>().SetPreferredHeight(H::CarouselHeight);
    Platform::Node& strip = Fill(carouselNode, "Carousel");
    strip.AddComponent<Platform::Image>().SetColor(Platform::Color(0, 0, 0, 0));
    auto& carousel = strip.AddComponent<UI::InfiniteCarousel>();
    // Equal to the width of the item template's root. With the spacing of 24, the centres of
    // neighbouring panels are 584 apart.
    carousel.SetPanelWidth(560);
    carousel.SetHorizontalSpacing(24);
    auto& autoScroller = strip.AddComponent<UI::InfiniteCarouselAutoScroller>();
    autoScroller.SetCarousel(&carousel);
    // Off at first, since the carousel begins with placeholders, which should not turn on their
    // own.
    autoScroller.SetEnabled(false);
    auto& topCarousel = carouselNode.AddComponent<HomeTabToonsCarousel>();
    // The values follow the field order of HomeTabToonsCarousel::Parts: template, carousel, number
    // of placeholders, auto scroller. Reordering those fields would break this line.
    topCarousel.SetParts({std::string(itemTemplate), &carousel, 3, &autoScroller});

    Platform::Node& navigation = content.CreateChild("NavigationButtons");
    // The height is the button's 88 plus the row's padding of 8 above and 8 below. A change to the
    // button template has to be carried over here.
    navigation.AddComponent<Platform::LayoutElement>().SetPreferredHeight(104);
    Platform::Node& buttons = Fill(navigation, "Buttons");
    auto& row = buttons.AddComponent<Platform::HorizontalLayoutGroup>();
    row.SetPadding({static_cast<int>(HomeMargin), static_cast<int>(HomeMargin), 8, 8});
    row.SetSpacing(16);
    row.SetChildControlWidth(false);
    row.SetChildControlHeight(false);
    row.SetChildForceExpandWidth(false);
    row.SetChildForceExpandHeight(false);
    // There are no buttons yet, so the row starts hidden. The tab gets both the container to show
    // and the inner node to put buttons in.
    navigation.SetActive(false);

    // A child of the panel rather than of the content, so it stays in place while the feed is
    // pulled. At 500 with a width of 80, its centre is at 540, the middle of a layout 1080 wide.
    Platform::Node& spinner = UI::TopLeftNode(panel, "RefreshIndicator", 500, 16, 80, 80);
    Platform::Image& spinnerImage =
        UI::AppIcons::SetIcon(spinner.AddComponent<Platform::Image>(), UI::AppIcons::Reload, HomeAccent);
    spinnerImage.SetRaycastTarget(false);
    // Invisible at rest. The indicator receives both the scroll and this image, to bring it in on
    // a pull.
    spinnerImage.SetAlpha(0);
    auto& refresh = panel.AddComponent<UI::ScrollRectRefreshIndicator>();
    refresh.Setup(&scroll, &spinnerImage);

    HomeTabCategoryTab::Parts parts;
    // Each feed gets its own settings object, built afresh by this call.
    parts.blocksSettings = H::BlocksSettings();
    parts.contentType = contentType;
    parts.scrollRect = &scroll;
    parts.refreshIndicator = &refresh;
    // The content that already holds the carousel and the navigation row, so all parts of the feed
    // scroll as one.
    parts.blocksRoot = &content;
    parts.carousel = &topCarousel;
    parts.navigationButtonsContainer = &navigation;
    parts.navigationButtonsRoot = &buttons;
    parts.navigationButtonTemplate = std::string(H::NavigationButton);
    auto& tab = panel.AddComponent<HomeTabCategoryTab>();
    tab.SetParts(std::move(parts));
    return tab;
}

// A full screen with a header and a recycled grid of title cards. Unlike the blocks, it does not
// fill a row with a card for each title but describes the rows to a scroller.
void BuildSpotlightScreen(Platform::Node& root)
{
    root.SetName(std::string(SpotlightScreen::ScreenType));
    root.Transform().FillParent();
    root.AddComponent<Platform::Image>().SetColor(HomePage);
    root.AddComponent<Platform::CanvasGroup>();
    Platform::Node& header = UI::TopBandNode(root, "Header", 0, 0, 0, MainScreenTemplates::HeaderHeight);
    header.AddComponent<Platform::Image>().SetColor(HomeBar);
    Platform::Node& close = UI::TopLeftNode(header, "Close", 24, 24, 102, 102);
    UI::AppIcons::SetIcon(close.AddComponent<Platform::Image>(), UI::AppIcons::Back, HomeInk);
    auto& closeButton = close.AddComponent<Platform::Button>();
    Platform::Text& title = UI::MiddleText(UI::TopBandNode(header, "Title", 150, 24, 24, 102), 52, HomeInk);

    Platform::Node& list = Fill(root, "List");
    // The list fills the screen and its top edge is then lowered by the header's height, so the
    // cards start below the header on any screen size.
    list.Transform().SetOffsetMax({0, -MainScreenTemplates::HeaderHeight});
    list.AddComponent<Platform::RectMask2D>();
    list.AddComponent<Platform::Image>().SetColor(Platform::Color(1, 1, 1, 0));
    // No layout group or fitter is added to this content, unlike that of the feeds: arranging the
    // rows is left to the recycling scroller.
    Platform::Node& content = list.CreateChild("Content");
    Platform::RectTransform& contentRect = content.Transform();
    contentRect.SetAnchorMin({0, 1});
    contentRect.SetAnchorMax({1, 1});
    contentRect.SetPivot({0.5f, 1});
    contentRect.SetSizeDelta({0, 0});
    auto& scroll = list.AddComponent<Platform::ScrollRect>();
    scroll.SetHorizontal(false);
    scroll.SetVertical(true);
    scroll.SetViewport(&list.Transform());
    scroll.SetContent(&contentRect);
    auto& scroller = list.AddComponent<Platform::RecyclingScroller>();
    UI::ScrollerControllerSettings settings;
    // Two templates work together: a row container and the cards placed in it. Neither is
    // registered by Register below, so both have to be in the registry before the list is filled.
    settings.dataViewTemplate = std::string(Series::ToonCardTemplates::ToonCard);
    settings.containerTemplate = std::string(MainScreenTemplates::LibraryRow);
    // The extra 24 in height makes room for the container's padding of 12 above and 12 below.
    // Changing one means changing the other.
    settings.baseSize = {Series::ToonCardTemplates::LibraryCardWidth, Series::ToonCardTemplates::ToonCardHeight + 24};
    settings.containerPadding = {32, 32, 12, 12};
    root.AddComponent<SpotlightScreen>().SetParts(&closeButton, &title, &scroller, std::move(settings));
}

// Takes its size from the node it is placed in and sets none itself. It needs 72 for the header
// and 520 for the list, 592 in all. The 520 is the height of TitleCard.
void BuildYouMayAlsoLike(Platform::Node& root)
{
    root.SetName("YouMayAlsoLike");
    root.Transform().FillParent();
    HomeCaption(UI::TopBandNode(root, "Header", HomeMargin, HomeMargin, 0, 72), "you_may_also_like", 40, HomeInk,
                Platform::HorizontalTextAlignment::Left);
    Platform::Node& content = HorizontalList(root, 72, 520, 24);
    root.AddComponent<YouMayAlsoLike>().SetParts(&content, std::string(H::TitleCard));
}

// Has the same measures as TitleCard but runs on the card type for library titles, so its parts
// are of another struct. The name spans 428 to 476 and the tag 476 to 512, within the card's 520.
void BuildContinueReadingCard(Platform::Node& root)
{
    CardRoot(root, "ContinueReadingCard", 300, 520);
    Series::ToonCard<Protocol::LibraryToonResource>::Parts parts;
    parts.coverType = Protocol::CoverType::Vertical;
    parts.loadableImage = &HomeCover(UI::TopLeftNode(root, "Cover", 0, 0, 300, 420));
    parts.button = &root.AddComponent<UI::MultiGraphicsButton>();
    parts.name = &UI::MiddleText(UI::TopBandNode(root, "Name", 12, 12, 428, 48), 32, HomeInk);
    parts.tag0 = &UI::MiddleText(UI::TopLeftNode(root, "Tag0", 12, 476, 280, 36), 26, HomeMuted);
    root.AddComponent<Series::ToonCard<Protocol::LibraryToonResource>>().SetParts(parts);
}

// Laid out like BuildListBlock, with a total of 88 + 520 + 24 = 632. It is written out separately
// because its header is a fixed localized caption, so no header text is handed to the component.
void BuildContinueReading(Platform::Node& root)
{
    constexpr float ListHeight = 520;
    root.SetName("ContinueReadingBlock");
    root.AddComponent<Platform::LayoutElement>().SetPreferredHeight(BlockHeaderHeight + ListHeight + 24);
    HomeCaption(UI::TopBandNode(root, "Header", HomeMargin, 240, 0, BlockHeaderHeight), "home_continue_reading", 44,
                HomeInk, Platform::HorizontalTextAlignment::Left);
    Platform::Node& seeAll = UI::TopLeftNode(root, "SeeAll", 1080 - 220, 12, 200, 64);
    seeAll.AddComponent<Platform::Image>().SetColor(Platform::Color(1, 1, 1, 0));
    HomeCaption(seeAll, "home_see_all", 32, HomeAccent, Platform::HorizontalTextAlignment::Right);
    HomeTabContinueReading::Parts parts;
    parts.seeAllButton = &seeAll.AddComponent<Platform::Button>();
    parts.listContent = &HorizontalList(root, BlockHeaderHeight, ListHeight, 24);
    parts.cardTemplate = std::string(H::ContinueReadingCard);
    root.AddComponent<HomeTabContinueReading>().SetParts(std::move(parts));
}

// A wide accent button that opens the web version; hidden while it has no address.
void BuildGoWeb(Platform::Node& root, float height)
{
    // Sets no preferred height itself. The feed version gets one where it is registered, while the
    // banner version is sized by its panel.
    root.SetName("GoWebBlock");
    // The button keeps 16 free above and below: a height of 140 gives a button of 108, and 220
    // gives 188.
    Platform::Node& face = UI::TopBandNode(root, "Button", HomeMargin, HomeMargin, 16, height - 32);
    face.AddComponent<Platform::Image>().SetColor(HomeAccent);
    HomeCaption(face, "home_web_version", 38, HomeBar, Platform::HorizontalTextAlignment::Center);
    auto& url = root.AddComponent<UI::UrlButton>();
    url.SetButton(&face.AddComponent<Platform::Button>());
    root.AddComponent<HomeTabGoWebBlockComponent>().SetUrlButton(&url);
}

// Used at two heights, 200 in a feed and 220 in the banners carousel. The face leaves 12 above and
// below, so it is 176 or 196 high, and the text band takes that same height to stay centred on it.
void BuildInfoBanner(Platform::Node& root, float height)
{
    root.SetName("InfoBannerBlock");
    Platform::Node& face = UI::TopBandNode(root, "Banner", HomeMargin, HomeMargin, 12, height - 24);
    face.AddComponent<Platform::Image>().SetColor(Platform::Color(0.9f, 0.88f, 1, 1));
    UI::AppIcons::AddIcon(face, UI::AppIcons::Logo, HomeAccent, 96, {0, 0.5f}, {80, 0});
    // The left inset of 160 keeps the text clear of the 96 wide logo.
    Platform::Node& text = UI::TopBandNode(face, "Text", 160, 24, 0, height - 24);
    HomeCaption(text, "home_info_banner", 38, HomeInk, Platform::HorizontalTextAlignment::Left);
    HomeTabInfoBanner::Parts parts;
    parts.button = &face.AddComponent<Platform::Button>();
    // These are localization keys, not texts. They belong to the info shown from the banner, while
    // the caption on the banner has a key of its own.
    parts.infoHeaderKey = "home_info_header";
    parts.infoDescriptionKey = "home_info_description";
    parts.analyticsScreenId = std::string(H::InfoPopupScreenId);
    root.AddComponent<HomeTabInfoBanner>().SetParts(std::move(parts));
}

// A banner panel of the carousel around one of the simple views.
template <class TBuild>
void BuildBannerPanel(Platform::Node& root, TBuild build)
{
    // The width and height must match the carousel in BuildBannersCarousel, which uses panels 1080
    // wide in a block 220 high.
    constexpr float PanelHeight = 220;
    root.Transform().SetSizeDelta({1080, PanelHeight});
    build(root, PanelHeight);
    // The carousel works with panels, and the simple views are none, so the root gets a plain one
    // beside the view's own component.
    root.AddComponent<UI::InfiniteCarouselPanel>();
}

void BuildBannersCarousel(Platform::Node& root)
{
    root.SetName("BannersCarouselBlock");
    root.AddComponent<Platform::LayoutElement>().SetPreferredHeight(220);
    Platform::Node& strip = Fill(root, "Carousel");
    strip.AddComponent<Platform::Image>().SetColor(Platform::Color(0, 0, 0, 0));
    auto& carousel = strip.AddComponent<UI::InfiniteCarousel>();
    carousel.SetPanelWidth(1080);
    // Panels sit edge to edge and fill the width. The gap seen between two banners comes from the
    // views' own margins, 32 on each side, so 64 in all.
    carousel.SetHorizontalSpacing(0);
    BannersCarousel::Parts parts;
    parts.carousel = &carousel;
    // The keys name the kinds of banner that can appear, and each leads to a panel template. A new
    // kind needs an entry here and a panel registered under that name.
    parts.settings.templatesData = {{"info", std::string(H::InfoBannerPanel)},
                                    {"web_version", std::string(H::GoWebBannerPanel)}};
    root.AddComponent<BannersCarousel>().SetParts(std::move(parts));
}

} // namespace

// Maps block keys to the templates that show them. Editors'-choice keys carry a content type after
// a hyphen, since each type has its own card layout; the other keys stand alone. The v2 keys lead
// to the same templates as the older ones, and audio shares the novel layout. Each template named
// here must also be registered in Register.
HomeTabBlocksSettings HomeTemplates::BlocksSettings()
{
    HomeTabBlocksSettings settings;
    settings.templatesData = {
        {"editors_choice-comic", std::string(EditorsChoiceComic)},
        {"editors_choice_v2-comic", std::string(EditorsChoiceComic)},
        {"editors_choice-novel", std::string(EditorsChoiceNovel)},
        {"editors_choice_v2-novel", std::string(EditorsChoiceNovel)},
        {"editors_choice-show", std::string(EditorsChoiceShow)},
        {"editors_choice_v2-show", std::string(EditorsChoiceShow)},
        {"editors_choice-audio", std::string(EditorsChoiceNovel)},
        {"editors_choice_v2-audio", std::string(EditorsChoiceNovel)},
        {"spotlight", std::string(Spotlight)},
        {"ranking", std::string(Ranking)},
        {"genres", std::string(Genres)},
    };
    // Kept apart from the list blocks above: these templates bring their own fixed content or
    // cards rather than going through BuildListBlock.
    settings.simpleTemplatesData = {
        {"continue_reading", std::string(ContinueReading)},
        {"go_web", std::string(GoWeb)},
        {"info_banner", std::string(InfoBanner)},
        {"banners_carousel", std::string(BannersCarousel)},
    };
    return settings;
}

// Builds the category strip at the given distance from the top and lets the feeds take the rest of
// the panel. Buttons, canvas groups and tabs are matched by index alone, so the order all, shows,
// audio, toons, novels has to be the same in each list below.
HomeTab& HomeTemplates::BuildHomePanel(Platform::Node& panel, float top)
{
    Platform::Node& strip = UI::TopBandNode(panel, "Categories", 0, 0, top, CategoryStripHeight);
    strip.AddComponent<Platform::Image>().SetColor(HomeBar);
    const std::array<const char*, 5> keys = {"home_tab_all", "home_tab_shows", "home_tab_audio", "home_tab_toons",
                                             "home_tab_novels"};
    const std::array<const char*, 5> names = {"All", "Shows", "Audio", "Toons", "Novels"};
    std::vector<TabSelectorButton*> buttons;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        Platform::Node& node = strip.CreateChild(names[i]);
        // Each button takes an equal share of the strip through its anchors. With five keys the
        // share is 0.2, so button 1 spans 0.2 to 0.4. The zero offsets add no gap, and the strip
        // adapts to any width.
        const float width = 1.0f / static_cast<float>(keys.size());
        node.Transform().SetAnchorMin({width * static_cast<float>(i), 0});
        node.Transform().SetAnchorMax({width * static_cast<float>(i + 1), 1});
        node.Transform().SetOffsetMin({0, 0});
        node.Transform().SetOffsetMax({0, 0});
        auto& button = UnderlinedTabButton(node, keys[i], 32, HomeAccent, HomeMuted);
        buttons.push_back(&button);
    }
    Platform::Node& feeds = Fill(panel, "Feeds");
    feeds.Transform().SetOffsetMax({0, -(top + CategoryStripHeight)});
    using Flags = Protocol::ToonTypeFlags;
    // Sized in advance, because BuildCategory writes each group through a reference to its
    // element. The vector must not grow while the feeds are built.
    std::vector<Platform::CanvasGroup*> groups(5, nullptr);
    std::array<HomeTabCategoryTab*, 5> tabs{};
    tabs[0] = &BuildCategory(feeds, "AllFeed", Flags::All, groups[0]);
    // The only feed with its own item template, the one whose items play a preview. The others use
    // the default item, and so does the feed of all types, even for shows.
    tabs[1] = &BuildCategory(feeds, "ShowsFeed", Flags::Show, groups[1], H::ShowsCarouselItem);
    tabs[2] = &BuildCategory(feeds, "AudioFeed", Flags::Audio, groups[2]);
    tabs[3] = &BuildCategory(feeds, "ToonsFeed", Flags::Comic, groups[3]);
    tabs[4] = &BuildCategory(feeds, "NovelsFeed", Flags::Novel, groups[4]);
    // Added once the buttons and all five groups exist, since it is handed the complete lists.
    auto& selector = panel.AddComponent<TabSelector>();
    selector.SetButtons(buttons);
    selector.SetTabs(groups);
    selector.SetTabsOrderConfigId(std::string(HomeTab::TabSelectorId));
    // A hidden feed waits with its answer until it is shown again.
    selector.SetDisableInactiveTabsObjects(true);
    auto& home = panel.AddComponent<HomeTab>();
    home.SetParts(&selector, tabs, nullptr);
    return home;
}

// Ties each template name to the function that fills an empty root node. Builders that need
// nothing but the root are passed directly; lambdas supply the missing sizes or names. The lambdas
// capture nothing, so they may outlive this call. The names have to agree with those in
// BlocksSettings and in the builders above.
void HomeTemplates::Register(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(CarouselItem), [](Platform::Node& root) {
        // Here the two numbers are real mask heights: the full item height when focused and 100
        // less when not.
        BuildCarouselItem<HomeTabToonsCarouselItem>(root, H::CarouselHeight - 40, H::CarouselHeight - 140);
    });
    templates.Register(std::string(ShowsCarouselItem), [](Platform::Node& root) {
        // Here they are offsets from the item's height, which is CarouselHeight - 40. So 0 and
        // -100 lead to the same two mask heights as for the plain item.
        auto& item = BuildCarouselItem<HomeTabShowsCarouselItem>(root, 0, -100);
        // Under the name and tags, which fade in over the clip.
        Platform::Node& mask = *root.Find("Mask");
        // Child 0 is the picture that HomeCover put into the mask. Placing the preview inside it
        // keeps the clip below the bottom band and the category tag, which are later children of
        // the mask.
        item.SetVideoPreviewView(Series::AddVideoPreviewView(*mask.GetChild(0), ""));
    });
    templates.Register(std::string(NavigationButton), BuildNavigationButton);
    templates.Register(std::string(EditorsChoiceComic), [](Platform::Node& root) {
        // The last number is the list height and repeats the height of the card template, here
        // 640. The blocks below follow the same rule, for example 960 for the show card and 160
        // for the genre card.
        BuildListBlock<HomeTabStaffPickedBlock>(root, "EditorsChoiceComicBlock", ComicCard, 640);
    });
    templates.Register(std::string(EditorsChoiceNovel), [](Platform::Node& root) {
        BuildListBlock<HomeTabStaffPickedBlock>(root, "EditorsChoiceNovelBlock", NovelCard, 540);
    });
    templates.Register(std::string(EditorsChoiceShow), [](Platform::Node& root) {
        BuildListBlock<HomeTabStaffPickedBlock>(root, "EditorsChoiceShowBlock", ShowCard, 960);
    });
    templates.Register(std::string(Spotlight), [](Platform::Node& root) {
        // The spotlight list shows TitleCard, so its height of 520 is tied to that card, as in the
        // you-may-also-like list.
        BuildListBlock<HomeTabSpotlightBlock>(root, "SpotlightBlock", TitleCard, 520);
    });
    templates.Register(std::string(Ranking), [](Platform::Node& root) {
        BuildListBlock<HomeTabWeeklyRankingsBlock>(root, "RankingBlock", RankingCard, 540);
    });
    templates.Register(std::string(Genres), [](Platform::Node& root) {
        BuildListBlock<HomeTabGenresBlock>(root, "GenresBlock", GenreCard, 160);
    });
    templates.Register(std::string(ComicCard), BuildComicCard);
    templates.Register(std::string(EpisodeCard), BuildEpisodeCard);
    templates.Register(std::string(NovelCard), BuildNovelCard);
    templates.Register(std::string(ShowCard), BuildShowCard);
    templates.Register(std::string(TitleCard), BuildTitleCard);
    templates.Register(std::string(RankingCard), BuildRankingCard);
    templates.Register(std::string(GenreCard), BuildGenreCard);
    templates.Register(std::string(SpotlightScreen::TemplatePath), BuildSpotlightScreen);
    templates.Register(std::string(IYouMayAlsoLike::TemplatePath), BuildYouMayAlsoLike);
    templates.Register(std::string(ContinueReadingCard), BuildContinueReadingCard);
    templates.Register(std::string(ContinueReading), BuildContinueReading);
    templates.Register(std::string(GoWeb), [](Platform::Node& root) {
        // The preferred height is set here, not in the builder, because only the version in the
        // feed's column needs it. The same 140 goes to the builder, which derives the button's
        // height from it.
        root.AddComponent<Platform::LayoutElement>().SetPreferredHeight(140);
        BuildGoWeb(root, 140);
    });
    templates.Register(std::string(InfoBanner), [](Platform::Node& root) {
        root.AddComponent<Platform::LayoutElement>().SetPreferredHeight(200);
        BuildInfoBanner(root, 200);
    });
    templates.Register(std::string(BannersCarousel), BuildBannersCarousel);
    // The same views again, wrapped as carousel panels 220 high. They need names of their own
    // because the feed versions have another height and no panel component.
    templates.Register(std::string(InfoBannerPanel),
                       [](Platform::Node& root) { BuildBannerPanel(root, BuildInfoBanner); });
    templates.Register(std::string(GoWebBannerPanel), [](Platform::Node& root) { BuildBannerPanel(root, BuildGoWeb); });
}

} // namespace Orvane::Discovery
