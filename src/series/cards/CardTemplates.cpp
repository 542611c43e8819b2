/*
 * Builds the episode and title cards as node trees in code and registers one builder for each
 * template path. An episode builder makes the root button first, then the cover or number, the
 * texts and the state block, and gathers pointers to these components in two sets of parts, one
 * for the state handler and one for the card. The card's parts include the handler, so the handler
 * has to exist before the card receives them. Positions are canvas units on a card 1032 wide, and
 * some edges are tied to the width so that the same tree also works on a narrower card.
 */
#include "src/series/cards/CardTemplates.h"

#include <cmath>
#include <optional>
#include <string>

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/series/cards/ContentCategoryTag.h"
#include "src/series/cards/ContentCategoryTagSettings.h"
#include "src/series/cards/ItemCardEpisodeAudio.h"
#include "src/series/cards/ItemCardEpisodeAudioStateHandler.h"
#include "src/series/cards/ItemCardEpisodeComic.h"
#include "src/series/cards/ItemCardEpisodeComicStateHandler.h"
#include "src/series/cards/ItemCardEpisodeNovel.h"
#include "src/series/cards/ItemCardEpisodeNovelStateHandler.h"
#include "src/series/cards/ItemCardToon.h"
#include "src/series/labels/CardLabelTemplates.h"
#include "src/series/labels/ItemCardEpisodeLabelsContainer.h"
#include "src/series/labels/TimeLeftLabel.h"
#include "src/ui/LoadableImage.h"
#include "src/ui/buttons/MultiGraphicsButton.h"
#include "src/ui/helpers/AppIcons.h"
#include "src/ui/helpers/TemplateNodes.h"

