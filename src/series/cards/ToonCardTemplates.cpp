/*
 * Builds the title cells in code and registers each builder under its template path. A builder
 * creates child nodes under the given root, collects pointers to their components in a Parts
 * record, then adds the card component and hands the record over. The plain and library cells
 * share CommonParts, while the sorted cell lays out its own grid form. Some nodes are looked up
 * again by name, so a name such as "Cover" has to stay the same wherever it is used.
 */
#include "src/series/cards/ToonCardTemplates.h"

#include <string>

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Text.h"
#include "src/media/IVideoPreviewView.h"
#include "src/series/cards/CardTemplates.h"
#include "src/series/cards/ContentCategoryTag.h"
#include "src/series/cards/ToonCard.h"
#include "src/series/cards/ToonCardLibraryLastOpened.h"
#include "src/series/cards/ToonCardSorted.h"
#include "src/series/cards/VideoPreviewSlot.h"
#include "src/series/labels/CardLabelTemplates.h"
#include "src/series/labels/LibraryToonResourceLabelsContainer.h"
#include "src/series/labels/ToonResourceLabelsContainer.h"
#include "src/ui/LoadableImage.h"
#include "src/ui/buttons/MultiGraphicsButton.h"
#include "src/ui/helpers/AppIcons.h"
#include "src/ui/helpers/ProgressBar.h"
#include "src/ui/helpers/TemplateNodes.h"

