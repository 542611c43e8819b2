#include "src/media/video/controls/VideoControlsTemplate.h"

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/SegmentsGraphic.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "src/media/video/controls/DisabledAudioView.h"
#include "src/media/video/controls/OpenOverlayButton.h"
#include "src/media/video/controls/SubtitlesView.h"
#include "src/media/video/controls/VideoPlayToggle.h"
#include "src/media/video/controls/VideoPlayerControl.h"
#include "src/media/video/controls/VideoScreenDailyPassBadge.h"
#include "src/media/video/controls/VideoSliderEventTrigger.h"
#include "src/ui/helpers/PointerClickHelper.h"
#include "src/ui/helpers/TemplateNodes.h"

namespace Orvane::Media {

namespace {

constexpr float Width = 1080.0f;
constexpr float Height = 1920.0f;
constexpr float BarInset = 48.0f;
constexpr float ThinBarHeight = 6.0f;
constexpr float SliderHeight = 12.0f;
const Platform::Color Track{1.0f, 1.0f, 1.0f, 0.25f};
const Platform::Color Buffered{1.0f, 1.0f, 1.0f, 0.45f};
const Platform::Color Fill{1.0f, 0.25f, 0.35f, 1.0f};
const Platform::Color Shade{0.0f, 0.0f, 0.0f, 0.45f};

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
    buffered.SetSiblingIndex(1);
    segments = &buffered.AddComponent<Platform::SegmentsGraphic>();
    segments->SetColor(Buffered);
    segments->SetRaycastTarget(false);
    return slider;
}

} // namespace

