/*
 * Builds the audio player screen as a tree of nodes in code and registers that builder under the
 * screen's template path. Build creates the background, the scrolling player, the header and the
 * settings menu, and collects pointers to what the screen needs in a Parts struct, which it hands
 * over at the end. Order matters in two ways: later siblings draw over earlier ones, and the
 * settings menu needs the settings button to be in Parts already.
 */
#include "src/media/audio/AudioPlayerScreenTemplate.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "src/commerce/AutoUnlockToggle.h"
#include "src/community/IBotPanelView.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/engagement/IShareButton.h"
#include "src/media/audio/AudioPlaybackSlider.h"
#include "src/media/audio/AudioPlaybackSpeedTemplates.h"
#include "src/media/audio/AudioPlayerScreen.h"
#include "src/media/audio/AudioPlayerScreenLanguageValuesProvider.h"
#include "src/reader/screen/ReadPageSettingsPanelTemplate.h"
#include "src/reader/settings/ReadPageOverlaySectionFoldout.h"
#include "src/screens/overlay/IOverlaySectionFoldout.h"
#include "src/screens/overlay/OverlayMenu.h"
#include "src/screens/overlay/OverlayMenuButton.h"
#include "src/series/ILikesFavoritesToggle.h"
#include "src/series/labels/TimeLeftLabel.h"
#include "src/series/page/ComicPageBlockTemplates.h"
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
const Platform::Color MenuFill{0.2f, 0.2f, 0.22f, 1.0f};
const Platform::Color MenuShade{0.0f, 0.0f, 0.0f, 0.5f};

constexpr float CanvasWidth = 1080;
constexpr float CanvasHeight = 1920;
constexpr float CoverWidth = 660;
constexpr float CoverHeight = 880;
constexpr float CoverTop = 180;
// The vertical positions build on one another: 180 + 880 + 20 puts the side buttons at 1080, and
// 1080 + 112 + 20 puts the episode name at 1212. A taller cover therefore pushes both down.
constexpr float SideButtonsTop = CoverTop + CoverHeight + 20;
constexpr float SideButtonWidth = 300;
constexpr float SideButtonHeight = 112;
constexpr float EpisodeNameTop = SideButtonsTop + SideButtonHeight + 20;
// A fixed position that does not follow the cover. The name and number end at 1212 + 80 + 60 =
// 1352, which leaves 38 units above the slider; growing the cover by more than that makes them
// overlap.
constexpr float SliderTop = 1390;
constexpr float TransportTop = 1530;
constexpr float TransportSize = 150;
constexpr float MenuWidth = 840;
constexpr float MenuRowHeight = 168;
constexpr float BotPanelHeight = 480;
constexpr std::string_view BotPanelTemplatePath = "Community/BotPanel";

// An image without a sprite draws whole whatever its fill amount; the mask's colour tints this.
std::shared_ptr<Platform::Sprite> WhiteSprite()
{
    // Held weakly, so the sprite is shared while somebody owns it and made anew once the last
    // owner is gone.
    static std::weak_ptr<Platform::Sprite> shared;
    if (auto sprite = shared.lock())
        return sprite;
    auto texture = Platform::Texture2D::Create(1, 1, "AudioLoadingMask");
    std::span<std::uint8_t> pixels = texture->MutablePixels();
    std::fill(pixels.begin(), pixels.end(), std::uint8_t{255});
    texture->Apply();
    // The strong pointer has to be returned, as the weak one in shared would not keep the sprite
    // alive.
    auto sprite = Platform::Sprite::Create(texture, Platform::Rect(0, 0, 1, 1), {0.5f, 0.5f}, 100.0f);
    shared = sprite;
    return sprite;
}

// The clear image gives the button an area over its whole node, so a tap beside the glyph still
// counts. Callers add the visible icon or text themselves.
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
    // The icon is centred and takes 60 percent of the button: 90 units on a 150 unit transport
    // button, 72 on a 120 unit header button.
    UI::AppIcons::AddIcon(node, icon, Ink, size * 0.6f, {0.5f, 0.5f}, {0, 0});
    return button;
}

