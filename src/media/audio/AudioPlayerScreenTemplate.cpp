#include "src/media/audio/AudioPlayerScreenTemplate.h"

#include <string>

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/media/audio/AudioPlaybackSlider.h"
#include "src/media/audio/AudioPlaybackSpeedTemplates.h"
#include "src/media/audio/AudioPlayerScreen.h"
#include "src/media/audio/AudioPlayerScreenLanguageValuesProvider.h"
#include "src/series/labels/TimeLeftLabel.h"
#include "src/ui/BlurredFromLoadableImage.h"
#include "src/ui/BlurredSpritesManager.h"
#include "src/ui/LoadableImage.h"
#include "src/ui/helpers/AppIcons.h"
#include "src/ui/helpers/TemplateNodes.h"

namespace Orvane::Media {

namespace {

const Platform::Color Backdrop{0.07f, 0.06f, 0.11f, 1.0f};
const Platform::Color Ink{1.0f, 1.0f, 1.0f, 1.0f};
const Platform::Color Muted{0.72f, 0.72f, 0.78f, 1.0f};
const Platform::Color Accent{0.42f, 0.27f, 0.93f, 1.0f};
const Platform::Color Loading{1.0f, 1.0f, 1.0f, 0.45f};
const Platform::Color Dim{0.0f, 0.0f, 0.0f, 0.45f};
const Platform::Color Clear{0.0f, 0.0f, 0.0f, 0.0f};

constexpr float CanvasWidth = 1080;
constexpr float CoverWidth = 720;
constexpr float CoverHeight = 960;
constexpr float CoverTop = 220;
constexpr float SliderTop = 1420;
constexpr float TransportTop = 1560;
constexpr float TransportSize = 150;

Platform::Button& TapArea(Platform::Node& node)
{
    node.AddComponent<Platform::Image>().SetColor(Clear);
    return node.AddComponent<Platform::Button>();
}

Platform::Button& IconButton(Platform::Node& parent, const char* name, float left, float top, float size,
                             std::string_view icon)
{
    Platform::Node& node = UI::TopLeftNode(parent, name, left, top, size, size);
    Platform::Button& button = TapArea(node);
    UI::AppIcons::AddIcon(node, icon, Ink, size * 0.6f, {0.5f, 0.5f}, {0, 0});
    return button;
}

// A seek button: the arrow glyph with the seconds it moves.
Platform::Button& SeekButton(Platform::Node& parent, const char* name, float left, const char* label)
{
    Platform::Node& node = UI::TopLeftNode(parent, name, left, TransportTop, TransportSize, TransportSize);
    Platform::Button& button = TapArea(node);
    Platform::Node& text = node.CreateChild("Text");
    text.Transform().FillParent();
    UI::MiddleText(text, 52, Ink, Platform::HorizontalTextAlignment::Center).SetText(label);
    return button;
}

void Build(Platform::Node& root)
{
    root.SetName(std::string(IAudioPlayerScreen::ScreenType));
    root.Transform().FillParent();
    root.AddComponent<Platform::CanvasGroup>();
    root.AddComponent<Platform::Image>().SetColor(Backdrop);
    AudioPlayerScreen::Parts parts;

    // The cover's blurred copy fills the background behind the sharp cover.
    Platform::Node& blurred = root.CreateChild("BlurredCover");
    blurred.Transform().FillParent();
    auto& blurredImage = blurred.AddComponent<Platform::Image>();
    blurredImage.SetRaycastTarget(false);
    auto& blurredGroup = blurred.AddComponent<Platform::CanvasGroup>();
    blurredGroup.SetAlpha(0);
    blurredGroup.SetBlocksRaycasts(false);
    auto& blur = blurred.AddComponent<UI::BlurredFromLoadableImage>();
    blur.SetImage(&blurredImage);
    blur.SetCanvasGroup(&blurredGroup, 0.3f);
    blur.SetBlurByConfig(std::string(UI::BlurConfigIds::AudioPlayer));
    Platform::Node& dim = root.CreateChild("Dim");
    dim.Transform().FillParent();
    UI::ColorFill(dim, Dim);

    Platform::Node& header = UI::TopBandNode(root, "Header", 0, 0, 40, 140);
    parts.closeButton = &IconButton(header, "CloseButton", 24, 10, 120, UI::AppIcons::Close);
    Platform::Node& title = UI::TopBandNode(header, "HeaderText", 170, 170, 0, 140);
    parts.headerText = &UI::MiddleText(title, 52, Ink, Platform::HorizontalTextAlignment::Center);
    parts.settingsButton = &IconButton(header, "SettingsButton", CanvasWidth - 144, 10, 120, UI::AppIcons::Settings);
    parts.languageValuesProvider = &header.AddComponent<AudioPlayerScreenLanguageValuesProvider>();

    Platform::Node& cover =
        UI::TopLeftNode(root, "Cover", (CanvasWidth - CoverWidth) / 2, CoverTop, CoverWidth, CoverHeight);
    auto& coverImage = cover.AddComponent<Platform::Image>();
    coverImage.SetColor(Platform::Color(1, 1, 1, 0));
    coverImage.SetRaycastTarget(false);
    auto& loadable = cover.AddComponent<UI::LoadableImage>();
    loadable.SetImage(&coverImage);
    loadable.SetChangeAlphaAfterLoad(true);
    loadable.SetFade(1.0f, 0.2f);
    loadable.SetIsSetNativeSize(false);
    parts.cover = &loadable;
    blur.Follow(loadable);

    Platform::Node& badge = UI::TopLeftNode(cover, "PassBadge", 24, 24, 300, 80);
    UI::ColorFill(badge, Accent);
    Platform::Node& badgeText = badge.CreateChild("Text");
    badgeText.Transform().FillParent();
    auto& timeLeft = badge.AddComponent<Series::TimeLeftLabel>();
    timeLeft.SetTextField(&UI::MiddleText(badgeText, 36, Ink, Platform::HorizontalTextAlignment::Center));
    parts.passBadgeText = &timeLeft;
    parts.passBadge = &badge;
    badge.SetActive(false);

    Platform::Node& side =
        UI::TopLeftNode(root, "CoverSideButtons", CanvasWidth - 170, CoverTop + CoverHeight - 420, 150, 420);
    IconButton(side, "Like", 15, 0, 120, UI::AppIcons::Like);
    IconButton(side, "Favorite", 15, 140, 120, UI::AppIcons::Favorite);
    IconButton(side, "Share", 15, 280, 120, UI::AppIcons::Share);
    parts.coverSideButtonsPanel = &side;

    Platform::Node& name = UI::TopBandNode(root, "EpisodeName", 60, 60, CoverTop + CoverHeight + 40, 80);
    parts.episodeNameText = &UI::MiddleText(name, 56, Ink, Platform::HorizontalTextAlignment::Center);
    Platform::Node& number = UI::TopBandNode(root, "EpisodeNumber", 60, 60, CoverTop + CoverHeight + 120, 60);
    parts.episodeNumberText = &UI::MiddleText(number, 40, Muted, Platform::HorizontalTextAlignment::Center);

    // The download fills the track from the left until the file is in.
    Platform::Node& mask = UI::TopBandNode(root, "LoadingIndicatorMask", 60, 60, SliderTop + 14, 12);
    auto& maskImage = UI::ColorFill(mask, Loading);
    maskImage.SetType(Platform::Image::Type::Filled);
    maskImage.SetFillMethod(Platform::Image::FillMethod::Horizontal);
    maskImage.SetFillAmount(0);
    parts.loadingIndicatorMask = &maskImage;

    Platform::Slider& slider = UI::ProgressBarNode(root, "PlaybackSlider", 60, 60, SliderTop, 40, Clear, Accent, 1);
    slider.SetInteractable(false);
    Platform::Node& sliderNode = slider.GetNode();
    auto& playbackSlider = sliderNode.AddComponent<AudioPlaybackSlider>();
    playbackSlider.SetSlider(&slider);
    parts.playbackSlider = &playbackSlider;

    Platform::Node& elapsed = UI::TopLeftNode(root, "ElapsedTime", 60, SliderTop + 50, 300, 60);
    parts.elapsedTimeText = &UI::MiddleText(elapsed, 40, Muted);
    Platform::Node& left = UI::TopLeftNode(root, "TimeLeft", CanvasWidth - 360, SliderTop + 50, 300, 60);
    parts.timeLeftText = &UI::MiddleText(left, 40, Muted, Platform::HorizontalTextAlignment::Right);

    const float gap = (CanvasWidth - 2 * 60 - 5 * TransportSize) / 4;
    auto at = [gap](int slot) { return 60 + static_cast<float>(slot) * (TransportSize + gap); };
    parts.previousTrackButton =
        &IconButton(root, "PreviousTrackButton", at(0), TransportTop, TransportSize, UI::AppIcons::PreviousEpisode);
    parts.rewindBackButton = &SeekButton(root, "RewindBackButton", at(1), "-15");
    Platform::Node& play = UI::TopLeftNode(root, "PlayPauseButton", at(2), TransportTop, TransportSize, TransportSize);
    UI::ColorFill(play, Ink);
    parts.playPauseButton = &play.AddComponent<Platform::Button>();
    Platform::Node& playIcon = play.CreateChild("PlayIcon");
    playIcon.Transform().FillParent();
    UI::MiddleLabel(playIcon, 40, Backdrop, Platform::HorizontalTextAlignment::Center).SetLocalizationKey("audio_play");
    parts.playIcon = &playIcon;
    Platform::Node& pauseIcon = play.CreateChild("PauseIcon");
    pauseIcon.Transform().FillParent();
    UI::ColorFill(UI::TopLeftNode(pauseIcon, "Left", 45, 40, 20, 70), Backdrop);
    UI::ColorFill(UI::TopLeftNode(pauseIcon, "Right", 85, 40, 20, 70), Backdrop);
    parts.pauseIcon = &pauseIcon;
    parts.rewindForwardButton = &SeekButton(root, "RewindForwardButton", at(3), "+15");
    parts.nextTrackButton =
        &IconButton(root, "NextTrackButton", at(4), TransportTop, TransportSize, UI::AppIcons::NextEpisode);

    Platform::Node& bottom = UI::TopBandNode(root, "BottomRow", 60, 60, TransportTop + TransportSize + 40, 120);
    Platform::Node& speed = UI::TopLeftNode(bottom, "SpeedButton", 0, 0, 200, 120);
    AudioPlaybackSpeedTemplates::BuildSpeedButton(speed);
    parts.episodesButton =
        &IconButton(bottom, "EpisodesButton", CanvasWidth - 120 - 120, 0, 120, UI::AppIcons::AllEpisodes);

    root.AddComponent<AudioPlayerScreen>().SetParts(parts);
}

} // namespace

void AudioPlayerScreenTemplate::Register(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(AudioPlayerScreen::TemplatePath), Build);
}

} // namespace Orvane::Media
