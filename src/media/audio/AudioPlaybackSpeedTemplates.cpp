/*
 * Builds the node trees of the speed drawer and of the player's speed button, and registers both
 * as templates. BuildDrawer stacks the header, the speed text, the ruler and the presets on the
 * panel, then hands the finished pieces to the drawer component. The ruler comes before the
 * presets because each preset takes a pointer to its scroller. The bars are not made here: the
 * ruler gets two factories, which its scroller calls from Start. Bars and centre marker take the
 * same generated sprite.
 */
#include "src/media/audio/AudioPlaybackSpeedTemplates.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/media/audio/AudioPlaybackSpeedBottomDrawerScreen.h"
#include "src/media/audio/AudioPlaybackSpeedButton.h"
#include "src/media/audio/AudioPlaybackSpeedPresetButton.h"
#include "src/media/audio/AudioPlaybackSpeedScroller.h"
#include "src/media/audio/AudioPlaybackSpeedScrollerBar.h"
#include "src/screens/BottomDrawerScreenAnimations.h"
#include "src/screens/DragHandle.h"
#include "src/ui/helpers/AppIcons.h"
#include "src/ui/helpers/TemplateNodes.h"

namespace Orvane::Media {

namespace {

// Also the text colour of the speed button, so a change here shows in both places.
const Platform::Color PanelFill{1.0f, 1.0f, 1.0f, 1.0f};
const Platform::Color SpeedInk{0.13f, 0.13f, 0.16f, 1.0f};
const Platform::Color SpeedMuted{0.42f, 0.42f, 0.48f, 1.0f};
const Platform::Color SpeedAccent{0.42f, 0.27f, 0.93f, 1.0f};
const Platform::Color BarIdle{0.78f, 0.78f, 0.82f, 1.0f};
const Platform::Color PresetFill{0.94f, 0.94f, 0.96f, 1.0f};
const Platform::Color Shade{0.0f, 0.0f, 0.0f, 0.55f};
// For images that are there only to take pointer input.
const Platform::Color Clear{0.0f, 0.0f, 0.0f, 0.0f};

// From the panel's top, the header takes 0 to 150, the speed text 170 to 290, the ruler 300 to 470
// and the presets 520 to 640, which leaves 120 free in the drawer's 760.
constexpr float DrawerHeight = 760;
constexpr float HeaderHeight = 150;
constexpr float RulerTop = 300;
constexpr float RulerHeight = 170;
// The distance between bar centres, so the ruler moves 48 units for each step of 0.1.
constexpr float BarSpacing = 48;
constexpr float TallBarHeight = 120;
constexpr float ShortBarHeight = 64;
constexpr float PresetsTop = 520;
constexpr float PresetHeight = 120;
constexpr float PresetWidth = 176;
// With the scroller's step of 0.1 these limits give 16 bars, tall ones at 1 and 2.
constexpr float SpeedMin = 0.5f;
constexpr float SpeedMax = 2.0f;
constexpr float SnapSeconds = 0.2f;
constexpr float Presets[] = {0.75f, 1.0f, 1.25f, 1.5f, 2.0f};
// The bar sprite: a square with fully rounded corners, a solid band between them so the
// stretched middle of a sliced image has pixels to take.
constexpr float BarCornerRadius = 32;
constexpr int BarSpriteMiddle = 4;
// 2 * 32 + 4 = 68 pixels a side.
constexpr int BarSpritePixels = 2 * static_cast<int>(BarCornerRadius) + BarSpriteMiddle;

std::shared_ptr<Platform::Sprite> RoundedBarSprite()
{
    // Weak, so the bars share one sprite while somebody holds it, and it is built anew once it has
    // gone.
    static std::weak_ptr<Platform::Sprite> shared;
    if (auto sprite = shared.lock())
        return sprite;
    auto texture = Platform::Texture2D::Create(BarSpritePixels, BarSpritePixels, "AudioSpeedBar");
    std::span<std::uint8_t> pixels = texture->MutablePixels();
    const float centre = BarSpritePixels / 2.0f;
    for (int y = 0; y < BarSpritePixels; ++y)
        for (int x = 0; x < BarSpritePixels; ++x) {
            // How far the pixel's centre lies outside the solid middle: with the centre at 34, x =
            // 0 gives 33.5 - 2 = 31.5 and x = 32 to 35 give 0.
            const float dx = std::max(0.0f, std::fabs(x + 0.5f - centre) - BarSpriteMiddle / 2.0f);
            const float dy = std::max(0.0f, std::fabs(y + 0.5f - centre) - BarSpriteMiddle / 2.0f);
            // The half added makes a soft edge one pixel wide: a distance of 31.5 or less is
            // solid, 32 gives half and 32.5 or more gives nothing.
            const float coverage = std::clamp(BarCornerRadius - std::hypot(dx, dy) + 0.5f, 0.0f, 1.0f);
            std::uint8_t* pixel = pixels.data() + (static_cast<std::size_t>(y) * BarSpritePixels + x) * 4;
            // White, so the image's colour alone tints the bar; the shape is in the alpha.
            pixel[0] = pixel[1] = pixel[2] = 255;
            pixel[3] = static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
        }
    texture->Apply();
    // Sliced across the ends only: the bars stand upright, their ends are the rounded parts.
    auto sprite = Platform::Sprite::Create(texture, Platform::Rect(0, 0, BarSpritePixels, BarSpritePixels),
                                           {0.5f, 0.5f}, 100.0f, {0, BarCornerRadius, 0, BarCornerRadius});
    shared = sprite;
    return sprite;
}

// A slot of no width in the row, so the bars stand one spacing apart from centre to centre; its
// image is centred on it.
AudioPlaybackSpeedScrollerBar& Bar(Platform::Node& parent, float height)
{
    Platform::Node& slot = parent.CreateChild("Bar");
    // The layout group takes the width of 0 from here; the line inside is drawn past it on both
    // sides.
    UI::PreferredSize(slot, 0, height);
    auto& bar = slot.AddComponent<AudioPlaybackSpeedScrollerBar>();
    Platform::Node& line = slot.CreateChild("Line");
    Platform::RectTransform& rect = line.Transform();
    rect.SetAnchorMin({0.5f, 0});
    rect.SetAnchorMax({0.5f, 1});
    rect.SetSizeDelta({6, 0});
    auto& image = line.AddComponent<Platform::Image>();
    image.SetSprite(RoundedBarSprite());
    image.SetType(Platform::Image::Type::Sliced);
    // Touches go through to the ruler's own image, which takes the drags.
    image.SetRaycastTarget(false);
    bar.SetParts(&image, {SpeedAccent, BarIdle, 14, 6, BarCornerRadius});
    bar.SetSelectedValue(0);
    return bar;
}

AudioPlaybackSpeedScroller& Ruler(Platform::Node& panel)
{
    Platform::Node& ruler = UI::TopBandNode(panel, "PlaybackSpeedScroller", 0, 0, RulerTop, RulerHeight);
    ruler.AddComponent<Platform::RectMask2D>();
    ruler.AddComponent<Platform::Image>().SetColor(Clear); // takes the drags
    Platform::Node& content = ruler.CreateChild("Content");
    Platform::RectTransform& contentRect = content.Transform();
    // Held to the left edge with the pivot there too, so the content grows to the right from a
    // fixed start.
    contentRect.SetAnchorMin({0, 0});
    contentRect.SetAnchorMax({0, 1});
    contentRect.SetPivot({0, 0.5f});
    contentRect.SetSizeDelta({0, 0});
    auto& row = content.AddComponent<Platform::HorizontalLayoutGroup>();
    row.SetSpacing(BarSpacing);
    row.SetChildAlignment(Platform::TextAnchor::MiddleLeft);
    // Control without forced expansion keeps each slot at its preferred size, so no spare room
    // gets between the bars and the spacing stays 48.
    row.SetChildControlWidth(true);
    row.SetChildControlHeight(true);
    row.SetChildForceExpandWidth(false);
    row.SetChildForceExpandHeight(false);
    // The content's width sets how far the ruler scrolls: for a ruler 1080 wide, margins of 540 on
    // each side and 15 gaps of 48 make 1800, which leaves 720 to scroll, exactly from the first
    // bar to the last.
    content.AddComponent<Platform::ContentSizeFitter>().SetHorizontalFit(
        Platform::ContentSizeFitter::FitMode::PreferredSize);
    auto& scroll = ruler.AddComponent<Platform::ScrollRect>();
    scroll.SetHorizontal(true);
    scroll.SetVertical(false);
    // The snap places the ruler; a coasting ruler would fight it.
    scroll.SetMovementType(Platform::ScrollRect::MovementType::Clamped);
    scroll.SetInertia(false);
    scroll.SetViewport(&ruler.Transform());
    scroll.SetContent(&contentRect);
    auto& scroller = ruler.AddComponent<AudioPlaybackSpeedScroller>();
    AudioPlaybackSpeedScroller::Parts parts;
    parts.scrollRect = &scroll;
    parts.contentLayoutGroup = &row;
    // Called from the scroller's Start, with the row's node as parent; the factories capture
    // nothing, so no local has to outlive this function.
    parts.tallBar = [](Platform::Node& parent) -> AudioPlaybackSpeedScrollerBar& { return Bar(parent, TallBarHeight); };
    parts.shortBar = [](Platform::Node& parent) -> AudioPlaybackSpeedScrollerBar& {
        return Bar(parent, ShortBarHeight);
    };
    parts.min = SpeedMin;
    parts.max = SpeedMax;
    parts.animationTime = SnapSeconds;
    scroller.SetParts(std::move(parts));

    // The centre the chosen bar stands under.
    Platform::Node& marker = ruler.CreateChild("Centre");
    // A child of the ruler, not of the content, so it stays put while the bars scroll.
    Platform::RectTransform& markerRect = marker.Transform();
    markerRect.SetAnchorMin({0.5f, 1});
    markerRect.SetAnchorMax({0.5f, 1});
    markerRect.SetPivot({0.5f, 1});
    markerRect.SetSizeDelta({24, 24});
    auto& markerImage = marker.AddComponent<Platform::Image>();
    markerImage.SetSprite(RoundedBarSprite());
    markerImage.SetColor(SpeedAccent);
    markerImage.SetRaycastTarget(false);
    return scroller;
}

void Preset(Platform::Node& row, float left, float value, AudioPlaybackSpeedScroller& scroller)
{
    Platform::Node& node = UI::TopLeftNode(row, "Preset", left, 0, PresetWidth, PresetHeight);
    node.AddComponent<Platform::Image>().SetColor(PresetFill);
    auto& button = node.AddComponent<Platform::Button>();
    Platform::Node& label = node.CreateChild("Text");
    label.Transform().FillParent();
    Platform::Text& text = UI::MiddleText(label, 44, SpeedMuted, Platform::HorizontalTextAlignment::Center);
    auto& preset = node.AddComponent<AudioPlaybackSpeedPresetButton>();
    AudioPlaybackSpeedPresetButton::Parts parts;
    parts.playbackSpeedScroller = &scroller;
    parts.buttonText = &text;
    parts.button = &button;
    parts.targetValue = value;
    parts.selectedColor = SpeedAccent;
    parts.deselectedColor = SpeedMuted;
    // The label alone changes colour; the fill behind it is left out.
    parts.colorChangingGraphics = {&text};
    preset.SetParts(std::move(parts));
}

void BuildDrawer(Platform::Node& root)
{
    root.SetName(std::string(AudioPlaybackSpeedBottomDrawerScreen::ScreenType));
    root.Transform().FillParent();
    root.AddComponent<Platform::CanvasGroup>();
    // Added early but given its parts at the end, once they exist; its Start needs them.
    auto& drawer = root.AddComponent<AudioPlaybackSpeedBottomDrawerScreen>();

    // The shade over the player; a tap on it closes the drawer.
    const UI::BottomDrawerNodes drawerNodes = UI::BottomDrawer(root, Shade, DrawerHeight, PanelFill);
    Platform::Node& panel = drawerNodes.panel;

    Platform::Node& header = UI::TopBandNode(panel, "Header", 0, 0, 0, HeaderHeight);
    header.AddComponent<Platform::Image>().SetColor(PanelFill);
    auto& handle = header.AddComponent<DragHandle>();
    Platform::Node& grip = UI::TopLeftNode(header, "Grip", 490, 18, 100, 12);
    grip.AddComponent<Platform::Image>().SetColor(SpeedMuted);
    Platform::Node& title = UI::TopBandNode(header, "Title", 48, 200, 30, 120);
    UI::MiddleLabel(title, 52, SpeedInk).SetLocalizationKey("audio_playback_speed");
    // Spans 924 to 1044 across, clear of the title, whose right margin of 200 ends it at 880 on a
    // 1080 width.
    Platform::Node& closeNode = UI::TopLeftNode(header, "CloseButton", 1080 - 156, 30, 120, 120);
    closeNode.AddComponent<Platform::Image>().SetColor(Clear);
    auto& close = closeNode.AddComponent<Platform::Button>();
    UI::AppIcons::AddIcon(closeNode, UI::AppIcons::Close, SpeedInk, 72, {0.5f, 0.5f}, {0, 0});

    Platform::Node& speed = UI::TopBandNode(panel, "PlaybackSpeedText", 0, 0, HeaderHeight + 20, 120);
    Platform::Text& speedText = UI::MiddleText(speed, 96, SpeedInk, Platform::HorizontalTextAlignment::Center);

    AudioPlaybackSpeedScroller& scroller = Ruler(panel);

    const float count = static_cast<float>(std::size(Presets));
    // (1080 - 96 - 5 * 176) / 4 = 26, so the presets start at 48, 250, 452, 654 and 856 and the
    // last ends at 1032, 48 from the edge. It needs at least two presets, or it divides by zero.
    const float gap = (1080 - 2 * 48 - count * PresetWidth) / (count - 1);
    Platform::Node& presets = UI::TopBandNode(panel, "Presets", 0, 0, PresetsTop, PresetHeight);
    for (std::size_t i = 0; i < std::size(Presets); ++i)
        Preset(presets, 48 + static_cast<float>(i) * (PresetWidth + gap), Presets[i], scroller);

    auto& animations = root.AddComponent<BottomDrawerScreenAnimations>();
    animations.SetParts(&drawerNodes.shadeButton, &panel.Transform(), &handle, &drawerNodes.shadeGroup);
    // The drag speed runs on the app's own clock, which the container does not hand out.
    if (const Platform::Loop* loop = Platform::Loop::Current())
        animations.SetClock(*loop);
    drawer.SetScreenAnimationsOverride(&animations);
    drawer.SetParts(&close, &speedText, &scroller);
}

} // namespace

// Dresses a node the caller already has, and returns the component; the template below uses the
// same code on its own root.
AudioPlaybackSpeedButton& AudioPlaybackSpeedTemplates::BuildSpeedButton(Platform::Node& node)
{
    node.AddComponent<Platform::Image>().SetColor(Clear);
    auto& button = node.AddComponent<Platform::Button>();
    Platform::Node& label = node.CreateChild("Text");
    label.Transform().FillParent();
    Platform::Text& text = UI::MiddleText(label, 48, PanelFill, Platform::HorizontalTextAlignment::Center);
    auto& speedButton = node.AddComponent<AudioPlaybackSpeedButton>();
    speedButton.SetParts(&text, &button);
    return speedButton;
}

void AudioPlaybackSpeedTemplates::Register(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(AudioPlaybackSpeedBottomDrawerScreen::TemplatePath), BuildDrawer);
    templates.Register(std::string(SpeedButtonTemplate), [](Platform::Node& root) { BuildSpeedButton(root); });
}

} // namespace Orvane::Media