// A seek button: the arrow glyph with the seconds it moves.
Platform::Button& SeekButton(Platform::Node& parent, const char* name, float left, const char* label)
{
    // Top and size are fixed to the transport row, so callers choose just the horizontal place.
    // The label is display text and does not set how far a seek goes.
    Platform::Node& node = UI::TopLeftNode(parent, name, left, TransportTop, TransportSize, TransportSize);
    Platform::Button& button = TapArea(node);
    Platform::Node& text = node.CreateChild("Text");
    text.Transform().FillParent();
    UI::MiddleText(text, 52, Ink, Platform::HorizontalTextAlignment::Center).SetText(label);
    return button;
}

// A slot holding another subsystem's stored template, when the app registered it.
template <class T>
T* InstantiateIn(Platform::Node& slot, std::string_view path)
{
    // Gives null when the path is not registered, or when the template's root node lacks a T. The
    // slot node itself stays in place either way, so its neighbours do not move.
    Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared();
    if (!templates.Contains(path))
        return nullptr;
    return templates.Instantiate(std::string(path), &slot).GetComponent<T>();
}

// The like, favourite and share buttons side by side under the cover.
void BuildSideButtons(Platform::Node& root, AudioPlayerScreen::Parts& parts)
{
    // Centres the row: (1080 - 900) / 2 leaves 90 units on either side.
    constexpr float left = (CanvasWidth - 3 * SideButtonWidth) / 2;
    Platform::Node& side =
        UI::TopLeftNode(root, "CoverSideButtons", left, SideButtonsTop, 3 * SideButtonWidth, SideButtonHeight);
    // Slots sit at 0, 300 and 600 by index, so a slot left empty by a missing template keeps its
    // gap.
    auto slot = [&side](const char* name, int index) -> Platform::Node& {
        return UI::TopLeftNode(side, name, static_cast<float>(index) * SideButtonWidth, 0, SideButtonWidth,
                               SideButtonHeight);
    };
    parts.likesToggle = InstantiateIn<Series::ILikesFavoritesToggle>(
        slot("Like", 0), Series::ILikesFavoritesToggle::LikesToggleTemplate);
    parts.favoritesToggle = InstantiateIn<Series::ILikesFavoritesToggle>(
        slot("Favorite", 1), Series::ILikesFavoritesToggle::FavoritesToggleTemplate);
    Platform::Node& share = slot("Share", 2);
    parts.shareButton = InstantiateIn<Analytics::IShareButton>(share, Analytics::IShareButton::ShareButtonTemplate);
    // The template hands back just its share interface, so the tappable button is looked up
    // beneath the slot. Without the template shareButton is null and shareButtonButton is left
    // untouched.
    if (parts.shareButton != nullptr)
        parts.shareButtonButton = share.GetComponentInChildren<Platform::Button>(true);
    parts.coverSideButtonsPanel = &side;
}

