/*
 * Builds the blocks of the series page column as node trees in code: cover and title header,
 * description, banner, episode previews and links to other formats. Each Build method adds one
 * child to the given column, creates its nodes, gathers pointers to them in a Parts struct, hands
 * that to the view component and returns the view. The nodes start without title content. Repeated
 * elements are not built here but named: Register stores their builders in the template registry,
 * and the views receive the same names as strings, so registration has to come before a view
 * creates its first element.
 */
#include "src/series/page/ComicPageBlockTemplates.h"

#include <string>

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Button.h"
#include "platform/ui/FlowLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/series/cards/CardTemplates.h"
#include "src/series/labels/CardLabelTemplates.h"
#include "src/series/labels/ComicPageLabelsContainer.h"
#include "src/series/page/ComicEpisodePreviewCellView.h"
#include "src/series/page/ComicPageBannerPass.h"
#include "src/series/page/ComicPageCardBlockView.h"
#include "src/series/page/ComicPageDescriptionView.h"
#include "src/series/page/ComicPagePreviewEpisodesView.h"
#include "src/series/page/ComicPageReadingProgressView.h"
#include "src/series/page/ComicPageReleaseStateView.h"
#include "src/series/page/ComicPageTagsView.h"
#include "src/series/page/ComicPageTryOtherFormatsView.h"
#include "src/series/page/ComicPreviewScreen.h"
#include "src/series/page/OtherFormatElementView.h"
#include "src/series/page/ReadMoreButton.h"
#include "src/ui/LoadableImage.h"
#include "src/ui/helpers/AppIcons.h"
#include "src/ui/helpers/TemplateNodes.h"