namespace Orvane::Series {

namespace {

const Platform::Color CardFill{1, 1, 1, 1};
const Platform::Color CoverFill{0.86f, 0.87f, 0.9f, 1};
const Platform::Color Ink{0.13f, 0.13f, 0.16f, 1};
const Platform::Color Muted{0.45f, 0.45f, 0.5f, 1};
const Platform::Color Accent{0.96f, 0.33f, 0.42f, 1};
const Platform::Color Track{0.88f, 0.88f, 0.91f, 1};
// The same values as Accent but a constant of its own, so the frame can be recoloured without
// touching the progress bar or the completed label.
const Platform::Color Stroke{0.96f, 0.33f, 0.42f, 1};

// The unlock texts: the comic and audio cards name the price, the novel card does not.
ItemCardEpisodeStateHandlerBase::UnlockTextKeys PricedKeys()
{
    // The keys go by position. For the comic card Cards_test expects them in this order: no pass,
    // an ad pass with a price, an ad pass without one, a daily pass. Swapping two still compiles
    // and shows the wrong text.
    return {"card_unlock_pay", "card_unlock_price", "card_unlock_ad", "card_unlock_pass"};
}

ItemCardEpisodeStateHandlerBase::UnlockTextKeys NovelKeys()
{
    return {"card_unlock_novel_pay", "card_unlock_novel_price", "card_unlock_ad", "card_unlock_pass"};
}

// A cover picture filling its area, invisible until its picture has loaded.
UI::LoadableImage& CoverPicture(Platform::Node& area, Platform::AspectRatioFitter*& fitter)
{
    Platform::Node& picture = area.CreateChild("Picture");
    picture.Transform().FillParent();
    auto& image = picture.AddComponent<Platform::Image>();
    // White leaves the picture's colours as they are, so the alpha of zero is all that hides it
    // until the load raises it.
    image.SetColor(Platform::Color(1, 1, 1, 0));
    image.SetRaycastTarget(false);
    auto& cover = picture.AddComponent<UI::LoadableImage>();
    cover.SetImage(&image);
    cover.SetChangeAlphaAfterLoad(true);
    cover.SetFade(1.0f, 0.2f);
    // The proportions are unknown until a picture arrives, so the fitter goes back to the caller,
    // for use with CardCover::EnvelopeParent after the load.
    fitter = &picture.AddComponent<Platform::AspectRatioFitter>();
    return cover;
}

// The whole card is the button; its layout element gives the list its size.
UI::MultiGraphicsButton& CardRoot(Platform::Node& root, const char* name, float height,
                                  Platform::LayoutElement*& layout)
{
    // The picture test finds the audio cards by this node name, so a new name has to be changed
    // there too.
    root.SetName(name);
    Platform::RectTransform& rect = root.Transform();
    // With anchors and pivot at the top centre, a taller card grows downwards and a wider one
    // grows evenly to both sides.
    rect.SetAnchorMin({0.5f, 1});
    rect.SetAnchorMax({0.5f, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({CardTemplates::EpisodeCardWidth, height});
    root.AddComponent<Platform::Image>().SetColor(CardFill);
    // Handed out through the reference because the parts of an episode card hold it beside the
    // button.
    layout = &root.AddComponent<Platform::LayoutElement>();
    layout->SetPreferredWidth(CardTemplates::EpisodeCardWidth);
    layout->SetPreferredHeight(height);
    return root.AddComponent<UI::MultiGraphicsButton>();
}

// A thin frame around the card for the episode to read.
Platform::Node& SelectedStroke(Platform::Node& root)
{
    Platform::Node& stroke = root.CreateChild("Selected");
    stroke.Transform().FillParent();
    constexpr float Width = 6;
    // The anchors stretch each strip along one side and the offsets give it its thickness inwards.
    // Top, for example, is anchored to the line y = 1 and its lower offset is -6, so it covers the
    // upper 6 units of the card.
    const struct {
        const char* name;
        Platform::Vector2 min, max, offsetMin, offsetMax;
    } sides[] = {
        {"Top", {0, 1}, {1, 1}, {0, -Width}, {0, 0}},
        {"Bottom", {0, 0}, {1, 0}, {0, 0}, {0, Width}},
        {"Left", {0, 0}, {0, 1}, {0, 0}, {Width, 0}},
        {"Right", {1, 0}, {1, 1}, {-Width, 0}, {0, 0}},
    };
    for (const auto& side : sides) {
        Platform::Node& edge = stroke.CreateChild(side.name);
        edge.Transform().SetAnchorMin(side.min);
        edge.Transform().SetAnchorMax(side.max);
        edge.Transform().SetOffsetMin(side.offsetMin);
        edge.Transform().SetOffsetMax(side.offsetMax);
        // The strips overlap in 6 by 6 squares at the corners. That is invisible only because
        // Stroke is opaque; a translucent colour would be blended twice there.
        UI::ColorFill(edge, Stroke);
    }
    stroke.SetActive(false);
    return stroke;
}

// The card is laid out for its full width; a series page shows two a row at about half of it.
// A node that follows the width keeps the share of it its insets give at the full width, so
// the comic card's texts keep their room beside a narrower cover.
// The share is a multiple of 1/64, so that at the full width the edge lands exactly where the
// inset put it.
void FollowWidth(Platform::Node& node, std::optional<float> left, std::optional<float> right)
{
    constexpr float Width = CardTemplates::EpisodeCardWidth;
    // For the comic texts, 380 / 1032 * 64 is 23.57, which rounds to 24, so the share is 0.375.
    // Sixty-fourths are exact in binary, so multiplying by the width adds no rounding error.
    const auto share = [](float inset) { return std::round(inset / Width * 64) / 64; };
    Platform::RectTransform& rect = node.Transform();
    // Both offsets are read before the anchors move and written back at the end, so the vertical
    // values and a side that was not asked for keep their offsets.
    Platform::Vector2 min = rect.OffsetMin();
    Platform::Vector2 max = rect.OffsetMax();
    if (left) {
        const float part = share(*left);
        rect.SetAnchorMin({part, rect.AnchorMin().y});
        // The offset makes up for the rounding of the share. With an inset of 380 it is 380 - 387
        // = -7: at full width the edge lands at 387 - 7 = 380, and on a card 504 wide at 189 - 7 =
        // 182.
        min.x = *left - part * Width;
    }
    if (right) {
        const float part = share(*right);
        rect.SetAnchorMax({1 - part, rect.AnchorMax().y});
        // The mirror case, counted from the right edge. An inset of 190 gives a share of 0.1875
        // and an offset of 3.5, so the edge is at 842 on the full card and at 413 on one 504 wide.
        max.x = part * Width - *right;
    }
    rect.SetOffsetMin(min);
    rect.SetOffsetMax(max);
}

// A node at a fixed distance from the card's right edge, whatever the card's width.
Platform::Node& TopRightNode(Platform::Node& parent, const char* name, float right, float top, float width,
                             float height)
{
    Platform::Node& node = UI::TopLeftNode(parent, name, 0, top, width, height);
    node.Transform().SetAnchorMin({1, 1});
    node.Transform().SetAnchorMax({1, 1});
    // The position is that of the node's left edge, so the width is added to the distance. A node
    // 140 wide with `right` 30 starts 170 units before the card's right edge and ends 30 before
    // it.
    node.Transform().SetAnchoredPosition({-right - width, -top});
    return node;
}

// The cards drive this bar in percent: Cards_test expects the value 45 beside the text "45%".
Platform::Slider& ProgressSlider(Platform::Node& parent, float left, float right, float top)
{
    return UI::ProgressBarNode(parent, "Progress", left, right, top, 10, Track, Accent, 100);
}

// The right-hand state block shared by every episode card: progress, completed and locked
// roots, the countdown of a time-limited access and the selected frame.
ItemCardEpisodeStateHandlerBase::Parts StateBlock(Platform::Node& root, float infoLeft, bool followWidth)
{
    // Without a value FollowWidth leaves the left edge at its fixed inset, which suits cards whose
    // left part keeps its size.
    const std::optional<float> left = followWidth ? std::optional<float>(infoLeft) : std::nullopt;
    ItemCardEpisodeStateHandlerBase::Parts parts;
    Platform::Node& state = root.CreateChild("State");
    state.Transform().FillParent();
    parts.fadeGroup = &state.AddComponent<Platform::CanvasGroup>();
    // The block covers the whole card, whose button is the root, so it must let touches through.
    parts.fadeGroup->SetBlocksRaycasts(false);
    parts.progressText = &UI::MiddleText(TopRightNode(state, "ProgressText", 30, 150, 140, 40), 30, Muted,
                                         Platform::HorizontalTextAlignment::Right);
    parts.progressSlider = &ProgressSlider(state, infoLeft, 40, 196);
    FollowWidth(parts.progressSlider->GetNode(), left, std::nullopt);
    Platform::Node& completed = TopRightNode(state, "Completed", 30, 140, 220, 56);
    UI::AppIcons::AddIcon(completed, UI::AppIcons::Done, Accent, 40, {0, 0.5f}, {20, 0});
    Platform::Node& completedText = completed.CreateChild("Text");
    completedText.Transform().FillParent();
    // The icon takes the first 40 units, so the text starts after it with a gap of 8; the unlock
    // text below does the same with a gap of 12.
    completedText.Transform().SetOffsetMin({48, 0});
    auto& completedLabel = completedText.AddComponent<Localization::TextLocalizer>();
    completedLabel.SetTextComponent(&UI::MiddleText(completedText, 30, Accent));
    completedLabel.SetLocalizationKey("card_completed");
    Platform::Node& closed = UI::TopBandNode(state, "Closed", infoLeft, 30, 140, 60);
    // Only the left edge needs this: the band already keeps its 30 units to the card's right edge
    // at any width.
    FollowWidth(closed, left, std::nullopt);
    UI::AppIcons::AddIcon(closed, UI::AppIcons::Lock, Ink, 40, {0, 0.5f}, {20, 0});
    Platform::Node& unlockText = closed.CreateChild("UnlockText");
    unlockText.Transform().FillParent();
    unlockText.Transform().SetOffsetMin({52, 0});
    parts.unlockButtonText = &UI::MiddleText(unlockText, 30, Ink);
    parts.closedRoot = &closed;
    parts.completedRoot = &completed;
    Platform::Node& pass = TopRightNode(state, "PassLabel", 20, 20, 150, 48);
    parts.passLabelRoot = &pass;
    parts.timeLeftLabel = &CardLabelTemplates::BuildCountdown(pass.CreateChild("TimeLeft"), 150);
    pass.SetActive(false);
    // The frame hangs on the root and not under State, so the fade of the state block leaves it
    // alone.
    parts.selectedStroke = &SelectedStroke(root);
    // Completed, closed and the pass label start hidden, while the progress text and bar stay on
    // until a state is set.
    completed.SetActive(false);
    closed.SetActive(false);
    return parts;
}

// Name and description beside the cover or the number.
// Its right end follows the width on every card; `followWidth` makes its left end follow too,
// for a card whose cover follows it.
void Info(Platform::Node& root, float left, ItemCardEpisodeBase::Parts& parts, Platform::CanvasGroup** group,
          bool followWidth = false)
{
    Platform::Node& info = UI::TopBandNode(root, "Info", left, 190, 24, 110);
    // On a card 504 wide the right edge comes to 413. A comic card with its left edge fixed at 380
    // would keep only 33 units for the name; with the edge following to 182 it keeps 231.
    FollowWidth(info, followWidth ? std::optional<float>(left) : std::nullopt, 190.0f);
    if (group)
        *group = &info.AddComponent<Platform::CanvasGroup>();
    parts.nameText = &UI::MiddleText(UI::TopBandNode(info, "Name", 0, 0, 0, 56), 40, Ink);
    parts.descriptionText = &UI::MiddleText(UI::TopBandNode(info, "Description", 0, 0, 58, 44), 30, Muted);
}

void BuildComic(Platform::Node& root)
{
    ItemCardEpisodeBase::Parts parts;
    parts.button = &CardRoot(root, "ItemCardEpisodeComic", CardTemplates::EpisodeCardHeight, parts.layoutElement);
    Platform::Node& coverArea = UI::TopLeftNode(root, "Cover", 16, 16, 336, 188);
    // The right inset is what remains beside a cover that starts at 16 and is 336 wide: 680. On a
    // card 504 wide the cover then ends at 170.5, left of the texts at 182.
    FollowWidth(coverArea, std::nullopt, CardTemplates::EpisodeCardWidth - 16 - 336);
    coverArea.AddComponent<Platform::Image>().SetColor(CoverFill);
    // An enveloping picture can be larger than its area, so the mask cuts it off: a square one
    // grows to 336 by 336 in an area 188 high. Showing the mask's own graphic keeps CoverFill
    // visible while the picture loads.
    coverArea.AddComponent<Platform::Mask>().SetShowMaskGraphic(true);
    // The state handler, the button's press transition and the card all receive this one group, so
    // a change to the cover's alpha concerns all three.
    auto& coverGroup = coverArea.AddComponent<Platform::CanvasGroup>();
    Platform::AspectRatioFitter* fitter = nullptr;
    UI::LoadableImage& cover = CoverPicture(coverArea, fitter);
    Platform::Node& gradient = coverArea.CreateChild("Gradient");
    gradient.Transform().SetAnchorMin({0, 0});
    gradient.Transform().SetAnchorMax({1, 0.4f});
    UI::ColorFill(gradient, Platform::Color(0, 0, 0, 0.12f));
    // Unlike on the novel and audio cards, the strip is a child of the cover and moves with it.
    parts.labelsContainer = &CardLabelTemplates::BuildStrip<ItemCardEpisodeLabelsContainer>(coverArea, 10, 10);
    Info(root, 380, parts, nullptr, true);
    ItemCardEpisodeStateHandlerBase::Parts state = StateBlock(root, 380, true);
    auto& handler = root.AddComponent<ItemCardEpisodeComicStateHandler>();
    handler.SetParts(state);
    handler.SetUnlockTextKeys(PricedKeys());
    handler.SetCoverCanvasGroup(&coverGroup);
    parts.stateHandler = &handler;
    // The button gets only a weak reference to the group. The block's values change with the
    // card's state: Cards_test expects idle 0.5 and pressed 0.3 when closed, 1 and 0.5 in
    // progress.
    parts.button->Looks().alphaTransitions.push_back(
        {UI::OvAlphaBlock::defaultAlphaBlock(), {coverGroup.WeakAs<Platform::CanvasGroup>()}});
    auto& card = root.AddComponent<ItemCardEpisodeComic>();
    card.SetParts(parts);
    card.SetCoverParts({&cover, fitter, &gradient});
    card.SetCoverCanvasGroup(&coverGroup);
}

// Two grey bars where the name and description go. They span 34 to 70 and 90 to 118 from the top,
// inside the band from 24 to 134 that Info takes.
Platform::Node& Placeholders(Platform::Node& root, float left)
{
    Platform::Node& placeholders = root.CreateChild("Placeholders");
    placeholders.Transform().FillParent();
    UI::TopLeftNode(placeholders, "Line1", left, 34, 420, 36).AddComponent<Platform::Image>().SetColor(Track);
    UI::TopLeftNode(placeholders, "Line2", left, 90, 260, 28).AddComponent<Platform::Image>().SetColor(Track);
    return placeholders;
}

void BuildNovel(Platform::Node& root)
{
    ItemCardEpisodeBase::Parts parts;
    parts.button = &CardRoot(root, "ItemCardEpisodeNovel", CardTemplates::EpisodeCardHeight, parts.layoutElement);
    parts.labelsContainer = &CardLabelTemplates::BuildStrip<ItemCardEpisodeLabelsContainer>(root, 32, 150);
    Platform::CanvasGroup* info = nullptr;
    Info(root, 32, parts, &info);
    Platform::Node& placeholders = Placeholders(root, 32);
    ItemCardEpisodeStateHandlerBase::Parts state = StateBlock(root, 32, false);
    auto& handler = root.AddComponent<ItemCardEpisodeNovelStateHandler>();
    handler.SetParts(state);
    handler.SetUnlockTextKeys(NovelKeys());
    // The card and its handler share the placeholders: an empty card shows them, and while they
    // are up the progress bar stays hidden even in the in-progress state.
    handler.SetNovelParts(info, &placeholders);
    parts.stateHandler = &handler;
    auto& card = root.AddComponent<ItemCardEpisodeNovel>();
    card.SetParts(parts);
    card.SetLoadablePlaceholders(&placeholders);
}

void BuildAudio(Platform::Node& root)
{
    ItemCardEpisodeBase::Parts parts;
    parts.button = &CardRoot(root, "ItemCardEpisodeAudio", CardTemplates::EpisodeCardHeight, parts.layoutElement);
    Platform::Node& number = UI::TopLeftNode(root, "Number", 16, 16, 188, 188);
    number.AddComponent<Platform::Image>().SetColor(CoverFill);
    Platform::Node& numberTextNode = number.CreateChild("Text");
    numberTextNode.Transform().FillParent();
    Platform::Text& numberText = UI::MiddleText(numberTextNode, 72, Ink, Platform::HorizontalTextAlignment::Center);
    UI::AppIcons::AddIcon(number, UI::AppIcons::Audio, Muted, 36, {1, 0}, {-28, 28});
    parts.labelsContainer = &CardLabelTemplates::BuildStrip<ItemCardEpisodeLabelsContainer>(root, 232, 150);
    Platform::CanvasGroup* info = nullptr;
    Info(root, 232, parts, &info);
    Platform::Node& separator = UI::TopLeftNode(root, "Separator", 232, 180, 8, 8);
    separator.AddComponent<Platform::Image>().SetColor(Muted);
    Platform::Node& placeholders = Placeholders(root, 232);
    // The block starts 20 units right of the info column, which leaves room for the separator: 8
    // wide from 232, then a gap of 12.
    ItemCardEpisodeStateHandlerBase::Parts state = StateBlock(root, 252, false);
    auto& handler = root.AddComponent<ItemCardEpisodeAudioStateHandler>();
    handler.SetParts(state);
    handler.SetUnlockTextKeys(PricedKeys());
    // The separator goes to the handler because it follows the state: it shows with the progress
    // bar and hides for a daily pass.
    handler.SetAudioParts(info, &placeholders, &separator);
    parts.stateHandler = &handler;
    auto& card = root.AddComponent<ItemCardEpisodeAudio>();
    card.SetParts(parts);
    card.SetAudioParts(&placeholders, &numberText);
}

void BuildToon(Platform::Node& root)
{
    Platform::LayoutElement* layout = nullptr;
    UI::MultiGraphicsButton& button = CardRoot(root, "ItemCardToon", CardTemplates::ToonCardHeight, layout);
    ItemCardToon::Parts parts;
    parts.button = &button;
    Platform::Node& header = UI::TopBandNode(root, "Header", 24, 24, 16, 56);
    auto& headerLocalizer = header.AddComponent<Localization::TextLocalizer>();
    headerLocalizer.SetTextComponent(&UI::MiddleText(header, 40, Ink));
    // The key depends on the content type and is set when the card gets its title, so the
    // localizer must not act on its own before that.
    headerLocalizer.SetAutoLocalize(false);
    parts.header = &headerLocalizer;
    // The rows follow each other down the card: header 16 to 72, cover 84 to 614, name 626 to 682,
    // description 684 to 744, which leaves 16 of the 760 units. A change to one height moves all
    // the rows under it.
    Platform::Node& coverArea = UI::TopBandNode(root, "Cover", 24, 24, 84, 530);
    coverArea.AddComponent<Platform::Image>().SetColor(CoverFill);
    coverArea.AddComponent<Platform::Mask>().SetShowMaskGraphic(true);
    parts.cover = &CoverPicture(coverArea, parts.aspectRatioFitter);
    parts.contentCategoryTag = &CardTemplates::BuildContentCategoryTag(coverArea, 16, 16);
    parts.nameText = &UI::MiddleText(UI::TopBandNode(root, "Name", 24, 24, 626, 56), 40, Ink);
    parts.descriptionText = &UI::MiddleText(UI::TopBandNode(root, "Description", 24, 24, 684, 60), 28, Muted);
    root.AddComponent<ItemCardToon>().SetParts(parts);
}

} // namespace

std::shared_ptr<const ContentCategoryTagSettings> CardTemplates::TagSettings()
{
    // Made on the first call, so no icon is looked up at program start. All tags built here share
    // the one object, and it is const so that no tag can change it for the others.
    static const auto settings = [] {
        auto made = std::make_shared<ContentCategoryTagSettings>();
        using Type = Protocol::ToonTypeSingle;
        made->data = {{Type::Comic, UI::AppIcons::Sprite(UI::AppIcons::Comic), "tag_comic"},
                      {Type::Novel, UI::AppIcons::Sprite(UI::AppIcons::Novel), "tag_novel"},
                      {Type::Show, UI::AppIcons::Sprite(UI::AppIcons::Show), "tag_show"},
                      {Type::Audio, UI::AppIcons::Sprite(UI::AppIcons::Audio), "tag_audio"}};
        return std::shared_ptr<const ContentCategoryTagSettings>(std::move(made));
    }();
    return settings;
}

ContentCategoryTag& CardTemplates::BuildContentCategoryTag(Platform::Node& parent, float left, float top)
{
    Platform::Node& root = UI::TopLeftNode(parent, "ContentCategoryTag", left, top, 190, 52);
    // The visible part is a child of its own, so a tag with an unknown type can hide it while the
    // node with the component stays active.
    Platform::Node& tag = root.CreateChild("Tag");
    tag.Transform().FillParent();
    tag.AddComponent<Platform::Image>().SetColor(Platform::Color(0, 0, 0, 0.6f));
    Platform::Node& iconNode = UI::TopLeftNode(tag, "Icon", 10, 8, 36, 36);
    auto& icon = iconNode.AddComponent<Platform::Image>();
    icon.SetRaycastTarget(false);
    // The label runs from 54, which is 8 past the icon's end at 46, to 8 units before the tag's
    // right edge.
    Platform::Node& labelNode = UI::TopBandNode(tag, "Label", 54, 8, 0, 52);
    auto& label = labelNode.AddComponent<Localization::TextLocalizer>();
    label.SetTextComponent(&UI::MiddleText(labelNode, 28, Platform::Color(1, 1, 1, 1)));
    label.SetAutoLocalize(false);
    auto& category = root.AddComponent<ContentCategoryTag>();
    category.SetParts(&icon, &label, nullptr, &tag);
    category.SetSettings(TagSettings());
    return category;
}

void CardTemplates::Register(Platform::TemplateRegistry& templates)
{
    CardLabelTemplates::Register(templates);
    // Inside this struct the names mean the path constants and not the card classes of the same
    // names. A builder runs when its template is made into a card, not here.
    templates.Register(std::string(ItemCardEpisodeComic), BuildComic);
    templates.Register(std::string(ItemCardEpisodeNovel), BuildNovel);
    templates.Register(std::string(ItemCardEpisodeAudio), BuildAudio);
    templates.Register(std::string(ItemCardToon), BuildToon);
}

} // namespace Orvane::Series