// The settings menu: the language of the episode and the title's auto-unlock, opened by the
// settings button under it.
void BuildSettingsMenu(Platform::Node& root, Platform::Node& settingsButton, AudioPlayerScreen::Parts& parts)
{
    // A point without size at the settings button's bottom right corner. The panel's pivot is its
    // top right corner, so a panel placed on this point hangs down and to the left, staying on the
    // canvas.
    Platform::Node& target = settingsButton.CreateChild("MenuTarget");
    Platform::RectTransform& targetRect = target.Transform();
    targetRect.SetAnchorMin({1, 0});
    targetRect.SetAnchorMax({1, 0});
    targetRect.SetPivot({1, 1});
    targetRect.SetSizeDelta({0, 0});

    // A child of the root rather than of the button: made after the body and the header, it draws
    // over both, and its shade covers the whole screen.
    Platform::Node& menuNode = root.CreateChild("SettingsMenu");
    menuNode.Transform().FillParent();
    menuNode.AddComponent<Platform::Image>().SetColor(MenuShade);
    auto& menu = menuNode.AddComponent<OverlayMenu>();
    menu.SetCanvasGroup(&menuNode.AddComponent<Platform::CanvasGroup>());
    Platform::Node& panel = menuNode.CreateChild("Panel");
    Platform::RectTransform& panelRect = panel.Transform();
    panelRect.SetAnchorMin({0, 1});
    panelRect.SetAnchorMax({0, 1});
    panelRect.SetPivot({1, 1});
    // The height starts at zero because the size fitter below takes it from the rows.
    panelRect.SetSizeDelta({MenuWidth, 0});
    auto& column = panel.AddComponent<Platform::VerticalLayoutGroup>();
    // Rows keep the heights they set themselves; the column stacks them without stretching them.
    column.SetChildControlHeight(false);
    column.SetChildForceExpandHeight(false);
    column.SetSpacing(6);
    panel.AddComponent<Platform::ContentSizeFitter>().SetVerticalFit(
        Platform::ContentSizeFitter::FitMode::PreferredSize);
    menu.SetContainer(&panelRect);

    // The menu folds its one section itself.
    std::vector<IOverlaySectionFoldout*> foldouts;
    parts.languageValuesProvider =
        &Reader::ReadPageSettingsPanelTemplate::DropdownSection<AudioPlayerScreenLanguageValuesProvider>(
            panel, "LanguageSection", "Language", foldouts);

    Platform::Node& autoUnlock = panel.CreateChild("AutoUnlockSection");
    autoUnlock.Transform().SetSizeDelta({MenuWidth, MenuRowHeight});
    UI::ColorFill(autoUnlock, MenuFill);
    Platform::Node& title = UI::TopLeftNode(autoUnlock, "Title", 48, 0, 500, MenuRowHeight);
    UI::MiddleText(title, 54, Ink).SetText("Auto-unlock");
    // Leaves 48 units to the right edge, matching the title's left margin, with x at 840 - 48 -
    // 168 = 624. It is centred in the row, as (168 - 96) / 2 = 36.
    Platform::Node& switchNode = UI::TopLeftNode(autoUnlock, "Switch", MenuWidth - 48 - 168, 36, 168, 96);
    // Clear, it takes the taps; the "on" switch covers the "off" one while on.
    switchNode.AddComponent<Platform::Image>().SetColor(Clear);
    UI::AppIcons::AddIcon(switchNode, UI::AppIcons::SwitchOff, Muted, 168, {0.5f, 0.5f}, {0, 0});
    Platform::Image& on = UI::AppIcons::AddIcon(switchNode, UI::AppIcons::SwitchOn, Accent, 168, {0.5f, 0.5f}, {0, 0});
    auto& toggle = switchNode.AddComponent<Platform::Toggle>();
    toggle.SetMarkGraphic(&on);
    auto& autoUnlockToggle = autoUnlock.AddComponent<Commerce::AutoUnlockToggle>();
    autoUnlockToggle.SetToggle(&toggle);
    // The toggle also gets the menu that contains it, which is why the menu component is made
    // before the rows.
    autoUnlockToggle.SetOverlayMenu(&menu);
    parts.autoUnlockToggle = &autoUnlockToggle;

    auto& opener = settingsButton.AddComponent<OverlayMenuButton>();
    // Build must have stored this button in parts before calling here.
    opener.SetButton(parts.settingsButton);
    opener.SetOverlayMenu(&menu);
    opener.SetOverlayMenuTargetPosition(&targetRect);
    parts.overlayMenu = &menu;
    // Switched off at the end, once the rows and the opener are wired, so the screen starts with
    // the menu closed.
    menuNode.SetActive(false);
}