namespace Orvane::Series {

namespace {

// The header's text column follows from these two: 48 margin + 400 cover + 32 gap = 480, and 480 +
// 552 + 48 = 1080. The 480 and 552 are literals further down, so a change to either constant has
// to be carried over by hand.
constexpr float BlockMargin = 48;
constexpr float ColumnWidth = 1080;
const Platform::Color BlockInk{0.13f, 0.13f, 0.16f, 1};
const Platform::Color BlockMuted{0.42f, 0.42f, 0.48f, 1};
const Platform::Color BlockAccent{0.95f, 0.35f, 0.25f, 1};
const Platform::Color BlockCoverFill{0.86f, 0.87f, 0.9f, 1};
const Platform::Color BlockChipFill{0.9f, 0.9f, 0.93f, 1};
const Platform::Color BlockTrack{0.88f, 0.88f, 0.91f, 1};
const Platform::Color BlockBannerFill{1.0f, 0.93f, 0.86f, 1};

// A block of the column at a fixed height.
Platform::Node& ColumnBlock(Platform::Node& column, const char* name, float height)
{
    Platform::Node& node = column.CreateChild(name);
    node.Transform().SetSizeDelta({ColumnWidth, height});
    // The height is given twice: the size delta counts where the column leaves child heights
    // alone, the preferred height where its layout group controls them.
    node.AddComponent<Platform::LayoutElement>().SetPreferredHeight(height);
    return node;
}

// A child of a column that does not control heights, `height` high.
Platform::Node& BlockRow(Platform::Node& column, const char* name, float height)
{
    Platform::Node& node = column.CreateChild(name);
    // The width can stay 0 because the description column controls and expands child widths; under
    // a group that does not, the row would have no width.
    node.Transform().SetSizeDelta({0, height});
    return node;
}

// Moves the alignment from the middle to the top left, so the first line keeps its place and
// further lines grow downwards.
Platform::Text& WrappedText(Platform::Node& node, float size, Platform::Color color)
{
    Platform::Text& text = UI::MiddleText(node, size, color);
    text.SetAlignment(Platform::HorizontalTextAlignment::Left, Platform::VerticalTextAlignment::Top);
    return text;
}

// A cover picture filling its masked area, invisible until it has loaded.
UI::LoadableImage& BlockCover(Platform::Node& area, Platform::AspectRatioFitter*& fitter)
{
    // The fill gives the area the Image that Mask clips to, and the cell builders fetch that same
    // Image as their tap target. Showing the mask graphic keeps the fill visible while the picture
    // is still transparent.
    UI::ColorFill(area, BlockCoverFill);
    area.AddComponent<Platform::Mask>().SetShowMaskGraphic(true);
    Platform::Node& picture = area.CreateChild("Picture");
    picture.Transform().FillParent();
    auto& image = picture.AddComponent<Platform::Image>();
    // White leaves the picture's own colours untinted, and alpha 0 hides it until the loader
    // raises the alpha, as SetChangeAlphaAfterLoad asks below.
    image.SetColor(Platform::Color(1, 1, 1, 0));
    // The picture covers the whole area, so it must not take the taps meant for the area's button.
    image.SetRaycastTarget(false);
    auto& cover = picture.AddComponent<UI::LoadableImage>();
    cover.SetImage(&image);
    cover.SetChangeAlphaAfterLoad(true);
    cover.SetFade(1.0f, 0.2f);
    // The blocks keep their size: the cover is scaled once, then copied on every frame.
    cover.SetScaleToDisplaySize(true);
    // Handed back through the reference because the caller has to put it in its view's Parts. No
    // aspect ratio is set here.
    fitter = &picture.AddComponent<Platform::AspectRatioFitter>();
    return cover;
}

// One icon and text line of the header's right column. The 48 icon is placed 24 from the left
// edge, half its size, so it spans 0 to 48 and the text starts at 64, a gap of 16. Pass null for
// iconImage when the icon need not change later.
Platform::Text& IconLine(Platform::Node& parent, const char* name, float top, std::string_view icon,
                         Platform::Image** iconImage)
{
    Platform::Node& line = UI::TopLeftNode(parent, name, 480, top, 552, 60);
    Platform::Image& image = UI::AppIcons::AddIcon(line, icon, BlockMuted, 48, {0, 0.5f}, {24, 0});
    if (iconImage)
        *iconImage = &image;
    Platform::Node& label = line.CreateChild("Text");
    label.Transform().FillParent();
    label.Transform().SetOffsetMin({64, 0});
    return UI::MiddleText(label, 40, BlockMuted);
}

void BuildChip(Platform::Node& root, Platform::Color fill, Platform::Color ink)
{
    // The width starts at 0 because it depends on the label: the group's preferred width is the
    // label plus 24 on each side, so a label 100 wide asks for 148. The height leaves 64 - 10 - 10
    // = 44 for the text.
    root.Transform().SetSizeDelta({0, 64});
    UI::ColorFill(root, fill);
    auto& layout = root.AddComponent<Platform::HorizontalLayoutGroup>();
    layout.SetPadding({24, 24, 10, 10});
    layout.SetChildForceExpandWidth(false);
    layout.SetChildForceExpandHeight(false);
    Platform::Node& label = root.CreateChild("Text");
    // A chip is a single line; with wrapping on, the narrow starting width could break the label
    // up instead of widening the chip.
    UI::MiddleText(label, 34, ink).SetWrappingMode(Platform::TextWrappingMode::NoWrap);
}

Platform::Node& ChipRow(Platform::Node& column, const char* name)
{
    // Room for one line of 64-high chips. Two lines with the 16 spacing would need 64 + 16 + 64 =
    // 144.
    Platform::Node& row = BlockRow(column, name, 72);
    auto& flow = row.AddComponent<Platform::FlowLayoutGroup>();
    flow.SetSpacing({16, 16});
    return row;
}

void BuildPreviewCell(Platform::Node& root)
{
    root.SetName("ComicEpisodePreviewCell");
    root.Transform().SetSizeDelta({184, 276});
    Platform::AspectRatioFitter* fitter = nullptr;
    UI::LoadableImage& cover = BlockCover(root, fitter);
    // BlockCover has to run first, since it adds the Image fetched here and the result is used
    // unchecked. The picture ignores raycasts, so this Image is what makes the cell tappable.
    root.GetComponent<Platform::Image>()->SetRaycastTarget(true);
    auto& button = root.AddComponent<Platform::Button>();
    root.AddComponent<ComicEpisodePreviewCellView>().SetParts({&button, &cover, fitter});
}

void BuildOtherFormatElement(Platform::Node& root)
{
    root.SetName("OtherFormatElement");
    root.Transform().SetSizeDelta({312, 176});
    Platform::AspectRatioFitter* fitter = nullptr;
    UI::LoadableImage& cover = BlockCover(root, fitter);
    root.GetComponent<Platform::Image>()->SetRaycastTarget(true);
    auto& button = root.AddComponent<Platform::Button>();
    // Built after the cover picture, which makes it a later sibling that draws on top of the
    // picture.
    ContentCategoryTag& tag = CardTemplates::BuildContentCategoryTag(root, 12, 12);
    root.AddComponent<OtherFormatElementView>().SetParts({&button, &cover, fitter, &tag});
}

} // namespace

void ComicPageBlockTemplates::Register(Platform::TemplateRegistry& templates)
{
    // Genre and tag chips share one builder and differ only in colours. BuildDescription passes
    // both names to the tags view, so a renamed chip must stay the same in both places.
    templates.Register(std::string(GenreChip), [](Platform::Node& root) { BuildChip(root, BlockChipFill, BlockInk); });
    templates.Register(std::string(TagChip),
                       [](Platform::Node& root) { BuildChip(root, Platform::Color(1, 1, 1, 1), BlockMuted); });
    templates.Register(std::string(EpisodePreviewCell), BuildPreviewCell);
    templates.Register(std::string(OtherFormatElement), BuildOtherFormatElement);
    // The preview screen adds its own templates to the same registry, so one Register call covers
    // the page and that screen.
    ComicPreviewScreen::RegisterTemplates(templates);
}

ComicPageCardBlockView& ComicPageBlockTemplates::BuildCardBlock(Platform::Node& column)
{
    // 24 above the cover + 600 + 24 below = 648.
    Platform::Node& header = ColumnBlock(column, "CardBlock", 648);
    ComicPageCardBlockView::Parts parts;
    Platform::Node& coverArea = UI::TopLeftNode(header, "Cover", BlockMargin, 24, 400, 600);
    // BlockCover writes the fitter straight into the Parts through its reference parameter.
    parts.cover = &BlockCover(coverArea, parts.coverFitter);
    parts.contentCategoryTag = &CardTemplates::BuildContentCategoryTag(coverArea, 16, 16);
    // Placed from the bottom of the 600-high cover, so the strip ends 16 above its lower edge
    // whatever the label height is: a height of 40 would give a top of 544. The width is 400 less
    // 16 on both sides.
    Platform::Node& strip = UI::TopLeftNode(coverArea, "Labels", 16, 600 - 16 - CardLabelTemplates::Height, 368,
                                            CardLabelTemplates::Height);
    auto& stripLayout = strip.AddComponent<Platform::HorizontalLayoutGroup>();
    stripLayout.SetSpacing(8);
    // With control and expansion off, labels keep the size they were built with and line up from
    // the left instead of being stretched across the strip.
    stripLayout.SetChildControlWidth(false);
    stripLayout.SetChildControlHeight(false);
    stripLayout.SetChildForceExpandWidth(false);
    stripLayout.SetChildForceExpandHeight(false);
    auto& labels = strip.AddComponent<ComicPageLabelsContainer>();
    labels.SetTemplates(CardLabelTemplates::Asset());
    parts.labelsContainer = &labels;

    // The right column is stacked by fixed offsets: name 40 to 210, views 232 to 292, release
    // state 308 to 368, progress 520 to 620. A taller row needs the offsets after it moved as
    // well.
    parts.nameText = &WrappedText(UI::TopLeftNode(header, "Name", 480, 40, 552, 170), 58, BlockInk);
    parts.viewsCountText = &IconLine(header, "Views", 232, UI::AppIcons::Show, nullptr);
    Platform::Image* stateIcon = nullptr;
    Platform::Text& stateText = IconLine(header, "ReleaseState", 308, UI::AppIcons::Reload, &stateIcon);
    auto& releaseState = header.AddComponent<ComicPageReleaseStateView>();
    // IconLine has to run before this, since it fills stateIcon. The view gets both sprites, so it
    // can switch the icon along with the state.
    releaseState.SetParts(
        {stateIcon, &stateText, UI::AppIcons::Sprite(UI::AppIcons::Reload), UI::AppIcons::Sprite(UI::AppIcons::Done)});
    parts.releaseStateView = &releaseState;

    Platform::Node& progress = UI::TopLeftNode(header, "ReadingProgress", 480, 520, 552, 100);
    ComicPageReadingProgressView::Parts progressParts;
    Platform::Node& percent = UI::TopBandNode(progress, "ProgressText", 0, 0, 0, 52);
    progressParts.progressText = &UI::MiddleText(percent, 38, BlockInk);
    Platform::Node& completed = UI::TopBandNode(progress, "Completed", 0, 0, 0, 52);
    UI::AppIcons::AddIcon(completed, UI::AppIcons::Done, BlockAccent, 44, {0, 0.5f}, {22, 0});
    Platform::Node& completedText = completed.CreateChild("Text");
    completedText.Transform().FillParent();
    completedText.Transform().SetOffsetMin({56, 0});
    auto& completedLabel = completedText.AddComponent<Localization::TextLocalizer>();
    completedLabel.SetTextComponent(&UI::MiddleText(completedText, 38, BlockAccent));
    completedLabel.SetLocalizationKey("toon_progress_completed");
    // The percent text and this label fill the same band, 0 to 52, so they would overlap if both
    // were active. The block starts with the percent shown.
    completed.SetActive(false);
    progressParts.completedLabel = &completed;
    progressParts.progressSlider = &UI::ProgressBarNode(progress, "Bar", 0, 0, 70, 14, BlockTrack, BlockAccent, 1);
    auto& progressView = progress.AddComponent<ComicPageReadingProgressView>();
    progressView.SetParts(progressParts);
    parts.readingProgressView = &progressView;

    auto& block = header.AddComponent<ComicPageCardBlockView>();
    block.SetParts(parts);
    return block;
}

ComicPageDescriptionView& ComicPageBlockTemplates::BuildDescription(Platform::Node& column)
{
    Platform::Node& root = column.CreateChild("Description");
    // No ColumnBlock here, because a fixed height would not follow the folding text; the height
    // starts at 0 and comes from the rows.
    root.Transform().SetSizeDelta({ColumnWidth, 0});
    // Its height is what its rows add up to, the folded text's mask included.
    auto& rows = root.AddComponent<Platform::VerticalLayoutGroup>();
    rows.SetPadding({BlockMargin, BlockMargin, 0, 0});
    rows.SetSpacing(12);
    rows.SetChildControlWidth(true);
    // Rows keep the height of their own size delta, so a resized description mask keeps its new
    // height and the rows below it move.
    rows.SetChildControlHeight(false);
    rows.SetChildForceExpandWidth(true);
    rows.SetChildForceExpandHeight(false);

    ComicPageDescriptionView::Parts parts;
    parts.authorNameText = &UI::MiddleText(BlockRow(root, "Author", 56), 38, BlockAccent);
    Platform::Node& mask = BlockRow(root, "DescriptionMask", 156);
    // Mask needs a graphic to clip against, but this one is not meant to be seen, so its drawing
    // is switched off below.
    auto& maskImage = mask.AddComponent<Platform::Image>();
    maskImage.SetRaycastTarget(false);
    mask.AddComponent<Platform::Mask>().SetShowMaskGraphic(false);
    parts.descriptionMask = &mask.Transform();
    Platform::Node& text = mask.CreateChild("Text");
    Platform::RectTransform& textRect = text.Transform();
    // Stretched across the mask and pinned to its top edge: longer text grows downwards and the
    // mask cuts off the end, not the beginning. With these anchors a size delta width of 0 means
    // the full width of the mask.
    textRect.SetAnchorMin({0, 1});
    textRect.SetAnchorMax({1, 1});
    textRect.SetPivot({0.5f, 1});
    textRect.SetSizeDelta({0, 156});
    parts.descriptionText = &WrappedText(text, 40, BlockMuted);

    Platform::Node& more = BlockRow(root, "ReadMore", 64);
    // The column stretches each row to the full width, so the button sits in a node of its own to
    // stay 96 wide.
    Platform::Node& moreButton = UI::TopLeftNode(more, "Button", 0, 0, 96, 64);
    // Fully transparent, yet still a graphic that receives taps, so the whole 96 by 64 area reacts
    // and not just the icon.
    moreButton.AddComponent<Platform::Image>().SetColor(Platform::Color(0, 0, 0, 0));
    ReadMoreButton::Parts moreParts;
    moreParts.button = &moreButton.AddComponent<Platform::Button>();
    moreParts.icon = &UI::AppIcons::AddIcon(moreButton, UI::AppIcons::Unfold, BlockInk, 56, {0.5f, 0.5f}, {0, 0});
    // The same sprite the icon was created with, so the button starts out with its inactive look.
    moreParts.inactivatedSprite = UI::AppIcons::Sprite(UI::AppIcons::Unfold);
    moreParts.activatedSprite = UI::AppIcons::Sprite(UI::AppIcons::ScrollToTop);
    auto& readMore = more.AddComponent<ReadMoreButton>();
    // The Parts are moved from here on, so read nothing from moreParts after this line.
    readMore.SetParts(std::move(moreParts));
    parts.readMoreButton = &readMore;

    ComicPageTagsView::Parts tagParts;
    tagParts.genreTextTemplate = std::string(GenreChip);
    tagParts.genresRoot = &ChipRow(root, "Genres");
    tagParts.tagTextTemplate = std::string(TagChip);
    tagParts.tagsRoot = &ChipRow(root, "Tags");
    auto& tags = root.AddComponent<ComicPageTagsView>();
    tags.SetParts(std::move(tagParts));
    parts.tagsView = &tags;

    auto& view = root.AddComponent<ComicPageDescriptionView>();
    view.SetParts(parts);
    return view;
}

ComicPageBannerPass& ComicPageBlockTemplates::BuildBannerPass(Platform::Node& column)
{
    // 12 above the face + 108 + 12 below = 132. The face is inset by the margin on both sides,
    // which leaves 1080 - 96 = 984.
    Platform::Node& root = ColumnBlock(column, "BannerPass", 132);
    Platform::Node& face = UI::TopBandNode(root, "Face", BlockMargin, BlockMargin, 12, 108);
    face.AddComponent<Platform::Image>().SetColor(BlockBannerFill);
    auto& button = face.AddComponent<Platform::Button>();
    UI::AppIcons::AddIcon(face, UI::AppIcons::Info, BlockAccent, 52, {0, 0.5f}, {28, 0});
    Platform::Node& label = face.CreateChild("Text");
    label.Transform().FillParent();
    label.Transform().SetOffsetMin({100, 0});
    Platform::Text& text = UI::MiddleText(label, 38, BlockInk);
    auto& banner = root.AddComponent<ComicPageBannerPass>();
    banner.SetParts({&button, &text});
    return banner;
}

ComicPagePreviewEpisodesView& ComicPageBlockTemplates::BuildPreviewEpisodes(Platform::Node& column)
{
    // 12 above the cells + 276 + 12 below = 300, where 276 is the height BuildPreviewCell gives a
    // cell.
    Platform::Node& root = ColumnBlock(column, "PreviewEpisodes", 300);
    Platform::Node& cells = UI::TopBandNode(root, "Cells", BlockMargin, BlockMargin, 12, 276);
    auto& row = cells.AddComponent<Platform::HorizontalLayoutGroup>();
    // Five cells fill the row exactly: 5 * 184 + 4 * 16 = 984, the column less its two margins. A
    // sixth would run past the right margin.
    row.SetSpacing(16);
    row.SetChildControlWidth(false);
    row.SetChildControlHeight(false);
    row.SetChildForceExpandWidth(false);
    row.SetChildForceExpandHeight(false);
    ComicPagePreviewEpisodesView::Parts parts;
    parts.episodePreviewCellTemplate = std::string(EpisodePreviewCell);
    parts.cellsContainer = &cells;
    auto& view = root.AddComponent<ComicPagePreviewEpisodesView>();
    view.SetParts(std::move(parts));
    return view;
}

ComicPageTryOtherFormatsView& ComicPageBlockTemplates::BuildTryOtherFormats(Platform::Node& column)
{
    // The title takes 72, a gap of 16 puts the elements at 88, and their 176 end at 264, leaving
    // 16 below.
    Platform::Node& root = ColumnBlock(column, "TryOtherFormats", 280);
    Platform::Node& title = UI::TopBandNode(root, "Title", BlockMargin, BlockMargin, 0, 72);
    auto& titleText = title.AddComponent<Localization::TextLocalizer>();
    titleText.SetTextComponent(&UI::MiddleText(title, 44, BlockInk));
    titleText.SetLocalizationKey("toon_other_formats");
    Platform::Node& elements = UI::TopBandNode(root, "Elements", BlockMargin, BlockMargin, 88, 176);
    auto& row = elements.AddComponent<Platform::HorizontalLayoutGroup>();
    // Three elements fill the row exactly: 3 * 312 + 2 * 24 = 984. Changing the spacing or the
    // element width breaks that fit.
    row.SetSpacing(24);
    row.SetChildControlWidth(false);
    row.SetChildControlHeight(false);
    row.SetChildForceExpandWidth(false);
    row.SetChildForceExpandHeight(false);
    ComicPageTryOtherFormatsView::Parts parts;
    parts.elementTemplate = std::string(OtherFormatElement);
    parts.elementsContainer = &elements;
    // Added without a preferred size; the pointer goes to the view so that it can set one for the
    // container.
    parts.elementsContainerLayout = &elements.AddComponent<Platform::LayoutElement>();
    auto& view = root.AddComponent<ComicPageTryOtherFormatsView>();
    view.SetParts(std::move(parts));
    return view;
}

} // namespace Orvane::Series