namespace Orvane::Series {

namespace {

const Platform::Color CardFill{1, 1, 1, 1};
const Platform::Color CoverFill{0.86f, 0.87f, 0.9f, 1};
const Platform::Color Ink{0.13f, 0.13f, 0.16f, 1};
const Platform::Color Muted{0.45f, 0.45f, 0.5f, 1};
const Platform::Color Accent{0.96f, 0.33f, 0.42f, 1};
const Platform::Color Track{0.88f, 0.88f, 0.91f, 1};

void Stretch(Platform::Node& root, const char* name)
{
    root.SetName(name);
    root.Transform().FillParent();
}

// A masked cover area with the picture that fades in once loaded.
UI::LoadableImage& Cover(Platform::Node& parent, float left, float top, float width, float height)
{
    Platform::Node& area = UI::TopLeftNode(parent, "Cover", left, top, width, height);
    area.AddComponent<Platform::Image>().SetColor(CoverFill);
    // The mask's own graphic stays visible, so the fill colour stands in for the cover until a
    // picture covers it.
    area.AddComponent<Platform::Mask>().SetShowMaskGraphic(true);
    Platform::Node& picture = area.CreateChild("Picture");
    picture.Transform().FillParent();
    auto& image = picture.AddComponent<Platform::Image>();
    // Alpha starts at zero, because the fade set up below raises it once a picture has loaded.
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

Platform::Text& Line(Platform::Node& parent, const char* name, float left, float right, float top, float height,
                     float size, Platform::Color color)
{
    return UI::MiddleText(UI::TopBandNode(parent, name, left, right, top, height), size, color);
}

Platform::Node& FavoriteMarker(Platform::Node& parent, float right, float top)
{
    Platform::Node& marker = parent.CreateChild("Favorite");
    Platform::RectTransform& rect = marker.Transform();
    // Anchors and pivot all sit in the top right corner, so the offsets are negated to move the
    // marker inwards: right 24 and top 16 become (-24, -16).
    rect.SetAnchorMin({1, 1});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({1, 1});
    rect.SetAnchoredPosition({-right, -top});
    rect.SetSizeDelta({56, 56});
    UI::AppIcons::SetIcon(marker.AddComponent<Platform::Image>(), UI::AppIcons::FavoriteOn, Accent)
        .SetRaycastTarget(false);
    // Hidden at first; the card shows it when its title turns out to be a favourite.
    marker.SetActive(false);
    return marker;
}

// The common parts of every form: the card as its button, cover, name, two genre tags, the
// favourite marker and the content-type tag.
template <class T, class TLabels>
typename ToonCard<T>::Parts CommonParts(Platform::Node& root, float coverWidth, float coverHeight, float infoLeft,
                                        float inset)
{
    typename ToonCard<T>::Parts parts;
    root.AddComponent<Platform::Image>().SetColor(CardFill);
    parts.button = &root.AddComponent<UI::MultiGraphicsButton>();
    parts.loadableImage = &Cover(root, inset, inset, coverWidth, coverHeight);
    // The lookup result is dereferenced unchecked, so this has to come after Cover() has created
    // the node with that name.
    parts.labelsContainer = &CardLabelTemplates::BuildStrip<TLabels>(*root.Find("Cover"), 8, 8);
    // The right inset of 96 keeps long names off the favourite marker, which reaches 24 + 56 = 80
    // units in from the edge.
    parts.name = &Line(root, "Name", infoLeft, 96, inset, 56, 40, Ink);
    parts.tag0 = &UI::MiddleText(UI::TopLeftNode(root, "Tag0", infoLeft, inset + 60, 260, 40), 28, Muted);
    // The first tag is 260 wide, so an offset of 270 leaves a gap of 10 between the two.
    parts.tag1 = &UI::MiddleText(UI::TopLeftNode(root, "Tag1", infoLeft + 270, inset + 60, 260, 40), 28, Muted);
    parts.favorite = &FavoriteMarker(root, 24, inset);
    return parts;
}

void BuildToonCard(Platform::Node& root)
{
    Stretch(root, "ToonCard");
    // With no inset, the 120 by 160 cover fills the row's full height, and the text column at 144
    // leaves a gap of 24 beside it.
    auto parts = CommonParts<Protocol::ToonResource, ToonResourceLabelsContainer>(
        root, 120, ToonCardTemplates::ToonCardHeight, 144, 0);
    parts.contentCategoryTag = &CardTemplates::BuildContentCategoryTag(root, 144, 104);
    root.AddComponent<ToonCard<>>().SetParts(parts);
}

void BuildToonCardSorted(Platform::Node& root)
{
    Stretch(root, "ToonCardSorted");
    ToonCard<>::Parts parts;
    root.AddComponent<Platform::Image>().SetColor(CardFill);
    parts.button = &root.AddComponent<UI::MultiGraphicsButton>();
    Platform::Node& coverArea = UI::TopBandNode(root, "CoverArea", 0, 0, 0, 440);
    // Created with zero size and stretched on the next line, so the cover takes its size from the
    // area: the cell's full width by 440.
    parts.loadableImage = &Cover(coverArea, 0, 0, 0, 0);
    coverArea.Find("Cover")->Transform().FillParent();
    // The catalogue's grid is this card's one list.
    parts.videoPreviewView = AddTappableVideoPreviewView(
        *coverArea.Find("Cover"), std::string(VideoPreviewPlacementIds::ToonsTabVerticalContent));
    parts.labelsContainer =
        &CardLabelTemplates::BuildStrip<ToonResourceLabelsContainer>(*coverArea.Find("Cover"), 8, 8);
    parts.contentCategoryTag = &CardTemplates::BuildContentCategoryTag(*coverArea.Find("Cover"), 8, 380);
    parts.favorite = &FavoriteMarker(root, 8, 8);
    parts.name = &Line(root, "Name", 8, 8, 448, 48, 34, Ink);
    Platform::Node& tags = UI::TopBandNode(root, "Tags", 8, 8, 500, 40);
    parts.tag0 = &UI::MiddleText(UI::TopLeftNode(tags, "Tag0", 0, 0, 150, 40), 24, Muted);
    parts.tag1 = &UI::MiddleText(UI::TopLeftNode(tags, "Tag1", 156, 0, 150, 40), 24, Muted);
    // Shares the band of the tags, which works because no sort order shows both blocks.
    Platform::Node& views = UI::TopBandNode(root, "Views", 8, 8, 500, 40);
    Platform::Text& viewsText = UI::MiddleText(views, 24, Muted);
    // Starts hidden to agree with the card's default order, Title, in which the tags are shown.
    views.SetActive(false);
    auto& card = root.AddComponent<ToonCardSorted>();
    card.SetParts(parts);
    // This form has no views counter component; the card tests that pointer before using it.
    card.SetSortedParts(&tags, &views, &viewsText, nullptr);
}

// Lays out the row shared by both library cells. TCard must offer SetLibraryParts, and the card is
// returned so that a caller can attach parts of its own.
template <class TCard>
TCard& BuildLibrary(Platform::Node& root, const char* name)
{
    Stretch(root, name);
    constexpr float Inset = 16;
    constexpr float InfoLeft = 232;
    // The cover is 200 wide and 300 - 2 * 16 = 268 high. InfoLeft follows from the same numbers:
    // 16 inset + 200 cover + 16 gap = 232, so a change to one needs the others changed too.
    auto parts = CommonParts<Protocol::LibraryToonResource, LibraryToonResourceLabelsContainer>(
        root, 200, ToonCardTemplates::LibraryCardHeight - 2 * Inset, InfoLeft, Inset);
    parts.contentCategoryTag = &CardTemplates::BuildContentCategoryTag(*root.Find("Cover"), 5, 216);
    parts.videoPreviewView = AddVideoPreviewView(*root.Find("Cover"), "");
    Platform::Text& episodes = Line(root, "Episodes", InfoLeft, 48, 190, 44, 30, Muted);
    // The lower rows must not overlap: the optional last-opened line takes 136 to 180, the
    // episodes 190 to 234 and the bar 248 to 260.
    Platform::Node& bar = UI::TopBandNode(root, "Progress", InfoLeft, 48, 248, 12);
    bar.AddComponent<Platform::Image>().SetColor(Track);
    Platform::Node& fill = bar.CreateChild("Fill");
    // The fill starts with no width: both x anchors are 0 and the size delta is zero, while the y
    // anchors span the bar's height. The progress bar gets both rects below.
    fill.Transform().SetAnchorMin({0, 0});
    fill.Transform().SetAnchorMax({0, 1});
    fill.Transform().SetPivot({0, 0.5f});
    fill.Transform().SetSizeDelta({0, 0});
    fill.AddComponent<Platform::Image>().SetColor(Accent);
    auto& progress = bar.AddComponent<UI::ProgressBar>();
    progress.SetRects(&bar.Transform(), &fill.Transform());
    auto& card = root.AddComponent<TCard>();
    card.SetParts(parts);
    card.SetLibraryParts(&progress, &episodes);
    return card;
}

} // namespace

void ToonCardTemplates::Register(Platform::TemplateRegistry& templates)
{
    // The label templates are registered here as well, since every cell form builds a label strip.
    CardLabelTemplates::Register(templates);
    templates.Register(std::string(ToonCard), BuildToonCard);
    templates.Register(std::string(ToonCardSorted), BuildToonCardSorted);
    // Inside this struct the path constants hide the card classes of the same names, so the
    // classes are written with Series::.
    templates.Register(std::string(ToonCardLibrary),
                       [](Platform::Node& root) { BuildLibrary<Series::ToonCardLibrary>(root, "ToonCardLibrary"); });
    templates.Register(std::string(ToonCardLibraryLastOpened), [](Platform::Node& root) {
        auto& card = BuildLibrary<Series::ToonCardLibraryLastOpened>(root, "ToonCardLibraryLastOpened");
        // The 232 repeats InfoLeft, which is local to BuildLibrary, and has to change with it to
        // keep the text column aligned.
        card.SetLastOpenedText(&Line(root, "LastOpened", 232, 48, 136, 44, 28, Muted));
    });
}

} // namespace Orvane::Series