// Under the player, reached by scrolling: the story in other formats and its community bots.
void BuildBelowPlayer(Platform::Node& content, AudioPlayerScreen::Parts& parts)
{
    // The column stacks children in the order they are made, so the other formats come above the
    // bots.
    parts.tryOtherFormats = &Series::ComicPageBlockTemplates::BuildTryOtherFormats(content);
    if (Platform::TemplateRegistry::Shared().Contains(BotPanelTemplatePath)) {
        Platform::Node& bots = Platform::TemplateRegistry::Shared().Instantiate(BotPanelTemplatePath, &content);
        // States the height the content column should reserve for the panel, whatever the
        // template's own size is.
        bots.AddComponent<Platform::LayoutElement>().SetPreferredHeight(BotPanelHeight);
        parts.botPanelView = bots.GetComponent<Community::IBotPanelView>();
    }
}

// The root's children are made from back to front: blurred cover, dim layer, scrolling body,
// header, settings menu. Moving one of these blocks changes what covers what, and what gets a tap
// first.
void Build(Platform::Node& root)
{
    root.SetName(std::string(IAudioPlayerScreen::ScreenType));
    root.Transform().FillParent();
    root.AddComponent<Platform::CanvasGroup>();
    root.AddComponent<Platform::Image>().SetColor(Backdrop);
    // Filled in step by step by the code below and the helpers it is passed to. It points into the
    // tree and owns none of the nodes.
    AudioPlayerScreen::Parts parts;

    // The cover's blurred copy fills the background behind the sharp cover.
    Platform::Node& blurred = root.CreateChild("BlurredCover");
    blurred.Transform().FillParent();
    auto& blurredImage = blurred.AddComponent<Platform::Image>();
    blurredImage.SetRaycastTarget(false);
    auto& blurredGroup = blurred.AddComponent<Platform::CanvasGroup>();
    // Starts invisible, since an image without a sprite would otherwise show as a plain rectangle
    // before the blurred copy is ready.
    blurredGroup.SetAlpha(0);
    blurredGroup.SetBlocksRaycasts(false);
    auto& blur = blurred.AddComponent<UI::BlurredFromLoadableImage>();
    blur.SetImage(&blurredImage);
    blur.SetCanvasGroup(&blurredGroup, 0.3f);
    blur.SetBlurByConfig(std::string(UI::BlurConfigIds::AudioPlayer));
    // Black at 45 percent lets 55 percent of the blurred copy's brightness through, which keeps
    // the white text readable on light covers.
    Platform::Node& dim = root.CreateChild("Dim");
    dim.Transform().FillParent();
    UI::ColorFill(dim, Dim);

    // The player fills the first screen; the blocks under it scroll into view.
    Platform::Node& body = root.CreateChild("Body");
    body.Transform().FillParent();
    UI::ColorFill(body, Clear);
    Platform::Node& content = body.CreateChild("Content");
    Platform::RectTransform& contentRect = content.Transform();
    // Anchored across the parent's top edge with the pivot at the top, so the content grows
    // downwards as blocks are added and the player stays at the start of the scroll.
    contentRect.SetAnchorMin({0, 1});
    contentRect.SetAnchorMax({1, 1});
    contentRect.SetPivot({0, 1});
    contentRect.SetSizeDelta({0, CanvasHeight});
    UI::FittedColumn(content);
    auto& scroll = body.AddComponent<Platform::ScrollRect>();
    scroll.SetContent(&contentRect);
    scroll.SetViewport(&body.Transform());
    scroll.SetHorizontal(false);
    Platform::Node& player = content.CreateChild("Player");
    player.Transform().SetSizeDelta({CanvasWidth, CanvasHeight});
    // The player's children are placed by hand and give the column no height to work from, so the
    // full 1920 is stated here. Without it the blocks below could move up into the first screen.
    player.AddComponent<Platform::LayoutElement>().SetPreferredHeight(CanvasHeight);

    Platform::Node& cover =
        UI::TopLeftNode(player, "Cover", (CanvasWidth - CoverWidth) / 2, CoverTop, CoverWidth, CoverHeight);
    auto& coverImage = cover.AddComponent<Platform::Image>();
    // Transparent until a picture is in; the loadable image below is told to change the alpha
    // after loading.
    coverImage.SetColor(Platform::Color(1, 1, 1, 0));
    coverImage.SetRaycastTarget(false);
    auto& loadable = cover.AddComponent<UI::LoadableImage>();
    loadable.SetImage(&coverImage);
    loadable.SetChangeAlphaAfterLoad(true);
    loadable.SetFade(1.0f, 0.2f);
    // Keeps the cover at 660 by 880 whatever the size of the loaded picture.
    loadable.SetIsSetNativeSize(false);
    parts.cover = &loadable;
    // Linked this late because the blurred node has to be made first, to draw behind, while the
    // cover it follows exists only now.
    blur.Follow(loadable);

    Platform::Node& badge = UI::TopLeftNode(cover, "PassBadge", 24, 24, 300, 80);
    UI::ColorFill(badge, Accent);
    Platform::Node& badgeText = badge.CreateChild("Text");
    badgeText.Transform().FillParent();
    auto& timeLeft = badge.AddComponent<Series::TimeLeftLabel>();
    timeLeft.SetTextField(&UI::MiddleText(badgeText, 36, Ink, Platform::HorizontalTextAlignment::Center));
    parts.passBadgeText = &timeLeft;
    parts.passBadge = &badge;
    // The badge starts hidden; parts.passBadge is the handle for showing it, and
    // parts.passBadgeText the one for its text.
    badge.SetActive(false);

    BuildSideButtons(player, parts);

    Platform::Node& name = UI::TopBandNode(player, "EpisodeName", 60, 60, EpisodeNameTop, 80);
    parts.episodeNameText = &UI::MiddleText(name, 56, Ink, Platform::HorizontalTextAlignment::Center);
    Platform::Node& number = UI::TopBandNode(player, "EpisodeNumber", 60, 60, EpisodeNameTop + 80, 60);
    parts.episodeNumberText = &UI::MiddleText(number, 40, Muted, Platform::HorizontalTextAlignment::Center);

    // The download fills the track from the left until the file is in.
    Platform::Node& mask = UI::TopBandNode(player, "LoadingIndicatorMask", 60, 60, SliderTop + 14, 12);
    auto& maskImage = UI::ColorFill(mask, Loading);
    // A filled image needs a sprite for its fill amount to count, so this must stay even though
    // the sprite is plain white.
    maskImage.SetSprite(WhiteSprite());
    maskImage.SetType(Platform::Image::Type::Filled);
    maskImage.SetFillMethod(Platform::Image::FillMethod::Horizontal);
    maskImage.SetFillAmount(0);
    parts.loadingIndicatorMask = &maskImage;

    // Made after the loading bar, so playback progress draws over download progress.
    Platform::Slider& slider = UI::ProgressBarNode(player, "PlaybackSlider", 60, 60, SliderTop, 40, Clear, Accent, 1);
    // Starts off, so a press cannot begin a seek before there is audio to seek in.
    // AudioPlaybackSlider ignores presses while the slider is not interactable.
    slider.SetInteractable(false);
    Platform::Node& sliderNode = slider.GetNode();
    auto& playbackSlider = sliderNode.AddComponent<AudioPlaybackSlider>();
    playbackSlider.SetSlider(&slider);
    parts.playbackSlider = &playbackSlider;

    Platform::Node& elapsed = UI::TopLeftNode(player, "ElapsedTime", 60, SliderTop + 50, 300, 60);
    parts.elapsedTimeText = &UI::MiddleText(elapsed, 40, Muted);
    // Starts at 720 and is 300 wide, so the right-aligned text ends at 1020, the same 60 unit
    // margin as on the left.
    Platform::Node& left = UI::TopLeftNode(player, "TimeLeft", CanvasWidth - 360, SliderTop + 50, 300, 60);
    parts.timeLeftText = &UI::MiddleText(left, 40, Muted, Platform::HorizontalTextAlignment::Right);

    // Shares what five buttons and two margins leave among four gaps: (1080 - 120 - 750) / 4 =
    // 52.5. The buttons then start at 60, 262.5, 465, 667.5 and 870, and the last one ends at
    // 1020.
    const float gap = (CanvasWidth - 2 * 60 - 5 * TransportSize) / 4;
    auto at = [gap](int slot) { return 60 + static_cast<float>(slot) * (TransportSize + gap); };
    parts.previousTrackButton =
        &IconButton(player, "PreviousTrackButton", at(0), TransportTop, TransportSize, UI::AppIcons::PreviousEpisode);
    parts.rewindBackButton = &SeekButton(player, "RewindBackButton", at(1), "-15");
    Platform::Node& play =
        UI::TopLeftNode(player, "PlayPauseButton", at(2), TransportTop, TransportSize, TransportSize);
    UI::ColorFill(play, Ink);
    parts.playPauseButton = &play.AddComponent<Platform::Button>();
    // Play and pause have a node each, so either can be shown without touching the other. Both are
    // left active here, one on top of the other, and parts carries both for switching.
    Platform::Node& playIcon = play.CreateChild("PlayIcon");
    playIcon.Transform().FillParent();
    UI::AppIcons::AddIcon(playIcon, UI::AppIcons::Play, Backdrop, TransportSize * 0.6f, {0.5f, 0.5f}, {0, 0});
    parts.playIcon = &playIcon;
    Platform::Node& pauseIcon = play.CreateChild("PauseIcon");
    pauseIcon.Transform().FillParent();
    // The bars span 45 to 105 across and 40 to 110 down, so the pair is centred on 75, the middle
    // of the 150 unit button.
    UI::ColorFill(UI::TopLeftNode(pauseIcon, "Left", 45, 40, 20, 70), Backdrop);
    UI::ColorFill(UI::TopLeftNode(pauseIcon, "Right", 85, 40, 20, 70), Backdrop);
    parts.pauseIcon = &pauseIcon;
    parts.rewindForwardButton = &SeekButton(player, "RewindForwardButton", at(3), "+15");
    parts.nextTrackButton =
        &IconButton(player, "NextTrackButton", at(4), TransportTop, TransportSize, UI::AppIcons::NextEpisode);

    // Runs from 1530 + 150 + 40 = 1720 to 1840, leaving 80 units to the bottom of the first
    // screen.
    Platform::Node& bottom = UI::TopBandNode(player, "BottomRow", 60, 60, TransportTop + TransportSize + 40, 120);
    Platform::Node& speed = UI::TopLeftNode(bottom, "SpeedButton", 0, 0, 200, 120);
    AudioPlaybackSpeedTemplates::BuildSpeedButton(speed);
    // Measured inside the row, which is 960 wide after its two 60 unit margins; x = 840 puts the
    // 120 unit button flush with the right end.
    parts.episodesButton =
        &IconButton(bottom, "EpisodesButton", CanvasWidth - 120 - 120, 0, 120, UI::AppIcons::AllEpisodes);

    // Called after the player was added, so these blocks land beneath it in the column.
    BuildBelowPlayer(content, parts);

    // Over the scrolling body, so close and settings stay at hand.
    Platform::Node& header = UI::TopBandNode(root, "Header", 0, 0, 40, 140);
    parts.closeButton = &IconButton(header, "CloseButton", 24, 10, 120, UI::AppIcons::Close);
    // The 170 unit margins clear the buttons at both ends, which reach 24 + 120 = 144 units in.
    Platform::Node& title = UI::TopBandNode(header, "HeaderText", 170, 170, 0, 140);
    parts.headerText = &UI::MiddleText(title, 52, Ink, Platform::HorizontalTextAlignment::Center);
    parts.settingsButton = &IconButton(header, "SettingsButton", CanvasWidth - 144, 10, 120, UI::AppIcons::Settings);
    // Comes after the header because it hangs the menu's target and opener on the settings button.
    BuildSettingsMenu(root, parts.settingsButton->GetNode(), parts);

    // Done last, so the screen gets its parts when the whole tree is in place.
    root.AddComponent<AudioPlayerScreen>().SetParts(parts);
}

} // namespace

void AudioPlayerScreenTemplate::Register(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(AudioPlayerScreen::TemplatePath), Build);
}

} // namespace Orvane::Media
