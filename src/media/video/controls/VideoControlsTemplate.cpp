/*
 * Builds the node tree of the video control layer in code and wires its components together.
 * Sibling order matters throughout, because later nodes draw over earlier ones and take their taps
 * first. Helpers build one section each and fill the shared parts struct or hand back pointers.
 * The player control is added near the end, once its parts exist, and the components that need it
 * are connected after that. Sections that come from registered templates are optional and leave
 * null pointers when the template is absent.
 */
#include "src/media/video/controls/VideoControlsTemplate.h"

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/SegmentsGraphic.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "src/community/IBotPanelView.h"
#include "src/discovery/IYouMayAlsoLike.h"
#include "src/discovery/home/YouMayAlsoLike.h"
#include "src/engagement/IShareButton.h"
#include "src/media/video/AudioTracksLanguageValuesProvider.h"
#include "src/media/video/PlaybackSpeedValuesProvider.h"
#include "src/media/video/QualityValuesProvider.h"
#include "src/media/video/SubtitlesLanguageValuesProvider.h"
#include "src/media/video/VideoAutoUnlockSettingValuesProvider.h"
#include "src/media/video/controls/DisabledAudioView.h"
#include "src/media/video/controls/EpisodeSwitchOverlayButtons.h"
#include "src/media/video/controls/OpenOverlayButton.h"
#include "src/media/video/controls/SubtitlesView.h"
#include "src/media/video/controls/VideoPlayToggle.h"
#include "src/media/video/controls/VideoPlayerControl.h"
#include "src/media/video/controls/VideoScreenDailyPassBadge.h"
#include "src/media/video/controls/VideoScreenNextContentView.h"
#include "src/media/video/controls/VideoScreenOverlayView.h"
#include "src/media/video/controls/VideoSliderEventTrigger.h"
#include "src/media/video/controls/VideoUserViews.h"
#include "src/reader/screen/ReadPageSettingsPanelTemplate.h"
#include "src/reader/settings/ReadPageOverlaySectionFoldout.h"
#include "src/screens/overlay/OverlayOptionsPanel.h"
#include "src/series/ILikesFavoritesToggle.h"
#include "src/series/ITryOtherFormatsController.h"
#include "src/series/cards/CardTemplates.h"
#include "src/series/cards/ItemCardEpisodeBase.h"
#include "src/series/cards/ItemCardToon.h"
#include "src/series/formats/TryOtherFormatsController.h"
#include "src/ui/helpers/AppIcons.h"
#include "src/ui/helpers/PointerClickHelper.h"
#include "src/ui/helpers/TemplateNodes.h"

