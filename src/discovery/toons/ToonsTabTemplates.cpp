/*
 * Builds the node trees of the catalogue's cards, rows, filters popup and search view in code.
 * Register files most builders under template paths, and each one turns an empty root node into a
 * finished piece; BuildSearchView is instead called directly with a parent. A builder lays out its
 * children, collects pointers to them in a Parts record and gives that to the component that runs
 * the piece. Siblings made later lie over earlier ones, so the order of creation is part of the
 * layout. The popup and the search view name other templates by path, so those have to be
 * registered before the lists are filled.
 */
#include "src/discovery/toons/ToonsTabTemplates.h"

#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/FlowLayoutGroup.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RecyclingScroller.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/discovery/toons/ContentTypeToggle.h"
#include "src/discovery/toons/GenericTagsSelector.h"
#include "src/discovery/toons/GenreFilterButton.h"
#include "src/discovery/toons/TagFiltersPopup.h"
#include "src/discovery/toons/search/MostSearchedBlock.h"
#include "src/discovery/toons/search/MultiSelectInputField.h"
#include "src/discovery/toons/search/SearchHelper.h"
#include "src/discovery/toons/search/SearchInputField.h"
#include "src/discovery/toons/search/SearchScreen.h"
#include "src/media/IVideoPreviewView.h"
#include "src/series/cards/CardTemplates.h"
#include "src/series/cards/ToonCard.h"
#include "src/series/cards/ToonCardTemplates.h"
#include "src/series/cards/VideoPreviewSlot.h"
#include "src/series/labels/CardLabelTemplates.h"
#include "src/series/labels/ToonResourceLabelsContainer.h"
#include "src/ui/LoadableImage.h"
#include "src/ui/ScrollerDataViewsContainer.h"
#include "src/ui/buttons/MultiGraphicsButton.h"
#include "src/ui/buttons/MultiGraphicsToggle.h"
#include "src/ui/helpers/AppIcons.h"
#include "src/ui/helpers/TemplateNodes.h"
#include "src/ui/helpers/TextButton.h"