VideoControlLayer BuildVideoControlLayer(Platform::Node& screenRoot, IVideoScreen* screen)
{
    VideoPlayerControl::Parts parts;
    parts.videoScreen = screen;
    Platform::Node& layer = FullScreen(screenRoot, "ControlLayer");

    // The tap zone first, so the overlay above it takes the taps while it shows.
    Platform::Node& openZone = FullScreen(layer, "OpenOverlayZone");
    UI::ColorFill(openZone, Platform::Color{0.0f, 0.0f, 0.0f, 0.0f}).SetRaycastTarget(true);
    auto& openButton = openZone.AddComponent<Platform::Button>();

    Platform::Node& subtitlesNode = UI::TopBandNode(layer, "Subtitles", BarInset, BarInset, Height - 360.0f, 120.0f);
    Platform::Node& subtitleBackground = FullScreen(subtitlesNode, "Background");
    auto& subtitleImage = UI::ColorFill(subtitleBackground, Shade);
    Platform::Node& subtitleTextNode = FullScreen(subtitlesNode, "Text");
    auto& subtitleText =
        UI::MiddleText(subtitleTextNode, 44.0f, Platform::Color::White(), Platform::HorizontalTextAlignment::Center);
    auto& subtitles = subtitlesNode.AddComponent<SubtitlesView>();
    subtitles.SetParts(&subtitleText, &subtitleImage);
    subtitles.SetPaddings(SubtitlesView::DefaultHorizontalPadding, SubtitlesView::DefaultVerticalPadding);
    parts.subtitlesView = &subtitles;

    Platform::Node& thinBar = UI::TopBandNode(layer, "ThinBar", 0.0f, 0.0f, Height - 40.0f, ThinBarHeight);
    parts.regularProgressBarCanvasGroup = &thinBar.AddComponent<Platform::CanvasGroup>();
    parts.regularProgressBarCanvasGroup->SetBlocksRaycasts(false);
    parts.regularProgressSlider =
        &BarWithSegments(thinBar, "Progress", 0.0f, ThinBarHeight, parts.regularBufferedSegments);

    Platform::Node& overlay = FullScreen(layer, "Overlay");
    parts.overlayCanvasGroup = &overlay.AddComponent<Platform::CanvasGroup>();
    parts.overlayCanvasGroup->SetAlpha(0.0f);
    Platform::Node& closeZone = FullScreen(overlay, "CloseZone");
    UI::ColorFill(closeZone, Shade).SetRaycastTarget(true);
    parts.overlayDisableTouchZone = &closeZone.AddComponent<UI::PointerClickHelper>();

    Platform::Node& toggleNode =
        UI::TopLeftNode(overlay, "PlayToggle", Width / 2 - 80.0f, Height / 2 - 80.0f, 160.0f, 160.0f);
    auto& mainImage = UI::ColorFill(toggleNode, Platform::Color{1.0f, 1.0f, 1.0f, 0.9f});
    mainImage.SetRaycastTarget(true);
    Platform::Node& pressed = FullScreen(toggleNode, "Pressed");
    auto& pressedImage = UI::ColorFill(pressed, Platform::Color{1.0f, 1.0f, 1.0f, 1.0f});
    auto& playToggle = toggleNode.AddComponent<VideoPlayToggle>();
    playToggle.SetImages(&mainImage, &pressedImage);
    parts.playToggle = &toggleNode;

    Platform::Node& optionsButton = UI::TopLeftNode(overlay, "OptionsToggle", Width - 160.0f, 120.0f, 112.0f, 112.0f);
    UI::ColorFill(optionsButton, Platform::Color{1.0f, 1.0f, 1.0f, 0.8f}).SetRaycastTarget(true);
    parts.optionsToggle = &optionsButton.AddComponent<Platform::Toggle>();
    Platform::Node& dropdown = UI::TopBandNode(overlay, "OptionsDropdown", BarInset, BarInset, 260.0f, 640.0f);
    UI::ColorFill(dropdown, Platform::Color{0.08f, 0.08f, 0.1f, 0.95f}).SetRaycastTarget(true);
    parts.dropdownCanvasGroup = &dropdown.AddComponent<Platform::CanvasGroup>();
    parts.overlayDropdown = &dropdown;
    dropdown.SetActive(false);

    Platform::Node& timeline = UI::TopBandNode(overlay, "Timeline", 0.0f, 0.0f, Height - 220.0f, 160.0f);
    parts.timelineCanvasGroup = &timeline.AddComponent<Platform::CanvasGroup>();
    Platform::Node& hover = UI::TopLeftNode(timeline, "HoverTime", Width / 2 - 200.0f, 0.0f, 400.0f, 60.0f);
    Platform::Node& current = UI::TopLeftNode(hover, "Current", 0.0f, 0.0f, 190.0f, 60.0f);
    parts.currentTimeText =
        &UI::MiddleText(current, 36.0f, Platform::Color::White(), Platform::HorizontalTextAlignment::Right);
    Platform::Node& total = UI::TopLeftNode(hover, "Total", 200.0f, 0.0f, 200.0f, 60.0f);
    parts.totalTimeText = &UI::MiddleText(total, 36.0f, Platform::Color::White());
    parts.hoverTimeContainer = &hover;
    hover.SetActive(false);
    Platform::Node& touchZone = UI::TopBandNode(timeline, "TouchZone", 0.0f, 0.0f, 80.0f, 80.0f);
    parts.timelineTouchZone = &touchZone.Transform();
    parts.overlaySlider = &BarWithSegments(touchZone, "Slider", 34.0f, SliderHeight, parts.overlayBufferedSegments);
    UI::ColorFill(parts.overlaySlider->GetNode(), Platform::Color{0.0f, 0.0f, 0.0f, 0.0f}).SetRaycastTarget(true);
    parts.overlaySlider->GetNode().AddComponent<VideoSliderEventTrigger>();
    Platform::Node& marker = UI::TopLeftNode(touchZone, "Marker", 0.0f, 20.0f, 4.0f, 40.0f);
    UI::ColorFill(marker, Platform::Color::White());
    parts.timelineRect = &marker.Transform();
    overlay.SetActive(false);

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
    control.SetParts(parts);
    control.SetFadeDuration(VideoPlayerControl::DefaultFadeDuration);
    control.SetTimeSliderTrashHoldSetting(2.0f);
    openZone.AddComponent<OpenOverlayButton>().SetParts(&openButton, &control);
    return {&control, &subtitles, &badge};
}

} // namespace Orvane::Media