namespace Orvane::Media {

namespace {

// The layout size that the positions below are worked out in. Tops are measured downwards, so
// things near the bottom are written as Height minus a distance: the thin bar at Height - 40
// starts at 1880.
constexpr float Width = 1080.0f;
constexpr float Height = 1920.0f;
constexpr float BarInset = 48.0f;
constexpr float ThinBarHeight = 6.0f;
constexpr float SliderHeight = 12.0f;
const Platform::Color Track{1.0f, 1.0f, 1.0f, 0.25f};
const Platform::Color Buffered{1.0f, 1.0f, 1.0f, 0.45f};
const Platform::Color Fill{1.0f, 0.25f, 0.35f, 1.0f};
const Platform::Color Shade{0.0f, 0.0f, 0.0f, 0.45f};
const Platform::Color Dim{0.0f, 0.0f, 0.0f, 0.5f};
const Platform::Color Muted{1.0f, 1.0f, 1.0f, 0.75f};
const Platform::Color ButtonFill{1.0f, 1.0f, 1.0f, 0.18f};
const Platform::Color ToggleDisc{0.1f, 0.1f, 0.12f, 0.6f};
constexpr float ToggleSize = 112.0f;
// Below the round toggles, which start at 120 and are 112 high: they end at 232, which leaves a
// gap of 28.
constexpr float DropdownTop = 260.0f;
constexpr float CardsTop = 560.0f;
constexpr float YmalHeight = 600.0f;
constexpr float OtherFormatsWidth = 190.0f;
// 1920 - 480 = 1440. The row is 120 high and ends at 1560, 30 above the all-episodes button at
// 1590.
constexpr float UserActionsTop = Height - 480.0f;
// Beside the episode labels under the toggles, and the bots below both.
constexpr float OtherFormatsTop = 244.0f;
constexpr float BotPanelTop = 372.0f;

// Anchors on opposite corners with zero offsets, so the node follows its parent's size instead of
// keeping a fixed one.
Platform::Node& FullScreen(Platform::Node& parent, const char* name)
{
    Platform::Node& node = parent.CreateChild(name);
    Platform::RectTransform& rect = node.Transform();
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetOffsetMin({0.0f, 0.0f});
    rect.SetOffsetMax({0.0f, 0.0f});
    return node;
}

// A bar with its buffered ranges drawn between the track and the fill.
Platform::Slider& BarWithSegments(Platform::Node& parent, const char* name, float top, float height,
                                  Platform::SegmentsGraphic*& segments)
{
    Platform::Slider& slider = UI::ProgressBarNode(parent, name, BarInset, BarInset, top, height, Track, Fill, 1.0f);
    Platform::Node& buffered = FullScreen(slider.GetNode(), "Buffered");
    // Sibling order is draw order, so the index decides that the segments lie over the track and
    // under the fill. A change to the children that the progress bar node creates would need a new
    // index here.
    buffered.SetSiblingIndex(1);
    segments = &buffered.AddComponent<Platform::SegmentsGraphic>();
    segments->SetColor(Buffered);
    // The segments are decoration; a touch on them has to reach the slider.
    segments->SetRaycastTarget(false);
    return slider;
}

// A box centred on the bottom of the subtitles band, as wide as the band less the background's
// padding, that the cue's text and background share.
Platform::Node& CueBox(Platform::Node& band, const char* name)
{
    Platform::Node& node = band.CreateChild(name);
    Platform::RectTransform& rect = node.Transform();
    // Anchor and pivot both sit at the bottom centre, so a taller box grows upwards and its lower
    // edge stays in place.
    rect.SetAnchorMin({0.5f, 0.0f});
    rect.SetAnchorMax({0.5f, 0.0f});
    rect.SetPivot({0.5f, 0.0f});
    rect.SetAnchoredPosition({0.0f, SubtitlesView::DefaultVerticalPadding});
    // 1080 - 96 - 64 = 920 wide. With 32 of padding on each side the background comes to 984,
    // exactly the band's width. The height starts at 0 and is set later by SubtitlesView.
    rect.SetSizeDelta({Width - 2 * BarInset - 2 * SubtitlesView::DefaultHorizontalPadding, 0.0f});
    return node;
}

// The overlay's slider shows the position the thin bar shows, except while the viewer drags it.
class FollowThinBar : public Platform::Component {
public:
    // Call once both sliders exist: if either is missing there is no subscription, and the
    // callback relies on that when it uses the slider unchecked. A null control means the slider
    // follows all the time.
    void SetParts(Platform::Slider* thinBar, Platform::Slider* slider, const VideoPlayerControl* control)
    {
        _slider = slider;
        _control = control;
        if (!thinBar || !slider)
            return;
        _changed = thinBar->onValueChanged.Subscribe([this](float value) {
            // Set without notifying, so a copied position does not raise the overlay slider's own
            // change event as if the viewer had moved it.
            if (!_control || !_control->IsHoveringOverTimeline())
                _slider->SetValueWithoutNotify(value);
        });
    }
    void OnDestroy() override { _changed.Reset(); }

private:
    Platform::Slider* _slider = nullptr;
    const VideoPlayerControl* _control = nullptr;
    Platform::Subscription _changed;
};

// A stored template placed in its own slot; none when the app has not registered it.
Platform::Node* TemplateInSlot(Platform::Node& slot, std::string_view path)
{
    // The caller creates the slot before the lookup, so a missing template leaves an empty node
    // and the layout around it does not shift. Callers must check for null before they use the
    // result.
    Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared();
    if (!templates.Contains(path))
        return nullptr;
    return &templates.Instantiate(path, &slot);
}

// A round button showing an icon.
Platform::Node& IconToggleNode(Platform::Node& parent, const char* name, float left, std::string_view icon)
{
    // Makes the picture and the tap target; the caller adds the Toggle. The top is fixed at 120,
    // so toggles made here line up in one row.
    Platform::Node& node = UI::TopLeftNode(parent, name, left, 120.0f, ToggleSize, ToggleSize);
    UI::ColorFill(node, ButtonFill).SetRaycastTarget(true);
    UI::AppIcons::AddIcon(node, icon, Platform::Color::White(), 72.0f, {0.5f, 0.5f}, {0.0f, 0.0f});
    return node;
}

// A button with an icon at its left and a localized label beside it.
Platform::Button& LabelButton(Platform::Node& node, std::string_view icon, const char* key,
                              Localization::TextLocalizer*& label)
{
    // The fill doubles as the tap target of the button. The label comes back through the
    // reference, so that a caller can keep it and put a number into its text.
    UI::ColorFill(node, ButtonFill).SetRaycastTarget(true);
    UI::AppIcons::AddIcon(node, icon, Platform::Color::White(), 60.0f, {0.0f, 0.5f}, {50.0f, 0.0f});
    Platform::Node& text = UI::InsetNode(node, "Label", 96.0f, 0.0f, 16.0f, 0.0f);
    label = &UI::KeyLabel(text, key, 38.0f, Platform::Color::White());
    return node.AddComponent<Platform::Button>();
}

// The overlay's header: the title and the episode, the other formats at the right and the
// story's bots above the user actions.
VideoScreenOverlayView& BuildHeader(Platform::Node& overlay, VideoPlayToggle& playToggle, Platform::Button& allEpisodes)
{
    // The play toggle and the all-episodes button are created by the caller, because other
    // sections use them too; here they are just recorded. The formats and bots parts stay at their
    // defaults when their templates are not registered.
    VideoScreenOverlayView::Parts parts;
    // The right inset of 360 ends the text at 720, clear of the subtitles toggle that starts at
    // 784.
    Platform::Node& title = UI::TopBandNode(overlay, "ToonTitle", BarInset, 360.0f, 120.0f, 72.0f);
    parts.toonTitle = &UI::MiddleText(title, 54.0f, Platform::Color::White());
    Platform::Node& number = UI::TopBandNode(overlay, "EpisodeNumber", BarInset, 360.0f, 196.0f, 52.0f);
    parts.episodeNumberTitle = &UI::MiddleText(number, 38.0f, Muted);
    Platform::Node& episode = UI::TopBandNode(overlay, "EpisodeTitle", BarInset, 360.0f, 250.0f, 52.0f);
    parts.episodeTitle = &UI::MiddleText(episode, 38.0f, Muted);
    parts.allEpisodesButton = &allEpisodes;
    parts.playToggle = &playToggle;
    // The glyph on a dark disc, inverted while pressed.
    parts.pauseSpriteDefault = UI::AppIcons::Picture(UI::AppIcons::Pause, Platform::Color::White(), ToggleDisc);
    parts.pauseSpriteActive = UI::AppIcons::Picture(UI::AppIcons::Pause, ToggleDisc, Platform::Color::White());
    parts.playSpriteDefault = UI::AppIcons::Picture(UI::AppIcons::Play, Platform::Color::White(), ToggleDisc);
    parts.playSpriteActive = UI::AppIcons::Picture(UI::AppIcons::Play, ToggleDisc, Platform::Color::White());

    Platform::Node& formatsSlot = UI::TopLeftNode(overlay, "OtherFormats", Width - BarInset - OtherFormatsWidth,
                                                  OtherFormatsTop, OtherFormatsWidth, 260.0f);
    if (Platform::Node* formats = TemplateInSlot(formatsSlot, Series::ITryOtherFormatsController::TemplatePath))
        parts.tryOtherFormatsController = formats->GetComponent<Series::TryOtherFormatsController>();
    // The strip hangs below the labels at its own height: squeezed into a low band, its cards had
    // no room and it showed as a bare white stripe over the picture.
    Platform::Node& botsSlot = UI::TopBandNode(overlay, "Bots", 0.0f, 0.0f, BotPanelTop, 0.0f);
    if (Platform::Node* bots = TemplateInSlot(botsSlot, Community::IBotPanelView::TemplatePath)) {
        Platform::RectTransform& rect = bots->Transform();
        // Read before the anchors change, then written back below with a zero width delta, so the
        // strip spans the slot and keeps the template's own height.
        const float height = rect.SizeDelta().y;
        rect.SetAnchorMin({0.0f, 1.0f});
        rect.SetAnchorMax({1.0f, 1.0f});
        rect.SetPivot({0.5f, 1.0f});
        rect.SetAnchoredPosition({0.0f, 0.0f});
        rect.SetSizeDelta({0.0f, height});
        parts.botPanelView = bots->GetComponent<Community::IBotPanelView>();
    }

    auto& view = overlay.AddComponent<VideoScreenOverlayView>();
    // The parts are moved out here, so anything that still has to go into them belongs above this
    // line.
    view.SetParts(std::move(parts));
    return view;
}

// Previous and next beside the play toggle, each labelled with its neighbour's number; the
// all-episodes button is the header's own.
EpisodeSwitchOverlayButtons& BuildEpisodeButtons(Platform::Node& overlay, IVideoScreen* screen,
                                                 Platform::Button& allEpisodes)
{
    // The control part is left null, as the player control does not exist yet;
    // BuildVideoControlLayer fills it in at the end.
    EpisodeSwitchOverlayButtons::Parts parts;
    parts.screen = screen;
    parts.allEpisodesButton = &allEpisodes;
    // Both buttons are 330 wide and centred on the play toggle's middle at 960. Previous covers 48
    // to 378, the toggle 460 to 620 and next 702 to 1032, so each gap is 82.
    Platform::Node& previous =
        UI::TopLeftNode(overlay, "PreviousEpisode", BarInset, Height / 2 - 60.0f, 330.0f, 120.0f);
    parts.previousEpisodeButton =
        &LabelButton(previous, UI::AppIcons::PreviousEpisode, "episode_number", parts.previousEpisodeButtonLabel);
    Platform::Node& next =
        UI::TopLeftNode(overlay, "NextEpisode", Width - BarInset - 330.0f, Height / 2 - 60.0f, 330.0f, 120.0f);
    parts.nextEpisodeButton =
        &LabelButton(next, UI::AppIcons::NextEpisode, "episode_number", parts.nextEpisodeButtonLabel);
    auto& buttons = overlay.AddComponent<EpisodeSwitchOverlayButtons>();
    buttons.SetParts(parts);
    return buttons;
}

// A drop-down over the overlay: a dimmed area that closes it and a column of sections below
// the toggles.
Platform::Node& DropdownColumn(Platform::Node& dropdown, UI::PointerClickHelper*& backgroundClick)
{
    // Created before the column, so it lies under it: a tap on a section goes to the section, and
    // one beside it reaches the background. The click helper is handed back because each drop-down
    // closes in its own way.
    Platform::Node& background = FullScreen(dropdown, "Background");
    UI::ColorFill(background, Dim).SetRaycastTarget(true);
    backgroundClick = &background.AddComponent<UI::PointerClickHelper>();
    Platform::Node& column = UI::TopBandNode(dropdown, "Container", BarInset, BarInset, DropdownTop, 0.0f);
    auto& layout = column.AddComponent<Platform::VerticalLayoutGroup>();
    // The sections keep their own heights and the layout just stacks them. The column starts at
    // height 0, and the fitter below grows it to the sum of its sections.
    layout.SetChildControlHeight(false);
    layout.SetChildForceExpandHeight(false);
    layout.SetSpacing(6.0f);
    column.AddComponent<Platform::ContentSizeFitter>().SetVerticalFit(
        Platform::ContentSizeFitter::FitMode::PreferredSize);
    return column;
}

// Speed, quality and auto-unlock, on the reader's panel sections.
OverlayOptionsPanel& BuildOptionsDropdown(Platform::Node& overlay, QualityValuesProvider*& quality)
{
    using Panel = Reader::ReadPageSettingsPanelTemplate;
    Platform::Node& dropdown = FullScreen(overlay, "OptionsDropdown");
    auto& panel = dropdown.AddComponent<OverlayOptionsPanel>();
    panel.SetCanvasGroup(&dropdown.AddComponent<Platform::CanvasGroup>());
    UI::PointerClickHelper* backgroundClick = nullptr;
    Platform::Node& column = DropdownColumn(dropdown, backgroundClick);
    panel.SetBackgroundClickHelper(backgroundClick);
    panel.SetOptionsContainer(&column.Transform());
    std::vector<IOverlaySectionFoldout*> foldouts;
    Panel::DropdownSection<PlaybackSpeedValuesProvider>(column, "SpeedSection", "Speed", foldouts);
    // Handed back to the caller, because this provider needs the player control, which is created
    // later.
    quality = &Panel::DropdownSection<QualityValuesProvider>(column, "QualitySection", "Quality", foldouts);
    Panel::SwitchSection<VideoAutoUnlockSettingValuesProvider>(column, "AutoUnlockSection", "Auto-unlock");
    // Holds the speed and quality sections. The auto-unlock switch has nothing to fold and is not
    // in the list.
    panel.SetSectionFoldouts(std::move(foldouts));
    // Hidden once it is fully wired, so it waits closed until the options are opened.
    dropdown.SetActive(false);
    return panel;
}

// Audio language and subtitles; a tap beside the sections closes it.
Platform::Node& BuildSubtitlesDropdown(Platform::Node& overlay, VideoPlayerControl::Parts& parts,
                                       SubtitleSection*& closeZone, UI::PointerClickHelper*& closeClick)
{
    using Panel = Reader::ReadPageSettingsPanelTemplate;
    Platform::Node& dropdown = FullScreen(overlay, "SubtitlesDropdown");
    parts.subtitlesDropdownCanvasGroup = &dropdown.AddComponent<Platform::CanvasGroup>();
    Platform::Node& column = DropdownColumn(dropdown, closeClick);
    // Sits on the background's own node, next to the click helper it listens to. Its parts are set
    // at the end of BuildVideoControlLayer, when the control exists.
    closeZone = &closeClick->GetNode().AddComponent<SubtitleSection>();
    std::vector<IOverlaySectionFoldout*> foldouts;
    Panel::DropdownSection<AudioTracksLanguageValuesProvider>(column, "AudioSection", "Audio", foldouts);
    // Built in steps rather than with DropdownSection, because the control needs this section's
    // foldout, while that helper hands back the values provider.
    Platform::Node& subtitles = Panel::SectionCard(column, "SubtitlesSection");
    subtitles.AddComponent<SubtitlesLanguageValuesProvider>();
    parts.subtitlesSectionFoldout = &Panel::FinishDropdownSection(subtitles, "Subtitles", foldouts);
    parts.subtitlesDropdown = &dropdown;
    dropdown.SetActive(false);
    return dropdown;
}

// The end-of-episode cards, one at a time over the middle of the overlay.
VideoScreenNextContentView& BuildNextContent(Platform::Node& overlay)
{
    // The three slots overlap: the toon card starts at 560, the strip at 640 and the episode card
    // at 860. That works because they are shown one at a time.
    Platform::Node& root = FullScreen(overlay, "NextContent");
    Series::ItemCardEpisodeBase* episodeCard = nullptr;
    Series::ItemCardToon* toonCard = nullptr;
    Discovery::YouMayAlsoLike* ymal = nullptr;
    Platform::Node& episodeSlot = UI::TopBandNode(root, "NextEpisodeCard", 24.0f, 24.0f, CardsTop + 300.0f,
                                                  Series::CardTemplates::EpisodeCardHeight);
    if (Platform::Node* card = TemplateInSlot(episodeSlot, Series::CardTemplates::ItemCardEpisodeComic)) {
        card->Transform().FillParent();
        episodeCard = card->GetComponent<Series::ItemCardEpisodeBase>();
    }
    Platform::Node& toonSlot =
        UI::TopBandNode(root, "NextToonCard", 200.0f, 200.0f, CardsTop, Series::CardTemplates::ToonCardHeight);
    if (Platform::Node* card = TemplateInSlot(toonSlot, Series::CardTemplates::ItemCardToon)) {
        card->Transform().FillParent();
        toonCard = card->GetComponent<Series::ItemCardToon>();
    }
    Platform::Node& ymalSlot = UI::TopBandNode(root, "YouMayAlsoLike", 0.0f, 0.0f, CardsTop + 80.0f, YmalHeight);
    if (Platform::Node* strip = TemplateInSlot(ymalSlot, Discovery::IYouMayAlsoLike::TemplatePath)) {
        strip->Transform().FillParent();
        ymal = strip->GetComponent<Discovery::YouMayAlsoLike>();
    }
    auto& view = root.AddComponent<VideoScreenNextContentView>();
    // Each pointer is null when its template is not registered, and the view receives it as it is.
    view.SetParts(episodeCard, toonCard, ymal);
    root.SetActive(false);
    return view;
}

// Like, favourite and share in a row above the all-episodes button.
VideoUserActionsPanel& BuildUserActions(Platform::Node& overlay)
{
    Platform::Node& row = UI::TopBandNode(overlay, "UserActions", BarInset, BarInset, UserActionsTop, 120.0f);
    const std::string_view paths[] = {Series::ILikesFavoritesToggle::LikesToggleTemplate,
                                      Series::ILikesFavoritesToggle::FavoritesToggleTemplate,
                                      Analytics::IShareButton::ShareButtonTemplate};
    std::vector<Series::ILikesFavoritesToggle*> toggles;
    Analytics::IShareButton* shareButton = nullptr;
    // (1080 - 96) / 3 = 328, so the slots start at 0, 328 and 656.
    const float slotWidth = (Width - 2 * BarInset) / static_cast<float>(std::size(paths));
    for (std::size_t i = 0; i < std::size(paths); ++i) {
        Platform::Node& slot = UI::TopLeftNode(row, ("Slot" + std::to_string(i)).c_str(),
                                               slotWidth * static_cast<float>(i), 0.0f, slotWidth, 120.0f);
        Platform::Node* part = TemplateInSlot(slot, paths[i]);
        // The slot stays empty and the others keep their places, since positions come from the
        // index and not from the number of parts found.
        if (!part)
            continue;
        // Sorted by the component found on the instance rather than by the index, so the order of
        // the paths can change without touching this code.
        if (auto* toggle = part->GetComponent<Series::ILikesFavoritesToggle>())
            toggles.push_back(toggle);
        if (auto* share = part->GetComponent<Analytics::IShareButton>())
            shareButton = share;
    }
    auto& panel = row.AddComponent<VideoUserActionsPanel>();
    panel.SetParts(std::move(toggles), shareButton);
    return panel;
}

} // namespace

// Creation order sets what lies on top: tap zone, subtitles, thin bar, overlay, muted icon, badge.
// Inside the overlay, the drop-downs come last and cover the rest. The screen pointer is passed on
// to the control and the episode buttons unchecked.
VideoControlLayer BuildVideoControlLayer(Platform::Node& screenRoot, IVideoScreen* screen)
{
    VideoPlayerControl::Parts parts;
    parts.videoScreen = screen;
    Platform::Node& layer = FullScreen(screenRoot, "ControlLayer");

    // The tap zone first, so the overlay above it takes the taps while it shows.
    Platform::Node& openZone = FullScreen(layer, "OpenOverlayZone");
    // Fully transparent: the fill is there to give the zone something that taps can hit.
    UI::ColorFill(openZone, Platform::Color{0.0f, 0.0f, 0.0f, 0.0f}).SetRaycastTarget(true);
    auto& openButton = openZone.AddComponent<Platform::Button>();

    // The cue wraps across the band and grows upwards from its bottom; the background follows it.
    Platform::Node& subtitlesNode = UI::TopBandNode(layer, "Subtitles", BarInset, BarInset, Height - 360.0f, 120.0f);
    // The background comes before the text so that it is drawn behind it. Both use the same box,
    // which lets the view copy the text's anchored position straight to the background.
    Platform::Node& subtitleBackground = CueBox(subtitlesNode, "Background");
    auto& subtitleImage = UI::ColorFill(subtitleBackground, Shade);
    Platform::Node& subtitleTextNode = CueBox(subtitlesNode, "Text");
    auto& subtitleText =
        UI::MiddleText(subtitleTextNode, 44.0f, Platform::Color::White(), Platform::HorizontalTextAlignment::Center);
    subtitleText.SetWrappingMode(Platform::TextWrappingMode::Normal);
    // Top-aligned, so a cue cut at the cap loses its last lines rather than spilling over the top.
    subtitleText.SetAlignment(Platform::HorizontalTextAlignment::Center, Platform::VerticalTextAlignment::Top);
    subtitleText.SetOverflowMode(Platform::TextOverflowMode::Ellipsis);
    auto& subtitles = subtitlesNode.AddComponent<SubtitlesView>();
    subtitles.SetParts(&subtitleText, &subtitleImage);
    subtitles.SetPaddings(SubtitlesView::DefaultHorizontalPadding, SubtitlesView::DefaultVerticalPadding);
    // A cue covers at most a third of the picture, whatever its length.
    subtitles.SetMaxTextHeight(Height / 3.0f);
    parts.subtitlesView = &subtitles;

    Platform::Node& thinBar = UI::TopBandNode(layer, "ThinBar", 0.0f, 0.0f, Height - 40.0f, ThinBarHeight);
    parts.regularProgressBarCanvasGroup = &thinBar.AddComponent<Platform::CanvasGroup>();
    // The bar lies above the tap zone, so without this a tap on it would not open the overlay.
    parts.regularProgressBarCanvasGroup->SetBlocksRaycasts(false);
    parts.regularProgressSlider =
        &BarWithSegments(thinBar, "Progress", 0.0f, ThinBarHeight, parts.regularBufferedSegments);

    Platform::Node& overlay = FullScreen(layer, "Overlay");
    parts.overlayCanvasGroup = &overlay.AddComponent<Platform::CanvasGroup>();
    // Starts transparent as well as inactive (see the end of the overlay's section), so it does
    // not flash at full strength when it is first activated for a fade.
    parts.overlayCanvasGroup->SetAlpha(0.0f);
    // The overlay's first child, so it lies under the controls: it darkens the picture and catches
    // the taps that miss them.
    Platform::Node& closeZone = FullScreen(overlay, "CloseZone");
    UI::ColorFill(closeZone, Shade).SetRaycastTarget(true);
    parts.overlayDisableTouchZone = &closeZone.AddComponent<UI::PointerClickHelper>();

    // 160 square around the middle of the layout: left 460, top 880.
    Platform::Node& toggleNode =
        UI::TopLeftNode(overlay, "PlayToggle", Width / 2 - 80.0f, Height / 2 - 80.0f, 160.0f, 160.0f);
    auto& mainImage = UI::ColorFill(toggleNode, Platform::Color::White());
    mainImage.SetRaycastTarget(true);
    mainImage.SetPreserveAspect(true);
    // A second picture exactly over the main one, handed to the toggle together with it for the
    // pressed look.
    Platform::Node& pressed = FullScreen(toggleNode, "Pressed");
    auto& pressedImage = UI::ColorFill(pressed, Platform::Color::White());
    pressedImage.SetPreserveAspect(true);
    auto& playToggle = toggleNode.AddComponent<VideoPlayToggle>();
    playToggle.SetImages(&mainImage, &pressedImage);
    parts.playToggle = &toggleNode;

    Platform::Node& optionsButton =
        IconToggleNode(overlay, "OptionsToggle", Width - BarInset - ToggleSize, UI::AppIcons::Settings);
    parts.optionsToggle = &optionsButton.AddComponent<Platform::Toggle>();
    // Left of the options toggle: 1080 - 48 - 224 - 24 = 784. It ends at 896, which leaves 24
    // before the options toggle at 920.
    Platform::Node& subtitlesButton =
        IconToggleNode(overlay, "SubtitlesToggle", Width - BarInset - 2 * ToggleSize - 24.0f, UI::AppIcons::Audio);
    parts.subtitlesToggle = &subtitlesButton.AddComponent<Platform::Toggle>();

    // Built here because the header and the episode buttons both take it. It covers 1590 to 1680,
    // just above the timeline at 1700.
    Platform::Node& allEpisodesNode = UI::TopLeftNode(overlay, "AllEpisodes", BarInset, Height - 330.0f, 420.0f, 90.0f);
    Localization::TextLocalizer* allEpisodesLabel = nullptr;
    Platform::Button& allEpisodes =
        LabelButton(allEpisodesNode, UI::AppIcons::AllEpisodes, "episodes", allEpisodesLabel);
    parts.overlayView = &BuildHeader(overlay, playToggle, allEpisodes);
    // Kept as a reference, because its parts are completed once the control exists.
    EpisodeSwitchOverlayButtons& episodeButtons = BuildEpisodeButtons(overlay, screen, allEpisodes);
    VideoUserActionsPanel& userActions = BuildUserActions(overlay);
    parts.nextContentView = &BuildNextContent(overlay);

    Platform::Node& timeline = UI::TopBandNode(overlay, "Timeline", 0.0f, 0.0f, Height - 220.0f, 160.0f);
    parts.timelineCanvasGroup = &timeline.AddComponent<Platform::CanvasGroup>();
    // Centred: 400 wide from 340 to 740. The current time is right-aligned and ends at 190, and
    // the total starts at 200, so the pair stays together around the middle as the digits change.
    Platform::Node& hover = UI::TopLeftNode(timeline, "HoverTime", Width / 2 - 200.0f, 0.0f, 400.0f, 60.0f);
    Platform::Node& current = UI::TopLeftNode(hover, "Current", 0.0f, 0.0f, 190.0f, 60.0f);
    parts.currentTimeText =
        &UI::MiddleText(current, 36.0f, Platform::Color::White(), Platform::HorizontalTextAlignment::Right);
    Platform::Node& total = UI::TopLeftNode(hover, "Total", 200.0f, 0.0f, 200.0f, 60.0f);
    parts.totalTimeText = &UI::MiddleText(total, 36.0f, Platform::Color::White());
    parts.hoverTimeContainer = &hover;
    hover.SetActive(false);
    // Taller than the bar inside it, which gives a finger more room. The bar at 34 with height 12
    // and the marker at 20 with height 40 are both centred on 40, the middle of the 80 high zone.
    Platform::Node& touchZone = UI::TopBandNode(timeline, "TouchZone", 0.0f, 0.0f, 80.0f, 80.0f);
    parts.timelineTouchZone = &touchZone.Transform();
    parts.overlaySlider = &BarWithSegments(touchZone, "Slider", 34.0f, SliderHeight, parts.overlayBufferedSegments);
    // A transparent tap target on the slider's own node, where the event trigger is added as well,
    // so touches on the bar arrive at that node.
    UI::ColorFill(parts.overlaySlider->GetNode(), Platform::Color{0.0f, 0.0f, 0.0f, 0.0f}).SetRaycastTarget(true);
    parts.overlaySlider->SetInteractable(true);
    parts.overlaySlider->GetNode().AddComponent<VideoSliderEventTrigger>();
    Platform::Node& marker = UI::TopLeftNode(touchZone, "Marker", 0.0f, 20.0f, 4.0f, 40.0f);
    UI::ColorFill(marker, Platform::Color::White());
    parts.timelineRect = &marker.Transform();
    QualityValuesProvider* quality = nullptr;
    // Sets quality through the reference, which is why the pointer can be used unchecked further
    // down.
    parts.overlayOptions = &BuildOptionsDropdown(overlay, quality);
    parts.overlayDropdown = &parts.overlayOptions->GetNode();
    parts.dropdownCanvasGroup = parts.overlayOptions->CanvasGroup();
    SubtitleSection* subtitlesCloseZone = nullptr;
    UI::PointerClickHelper* subtitlesCloseClick = nullptr;
    // Adds its canvas group, section foldout and node to parts, so it has to run before the
    // control receives them.
    BuildSubtitlesDropdown(overlay, parts, subtitlesCloseZone, subtitlesCloseClick);
    // Switched off after all of its children are built, so the layer starts with the overlay
    // closed.
    overlay.SetActive(false);

    // A child of the layer rather than the overlay, so the icon can show while the overlay is
    // closed.
    Platform::Node& muted = UI::TopLeftNode(layer, "Muted", Width - 140.0f, 260.0f, 80.0f, 80.0f);
    UI::ColorFill(muted, Platform::Color{1.0f, 1.0f, 1.0f, 0.85f});
    auto& mutedGroup = muted.AddComponent<Platform::CanvasGroup>();
    auto& mutedView = muted.AddComponent<DisabledAudioView>();
    mutedView.SetCanvasGroup(&mutedGroup);
    parts.disabledAudioView = &mutedView;

    Platform::Node& badgeNode = UI::TopLeftNode(layer, "PassBadge", BarInset, 260.0f, 300.0f, 64.0f);
    Platform::Node& badgeRoot = FullScreen(badgeNode, "Root");
    UI::ColorFill(badgeRoot, Platform::Color{0.1f, 0.6f, 0.3f, 0.9f});
    auto& badge = badgeNode.AddComponent<VideoScreenDailyPassBadge>();
    badge.SetParts(&badgeRoot, nullptr);

    auto& control = layer.AddComponent<VideoPlayerControl>();
    // The parts must be complete by now: a later change to the local struct is not passed on by
    // this code. They are read again below for the sliders and the result, so they must not be
    // moved from here.
    control.SetParts(parts);
    control.SetFadeDuration(VideoPlayerControl::DefaultFadeDuration);
    control.SetTimeSliderTrashHoldSetting(2.0f);
    // From here on the components built earlier get the control they could not be given when they
    // were created.
    openZone.AddComponent<OpenOverlayButton>().SetParts(&openButton, &control);
    subtitlesCloseZone->SetParts(subtitlesCloseClick, &control);
    layer.AddComponent<FollowThinBar>().SetParts(parts.regularProgressSlider, parts.overlaySlider, &control);
    quality->SetServices(nullptr, &control);
    // SetParts replaces the whole struct, so the current parts are copied first; passing just the
    // control would drop the buttons, labels and screen.
    episodeButtons.SetParts([&] {
        EpisodeSwitchOverlayButtons::Parts buttonParts = episodeButtons.GetParts();
        buttonParts.control = &control;
        return buttonParts;
    }());
    // The result points at components that belong to the node tree, so it must not be used after
    // the layer's nodes are destroyed.
    VideoControlLayer built;
    built.control = &control;
    built.subtitles = &subtitles;
    built.passBadge = &badge;
    built.overlayView = parts.overlayView;
    built.episodeButtons = &episodeButtons;
    built.nextContentView = parts.nextContentView;
    built.userActions = &userActions;
    return built;
}

} // namespace Orvane::Media