namespace Orvane::Discovery {

namespace {

using T = ToonsTabTemplates;

const Platform::Color Bar{1, 1, 1, 1};
const Platform::Color Ink{0.13f, 0.13f, 0.16f, 1};
const Platform::Color Muted{0.55f, 0.55f, 0.6f, 1};
const Platform::Color Accent{0.36f, 0.27f, 0.93f, 1};
const Platform::Color Chip{0.93f, 0.92f, 1, 1};
const Platform::Color CoverFill{0.86f, 0.87f, 0.9f, 1};
const Platform::Color Shade{0, 0, 0, 0.55f};
// With zero opacity an image draws nothing but still gives its node a surface to be touched, or a
// starting point for a fade.
const Platform::Color Clear{1, 1, 1, 0};

// The four numbers are distances from the parent's left, top, right and bottom edges, and a
// negative one reaches beyond the edge.
constexpr auto& Filled = UI::InsetNode;

Localization::TextLocalizer& Label(Platform::Node& node, const char* key, float size, Platform::Color color,
                                   Platform::HorizontalTextAlignment align = Platform::HorizontalTextAlignment::Left)
{
    return UI::KeyLabel(node, key, size, color, align);
}

// A vertical scroll view over a top-anchored content.
Platform::ScrollRect& VerticalScroll(Platform::Node& view, Platform::RectTransform*& content)
{
    // Clips the content to the view, without which rows scrolled out would be drawn over the
    // neighbours.
    view.AddComponent<Platform::RectMask2D>();
    view.AddComponent<Platform::Image>().SetColor(Clear); // takes the drags
    Platform::Node& contentNode = view.CreateChild("Content");
    Platform::RectTransform& rect = contentNode.Transform();
    // Both anchors lie on the top edge and span its width, and the pivot is at the top. The
    // content therefore takes the view's width and grows downwards from a height of 0, which a
    // layout or a recycling scroller has to raise before there is anything to scroll.
    rect.SetAnchorMin({0, 1});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({0, 0});
    auto& scroll = view.AddComponent<Platform::ScrollRect>();
    scroll.SetHorizontal(false);
    scroll.SetVertical(true);
    scroll.SetViewport(&view.Transform());
    scroll.SetContent(&rect);
    // An output only: whatever the caller's pointer held before is overwritten.
    content = &rect;
    return scroll;
}

// A masked cover that fills its parent and fades its picture in once loaded.
UI::LoadableImage& Cover(Platform::Node& area)
{
    area.AddComponent<Platform::Image>().SetColor(CoverFill);
    // The mask takes its shape from the image on the same node. As that graphic stays visible, its
    // fill colour stands in for the picture until it loads.
    area.AddComponent<Platform::Mask>().SetShowMaskGraphic(true);
    Platform::Node& picture = area.CreateChild("Picture");
    picture.Transform().FillParent();
    auto& image = picture.AddComponent<Platform::Image>();
    // Starts invisible, so the fill shows until the loader raises the opacity.
    image.SetColor(Clear);
    // Lets taps through to whatever button the cover lies on.
    image.SetRaycastTarget(false);
    auto& cover = picture.AddComponent<UI::LoadableImage>();
    cover.SetImage(&image);
    cover.SetChangeAlphaAfterLoad(true);
    cover.SetFade(1.0f, 0.2f);
    // The picture keeps the size of its parent instead of taking that of the loaded file.
    cover.SetIsSetNativeSize(false);
    cover.SetScaleToDisplaySize(true);
    return cover;
}

// The full-screen card: the cover over the whole cell, the name and genres on a shade below.
void BuildFullScreenCard(Platform::Node& root)
{
    root.SetName("ToonFullScreenCard");
    // The card has no size of its own. It fills its cell, whose height ToonsTab fits to the safe
    // area.
    root.Transform().FillParent();
    root.AddComponent<Platform::Image>().SetColor(Bar);
    Series::ToonCard<>::Parts parts;
    parts.coverType = Protocol::CoverType::VerticalHighRes;
    parts.button = &root.AddComponent<UI::MultiGraphicsButton>();
    // Insets of 12 above and below put 24 between the covers of two adjoining cells, before any
    // spacing the scroller adds.
    Platform::Node& area = Filled(root, "Cover", 24, 12, 24, 12);
    parts.loadableImage = &Cover(area);
    // Under the labels and the shade, so the name stays readable over the clip.
    parts.videoPreviewView =
        Series::AddTappableVideoPreviewView(area, std::string(VideoPreviewPlacementIds::ToonsTabVerticalContent));
    parts.labelsContainer = &Series::CardLabelTemplates::BuildStrip<Series::ToonResourceLabelsContainer>(area, 16, 16);
    Platform::Node& shade = area.CreateChild("Shade");
    // Anchored to the bottom edge with offsets from 0 to 240, the shade is a band 240 high at full
    // width whatever the height of the cell.
    shade.Transform().SetAnchorMin({0, 0});
    shade.Transform().SetAnchorMax({1, 0});
    shade.Transform().SetPivot({0.5f, 0});
    shade.Transform().SetOffsetMin({0, 0});
    shade.Transform().SetOffsetMax({0, 240});
    auto& shadeImage = shade.AddComponent<Platform::Image>();
    shadeImage.SetColor(Shade);
    shadeImage.SetRaycastTarget(false);
    // The rows stack down inside the band: the name from 24 to 104, the genres from 112 to 160,
    // the category from 168. The genres lie side by side, the first ending at 332 and the second
    // starting at 340.
    parts.name = &UI::MiddleText(UI::TopBandNode(shade, "Name", 32, 32, 24, 80), 56, Bar);
    parts.tag0 = &UI::MiddleText(UI::TopLeftNode(shade, "Tag0", 32, 112, 300, 48), 34, Chip);
    parts.tag1 = &UI::MiddleText(UI::TopLeftNode(shade, "Tag1", 340, 112, 300, 48), 34, Chip);
    parts.contentCategoryTag = &Series::CardTemplates::BuildContentCategoryTag(shade, 32, 168);
    Platform::Node& favorite = UI::TopLeftNode(area, "Favorite", 0, 16, 64, 64);
    // The helper places the node from the top left, so it is anchored again to the top right. With
    // the pivot in that corner, -16 and -16 leave a margin of 16 on both sides, and the size stays
    // 64 by 64.
    favorite.Transform().SetAnchorMin({1, 1});
    favorite.Transform().SetAnchorMax({1, 1});
    favorite.Transform().SetPivot({1, 1});
    favorite.Transform().SetAnchoredPosition({-16, -16});
    UI::AppIcons::SetIcon(favorite.AddComponent<Platform::Image>(), UI::AppIcons::FavoriteOn, Bar)
        .SetRaycastTarget(false);
    // Hidden at first; the card gets the node among its parts to switch it.
    favorite.SetActive(false);
    parts.favorite = &favorite;
    root.AddComponent<Series::ToonCard<>>().SetParts(parts);
}

void BuildRow(Platform::Node& root, const char* name)
{
    // A row is only a named holder for data views. Its measures come from the settings of the
    // scroller that uses it.
    root.SetName(name);
    root.AddComponent<UI::ScrollerDataViewsContainer>();
}

void BuildContentToggle(Platform::Node& root)
{
    root.SetName("ContentTypeToggle");
    root.Transform().SetSizeDelta({228, 150});
    // The size is given twice: as the node's own, and as the preferred one that a layout group
    // asks for.
    UI::PreferredSize(root, 228, 150);
    Platform::Image& background = root.AddComponent<Platform::Image>();
    background.SetColor(Chip);
    auto& toggle = root.AddComponent<UI::MultiGraphicsToggle>();
    // Made before the icon and the label, so the selected fill lies beneath them.
    Platform::Node& mark = Filled(root, "Selected", 0, 0, 0, 0);
    auto& markImage = mark.AddComponent<Platform::Image>();
    markImage.SetColor(Platform::Color(0.78f, 0.74f, 1, 1));
    markImage.SetRaycastTarget(false);
    toggle.SetMarkGraphic(&markImage);
    Platform::Image& icon = UI::AppIcons::AddIcon(root, UI::AppIcons::Show, Muted, 64, {0.5f, 1}, {0, -48});
    // The band runs from 90 to 140, which leaves 10 below it in a toggle 150 high.
    Platform::Node& labelNode = UI::TopBandNode(root, "Label", 0, 0, 90, 50);
    Localization::TextLocalizer& label = UI::MiddleLabel(labelNode, 30, Ink, Platform::HorizontalTextAlignment::Center);
    auto& contentToggle = root.AddComponent<ContentTypeToggle>();
    contentToggle.SetParts(&toggle, &icon, &label, ContentTypeTogglesSettings::Default());
}

void BuildGenreButton(Platform::Node& root)
{
    root.SetName("GenreFilterButton");
    root.Transform().SetSizeDelta({228, 190});
    UI::PreferredSize(root, 228, 190);
    // Draws nothing, but gives the button its touch area.
    root.AddComponent<Platform::Image>().SetColor(Clear);
    GenreFilterButton::Parts parts;
    parts.canvasGroup = &root.AddComponent<Platform::CanvasGroup>();
    parts.button = &root.AddComponent<Platform::Button>();
    // Comes before the icon and the name, so that it shows around and behind them. Its image
    // ignores touches, which leaves them to the button.
    Platform::Node& outline = Filled(root, "SelectionOutline", 0, 0, 0, 0);
    outline.AddComponent<Platform::Image>().SetColor(Platform::Color(0.78f, 0.74f, 1, 1));
    outline.GetComponent<Platform::Image>()->SetRaycastTarget(false);
    parts.selectionOutline = &outline;
    // An offset of 54 centres the icon, as 54 + 120 + 54 makes the width of 228. It ends at 132,
    // just above the name at 136.
    Platform::Node& iconArea = UI::TopLeftNode(root, "Icon", 54, 12, 120, 120);
    parts.loadableImage = &Cover(iconArea);
    parts.genreNameText = &UI::MiddleText(UI::TopBandNode(root, "Name", 4, 4, 136, 48), 30, Ink,
                                          Platform::HorizontalTextAlignment::Center);
    parts.selectionColor = Accent;
    root.AddComponent<GenreFilterButton>().SetParts(parts);
}

void BuildTrendingButton(Platform::Node& root)
{
    root.SetName("TrendingQueryButton");
    root.Transform().SetSizeDelta({280, 80});
    UI::PreferredSize(root, 280, 80);
    root.AddComponent<Platform::Image>().SetColor(Chip);
    auto& button = root.AddComponent<UI::MultiGraphicsButton>();
    Platform::Node& labelNode = Filled(root, "Label", 16, 0, 16, 0);
    // The caption is a plain text without a localization key, handed to TextButton to be filled.
    Platform::Text& text = UI::MiddleText(labelNode, 32, Accent, Platform::HorizontalTextAlignment::Center);
    root.AddComponent<UI::TextButton>().SetParts(&button, nullptr, &text);
}

// A section title with its counter on the right.
Platform::Text& SectionHeader(Platform::Node& column, const char* name, const char* key)
{
    Platform::Node& header = column.CreateChild(name);
    UI::PreferredSize(header, 0, 72);
    // Title and counter share the row without touching: in a header 984 wide the title ends at 624
    // and the counter begins at 680.
    Label(Filled(header, "Title", 0, 0, 360, 0), key, 38, Ink);
    Platform::Node& counter = Filled(header, "Counter", 680, 0, 0, 0);
    Platform::Text& text = UI::MiddleText(counter, 32, Accent, Platform::HorizontalTextAlignment::Right);
    // The counter starts hidden, so whoever fills the returned text also has to turn its node on.
    counter.SetActive(false);
    return text;
}

Platform::Node& FlowSection(Platform::Node& column, const char* name)
{
    Platform::Node& flow = column.CreateChild(name);
    auto& layout = flow.AddComponent<Platform::FlowLayoutGroup>();
    // In a section 984 wide, four items of 228 take 4 * 228 + 3 * 16 = 960. A fifth would need
    // 1204 and goes to the next line.
    layout.SetSpacing({16, 16});
    // The height follows the wrapped lines, so the sections below move down as items are added.
    // The width is left to the column.
    flow.AddComponent<Platform::ContentSizeFitter>().SetVerticalFit(
        Platform::ContentSizeFitter::FitMode::PreferredSize);
    return flow;
}

void BuildTagFiltersPopup(Platform::Node& root)
{
    root.SetName(std::string(TagFiltersPopup::ScreenType));
    root.Transform().FillParent();
    // The component is added first and given its pieces as they are built, with the bulk following
    // in SetParts at the end.
    auto& popup = root.AddComponent<TagFiltersPopup>();
    Platform::Node& background = root.CreateChild("Background");
    background.Transform().FillParent();
    background.AddComponent<Platform::Image>().SetColor(Platform::Color(0, 0, 0, 0.6f));
    // A group on the background alone lets its opacity change without touching the panel.
    popup.SetPopupBackground(&background.AddComponent<Platform::CanvasGroup>());

    // Leaves 160 free at the top, where the dimmed background shows.
    Platform::Node& panel = Filled(root, "Panel", 0, 160, 0, 0);
    panel.AddComponent<Platform::Image>().SetColor(Bar);
    // The right inset of 140 keeps the title clear of the close button, which takes 100 plus a
    // margin of 30.
    Label(UI::TopBandNode(panel, "Title", 48, 140, 36, 90), "filters_title", 54, Ink);
    Platform::Node& close = UI::TopLeftNode(panel, "Close", 0, 30, 100, 100);
    // Moved from the top left to the top right corner, as with the favourite mark on the card.
    close.Transform().SetAnchorMin({1, 1});
    close.Transform().SetAnchorMax({1, 1});
    close.Transform().SetPivot({1, 1});
    close.Transform().SetAnchoredPosition({-30, -30});
    UI::AppIcons::SetIcon(close.AddComponent<Platform::Image>(), UI::AppIcons::Close, Muted);
    popup.SetCloseButton(&close.AddComponent<Platform::Button>());

    // The insets make room for the title above and for the band of buttons below. The 180 has to
    // match the height given to that band.
    Platform::Node& view = Filled(panel, "Scroll", 0, 140, 0, 180);
    Platform::RectTransform* content = nullptr;
    VerticalScroll(view, content);
    // Makes the content as tall as its sections. Without this it would keep the height of 0 from
    // VerticalScroll.
    auto& column = UI::FittedColumn(content->GetNode());
    column.SetPadding({48, 48, 8, 48});
    column.SetSpacing(24);

    TagFiltersPopup::Parts parts;
    // The counter is not passed on here, so this section shows its title alone.
    SectionHeader(content->GetNode(), "ContentHeader", "filters_content_types");
    Platform::Node& toggles = FlowSection(content->GetNode(), "ContentToggles");
    // Only the path is stored. The popup makes the toggles from it, so their number isn't fixed in
    // this layout.
    parts.contentToggleTemplate = std::string(T::ContentToggle);
    parts.contentTogglesContainer = &toggles;
    parts.toggleGroup = &toggles.AddComponent<CustomToggleGroup>();
    parts.togglesSettings = ContentTypeTogglesSettings::Default();
    parts.selectedGenresCountText = &SectionHeader(content->GetNode(), "GenresHeader", "filters_genres");
    parts.genreButtonTemplate = std::string(T::GenreButton);
    parts.genreButtonsContainer = &FlowSection(content->GetNode(), "Genres");
    parts.selectedGenericCountText = &SectionHeader(content->GetNode(), "TagsHeader", "filters_tags");
    // All generic tags share one wrapped text instead of having a node each, and the selector
    // tells them apart by markup.
    Platform::Node& tagsNode = content->GetNode().CreateChild("GenericTags");
    Platform::Text& tagsText = tagsNode.AddComponent<Platform::Text>();
    tagsText.SetFontSize(36);
    tagsText.SetColor(Ink);
    // Without rich text the colour and bold marks passed to the selector would show up as letters.
    tagsText.SetRichText(true);
    tagsText.SetWrappingMode(Platform::TextWrappingMode::Normal);
    tagsText.SetAlignment(Platform::HorizontalTextAlignment::Left, Platform::VerticalTextAlignment::Top);
    tagsText.SetLineSpacing(12);
    auto& selector = tagsNode.AddComponent<GenericTagsSelector>();
    // An opening and closing pair for each of the two looks of a tag. The hex colours repeat
    // Accent and Muted, so a change to those constants has to be made here too.
    selector.SetParts(&tagsText, {"<color=#5B45ED><b>", "</b></color>", "<color=#8C8C99>", "</color>"});
    parts.genericTagsSelector = &selector;

    Platform::Node& buttons = Filled(panel, "Buttons", 0, 0, 0, 0);
    // Turns the filled node into a band 180 high along the bottom edge. It is made after the
    // scroll view and has its own background.
    buttons.Transform().SetAnchorMin({0, 0});
    buttons.Transform().SetAnchorMax({1, 0});
    buttons.Transform().SetPivot({0.5f, 0});
    buttons.Transform().SetOffsetMin({0, 0});
    buttons.Transform().SetOffsetMax({0, 180});
    buttons.AddComponent<Platform::Image>().SetColor(Bar);
    // Insets of 40 above and below leave a button 100 high.
    Platform::Node& reset = Filled(buttons, "ResetAll", 48, 40, 48, 40);
    reset.AddComponent<Platform::Image>().SetColor(Accent);
    Label(reset, "filters_reset", 40, Bar, Platform::HorizontalTextAlignment::Center);
    parts.buttonsRoot = &buttons;
    parts.resetAllButton = &reset.AddComponent<Platform::Button>();
    popup.SetParts(std::move(parts));
}

} // namespace

SearchScreen& ToonsTabTemplates::BuildSearchView(Platform::Node& parent)
{
    Platform::Node& root = Filled(parent, "SearchView", 0, 0, 0, 0);
    root.AddComponent<Platform::Image>().SetColor(Platform::Color(0.96f, 0.96f, 0.97f, 1));
    // The height of the search field's row, which the results, their count and the idle view all
    // use as their top edge.
    constexpr float FieldRow = 140;

    // Results: the count over the paged list.
    Platform::Node& results = Filled(root, "Results", 0, FieldRow, 0, 0);
    // The count is a sibling of the results, so it can be hidden on its own. It is 64 high, the
    // space that the list leaves free at its top.
    Platform::Node& count = UI::TopBandNode(root, "ResultsCount", 48, 48, FieldRow, 64);
    Platform::Node& countLabel = Filled(count, "Label", 0, 0, 300, 0);
    Label(countLabel, "search_results", 32, Muted);
    Platform::Text& countText =
        UI::MiddleText(Filled(count, "Number", 600, 0, 0, 0), 32, Accent, Platform::HorizontalTextAlignment::Right);
    Platform::Node& list = Filled(results, "List", 0, 64, 0, 0);
    Platform::RectTransform* listContent = nullptr;
    VerticalScroll(list, listContent);
    // Sits on the node that VerticalScroll has just given a scroll rect and a content.
    auto& scroller = list.AddComponent<Platform::RecyclingScroller>();

    // Idle and nothing found: the nothing-found line over the most-searched block.
    Platform::Node& idle = Filled(root, "MostSearchedScroll", 0, FieldRow, 0, 0);
    Platform::RectTransform* idleContent = nullptr;
    Platform::ScrollRect& idleScroll = VerticalScroll(idle, idleContent);
    auto& column = UI::FittedColumn(idleContent->GetNode());
    column.SetPadding({48, 48, 24, 48});
    column.SetSpacing(24);
    Platform::Node& nothing = idleContent->GetNode().CreateChild("NothingFound");
    UI::PreferredSize(nothing, 0, 120);
    Label(nothing, "search_nothing_found", 38, Ink, Platform::HorizontalTextAlignment::Center);
    Platform::Node& trendingTitle = idleContent->GetNode().CreateChild("TrendingTitle");
    UI::PreferredSize(trendingTitle, 0, 64);
    Label(trendingTitle, "search_trending", 38, Ink);
    Platform::Node& trending = FlowSection(idleContent->GetNode(), "Trending");
    // The installer fills the node it sits on, which stays hidden until there are topics to show.
    trending.SetActive(false);
    auto& installer = trending.AddComponent<TextButtonsInstaller>();
    installer.SetParts(std::string(T::TrendingButton), &trending);
    Platform::Node& mostTitle = idleContent->GetNode().CreateChild("MostSearchedTitle");
    UI::PreferredSize(mostTitle, 0, 64);
    Label(mostTitle, "search_most_searched", 38, Ink);
    Platform::Node& titles = idleContent->GetNode().CreateChild("MostSearchedTitles");
    // The inner list needs a height from outside, as a recycling scroller in a fitted column has
    // none to start from. It is five cards and the four gaps between them; the 16 repeats the
    // spacing in blockParts.
    UI::PreferredSize(titles, 0, 5 * Series::ToonCardTemplates::ToonCardHeight + 4 * 16);
    Platform::RectTransform* titlesContent = nullptr;
    VerticalScroll(titles, titlesContent);
    auto& titlesScroller = titles.AddComponent<Platform::RecyclingScroller>();

    // The field, with the suggestions under it.
    Platform::Node& fieldRow = UI::TopBandNode(root, "FieldRow", 0, 0, 0, FieldRow);
    // The row comes after the results and the idle view, so its background covers whatever reaches
    // under it.
    fieldRow.AddComponent<Platform::Image>().SetColor(Bar);
    Platform::Node& fieldNode = Filled(fieldRow, "Field", 48, 24, 48, 24);
    fieldNode.AddComponent<Platform::Image>().SetColor(Chip);
    // Reaches 4 beyond the field on each side. As a child it also lies over the field, so it is
    // mostly see-through and ignores touches.
    Platform::Node& border = Filled(fieldNode, "Border", -4, -4, -4, -4);
    border.AddComponent<Platform::Image>().SetColor(Platform::Color(0.36f, 0.27f, 0.93f, 0.25f));
    border.GetComponent<Platform::Image>()->SetRaycastTarget(false);
    border.SetActive(false);
    Platform::Image& icon = UI::AppIcons::AddIcon(fieldNode, UI::AppIcons::Info, Muted, 56, {0, 0.5f}, {48, 0});
    // Text and placeholder have the same insets, so typing starts exactly where the hint stood.
    // The 100 on the right clears the cancel button, which takes 92 plus a margin of 4.
    Platform::Node& textNode = Filled(fieldNode, "Text", 96, 0, 100, 0);
    Platform::Text& typed = UI::MiddleText(textNode, 38, Ink);
    Platform::Node& placeholderNode = Filled(fieldNode, "Placeholder", 96, 0, 100, 0);
    Label(placeholderNode, "search_placeholder", 38, Muted);
    auto& input = fieldNode.AddComponent<MultiSelectInputField>();
    input.SetTextComponent(&typed);
    // Label returns the localizer, so the text component it works on is fetched from the node.
    input.SetPlaceholder(placeholderNode.GetComponent<Platform::Text>());
    Platform::Node& cancel = UI::TopLeftNode(fieldNode, "Cancel", 0, 0, 92, 92);
    // Centred on the right edge. The field is 140 - 24 - 24 = 92 high, so the button fills its
    // height.
    cancel.Transform().SetAnchorMin({1, 0.5f});
    cancel.Transform().SetAnchorMax({1, 0.5f});
    cancel.Transform().SetPivot({1, 0.5f});
    cancel.Transform().SetAnchoredPosition({-4, 0});
    UI::AppIcons::SetIcon(cancel.AddComponent<Platform::Image>(), UI::AppIcons::Close, Muted);
    auto& cancelButton = cancel.AddComponent<Platform::Button>();

    // Starts at 120, where the border's lower edge lies: the field ends at 116 and the border adds
    // 4. Made last among the root's children, it drops down over the lists, with room for three
    // rows of 96.
    Platform::Node& helperNode = UI::TopBandNode(root, "Suggestions", 48, 48, FieldRow - 20, 3 * 96);
    auto& helperGroup = helperNode.AddComponent<Platform::CanvasGroup>();
    Platform::Node& rows = Filled(helperNode, "Rows", 0, 0, 0, 0);
    rows.AddComponent<Platform::Image>().SetColor(Bar);
    auto& rowsLayout = rows.AddComponent<Platform::VerticalLayoutGroup>();
    rowsLayout.SetChildControlWidth(true);
    // The column sets the width of its rows but not their height, so each row keeps the 96 it is
    // given below.
    rowsLayout.SetChildControlHeight(false);
    rowsLayout.SetChildForceExpandWidth(true);
    rowsLayout.SetChildForceExpandHeight(false);
    rows.AddComponent<Platform::ContentSizeFitter>().SetVerticalFit(
        Platform::ContentSizeFitter::FitMode::PreferredSize);
    // Pinned to the top, so that the fitter shortens the panel from below when fewer rows take
    // part in the layout.
    rows.Transform().SetAnchorMin({0, 1});
    rows.Transform().SetAnchorMax({1, 1});
    rows.Transform().SetPivot({0.5f, 1});
    // Added before the rows, because each of them takes a pointer to it. Its own parts wait until
    // the helper exists, which in turn needs the rows.
    auto& searchField = fieldNode.AddComponent<SearchInputField>();
    std::vector<SearchHelperElement*> elements;
    std::vector<Platform::Node*> companions;
    for (int i = 0; i < 3; ++i) {
        Platform::Node& row = rows.CreateChild("Suggestion" + std::to_string(i));
        row.Transform().SetSizeDelta({0, 96});
        UI::PreferredSize(row, 0, 96);
        row.AddComponent<Platform::Image>().SetColor(Bar);
        Platform::Text& text = UI::MiddleText(Filled(row, "Text", 96, 0, 24, 0), 36, Ink);
        auto& element = row.AddComponent<SearchHelperElement>();
        element.SetParts(&row.AddComponent<Platform::Button>(), &text, &searchField);
        elements.push_back(&element);
        companions.push_back(&row);
    }
    input.SetAdditionalSelections(companions);
    auto& helper = helperNode.AddComponent<SearchHelper>();
    helper.SetParts(elements, &rows, &helperGroup);

    SearchInputField::Parts fieldParts;
    fieldParts.inputField = &input;
    fieldParts.cancelButton = &cancelButton;
    fieldParts.borderImage = border.GetComponent<Platform::Image>();
    fieldParts.searchIconImage = &icon;
    fieldParts.activeColor = Accent;
    fieldParts.inactiveColor = Muted;
    fieldParts.searchColor = Ink;
    fieldParts.searchHelper = &helper;
    searchField.SetParts(fieldParts);

    MostSearchedBlock::Parts blockParts;
    blockParts.scrollerSettings.dataViewTemplate = std::string(Series::ToonCardTemplates::ToonCard);
    blockParts.scrollerSettings.containerTemplate = std::string(T::ListRow);
    blockParts.scrollerSettings.baseSize = {984, Series::ToonCardTemplates::ToonCardHeight};
    blockParts.scrollerSettings.spacing = 16;
    // No padding at the sides, since the column around this list already leaves 48.
    blockParts.scrollerSettings.containerPadding = {0, 0, 8, 8};
    blockParts.scroller = &titlesScroller;
    blockParts.textButtonsInstaller = &installer;
    blockParts.trendingTopicsContainer = &trending;
    blockParts.searchInputField = &searchField;
    // The block sits on the scrolling node itself, so it is shown and hidden together with the
    // idle view.
    idle.AddComponent<MostSearchedBlock>().SetParts(std::move(blockParts));

    SearchScreen::Parts parts;
    parts.searchInputField = &searchField;
    parts.scrollerSettings.dataViewTemplate = std::string(Series::ToonCardTemplates::ToonCard);
    parts.scrollerSettings.containerTemplate = std::string(T::ListRow);
    parts.scrollerSettings.baseSize = {984, Series::ToonCardTemplates::ToonCardHeight};
    parts.scrollerSettings.spacing = 16;
    // This list spans the full width and brings its own margins: 48 + 984 + 48 makes 1080.
    parts.scrollerSettings.containerPadding = {48, 48, 8, 8};
    parts.scrollerSettings.loadingPlaceholderRows = 4;
    // A blank closing cell, so the last card doesn't end right at the edge.
    parts.scrollerSettings.cellViewTemplatesEnd = {std::string(T::EndCell)};
    parts.scroller = &scroller;
    parts.searchResultsNumberText = &countText;
    parts.searchResultsContainer = &count;
    parts.noSearchResultsScroll = &idleScroll;
    parts.noResultsContainer = &nothing;
    auto& screen = root.AddComponent<SearchScreen>();
    screen.SetParts(std::move(parts));
    // The node tree owns the screen; the caller gets a reference that lasts as long as the parent
    // keeps the view.
    return screen;
}

void ToonsTabTemplates::Register(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(TagFiltersPopup::TemplatePath), BuildTagFiltersPopup);
    templates.Register(std::string(FullScreenCard), BuildFullScreenCard);
    // A builder takes only the root, so small lambdas supply the names by which the otherwise
    // equal rows differ.
    templates.Register(std::string(FullScreenRow), [](Platform::Node& root) { BuildRow(root, "ToonFullScreenRow"); });
    templates.Register(std::string(GridRow), [](Platform::Node& root) { BuildRow(root, "ToonGridRow"); });
    templates.Register(std::string(ListRow), [](Platform::Node& root) { BuildRow(root, "ToonListRow"); });
    templates.Register(std::string(EndCell), [](Platform::Node& root) {
        root.SetName("ToonsEnd");
        // The scroller works with cell views, so even this empty cell needs the component. Its
        // preferred height is all that it adds to the list.
        root.AddComponent<Platform::RecyclingScrollerCellView>();
        root.AddComponent<Platform::LayoutElement>().SetPreferredHeight(48);
    });
    templates.Register(std::string(ContentToggle), BuildContentToggle);
    templates.Register(std::string(GenreButton), BuildGenreButton);
    templates.Register(std::string(TrendingButton), BuildTrendingButton);
}

} // namespace Orvane::Discovery
