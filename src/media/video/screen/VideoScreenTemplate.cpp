/*
 * Builds the node tree of the video screen in code and registers that builder under the screen's
 * template path. Build puts the screen component on the root first, then makes the carousel with
 * its panels, the control layer and the back button, gathering pointers to them in one Parts
 * value. The screen receives that value last, once the fields set here are filled. The pointers
 * refer to components on the root or on nodes below it. Drags that land on the controls' tap zone
 * pass through a relay to the carousel.
 */
#include "src/media/video/screen/VideoScreenTemplate.h"

#include <string>

#include "platform/input/EventHandlers.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "src/media/video/controls/VideoControlsTemplate.h"
#include "src/media/video/controls/VideoUserViews.h"
#include "src/media/video/screen/VideoAutoUnlockController.h"
#include "src/media/video/screen/VideoPlayerView.h"
#include "src/media/video/screen/VideoScreen.h"
#include "src/ui/carousel/InfiniteCarouselPanel.h"
#include "src/ui/carousel/InfiniteCarouselVertical.h"
#include "src/ui/helpers/AppIcons.h"
#include "src/ui/helpers/TemplateNodes.h"
#include "src/ui/widgets/CanvasGroupFader.h"

namespace Orvane::Media {

namespace {

const Platform::Color Backdrop{0.0f, 0.0f, 0.0f, 1.0f};
const Platform::Color Spinner{1.0f, 1.0f, 1.0f, 0.7f};
// Fully transparent, for fills that are there to be hit by touches and not to be seen.
const Platform::Color Clear{0.0f, 0.0f, 0.0f, 0.0f};
constexpr float CanvasHeight = 1920.0f;

// The tap zone lies over the whole picture, above the carousel: its drags are the carousel's
// swipes, or no swipe would ever reach it.
class SwipeRelay final : public Platform::Component,
                         public Platform::IBeginDragHandler,
                         public Platform::IDragHandler,
                         public Platform::IEndDragHandler {
public:
    // Keeps a plain pointer; in Build the relay and the carousel sit under the same root. While it
    // is null the three handlers drop their events.
    void SetCarousel(UI::InfiniteCarouselVertical* carousel) { _carousel = carousel; }
    void OnBeginDrag(Platform::PointerEventData& eventData) override
    {
        if (_carousel)
            _carousel->OnBeginDrag(eventData);
    }
    void OnDrag(Platform::PointerEventData& eventData) override
    {
        if (_carousel)
            _carousel->OnDrag(eventData);
    }
    void OnEndDrag(Platform::PointerEventData& eventData) override
    {
        if (_carousel)
            _carousel->OnEndDrag(eventData);
    }

private:
    UI::InfiniteCarouselVertical* _carousel = nullptr;
};
constexpr float SpinnerSize = 140.0f;

VideoPlayerCarouselElement& Panel(Platform::Node& strip, int index)
{
    Platform::Node& node = strip.CreateChild("Panel" + std::to_string(index));
    node.Transform().FillParent();
    auto& panel = node.AddComponent<UI::InfiniteCarouselPanel>();

    Platform::Node& pictureNode = node.CreateChild("Player");
    pictureNode.Transform().FillParent();
    auto& picture = pictureNode.AddComponent<Platform::RawImage>();
    // The picture and the loading group below let touches through, so that they can reach the
    // strip behind the panels.
    picture.SetRaycastTarget(false);

    Platform::Node& loadingNode = node.CreateChild("LoadingAnimation");
    loadingNode.Transform().FillParent();
    auto& group = loadingNode.AddComponent<Platform::CanvasGroup>();
    group.SetBlocksRaycasts(false);
    // Centred by hand from the top left corner: x = (1080 - 140) / 2 = 470 and y = (1920 - 140) /
    // 2 = 890.
    Platform::Node& icon = UI::TopLeftNode(loadingNode, "Icon", (1080.0f - SpinnerSize) / 2,
                                           (CanvasHeight - SpinnerSize) / 2, SpinnerSize, SpinnerSize);
    UI::AppIcons::AddIcon(icon, UI::AppIcons::Reload, Spinner, SpinnerSize, {0.5f, 0.5f}, {0, 0});
    auto& loading = loadingNode.AddComponent<UI::CanvasGroupFader>();
    loading.SetCanvasGroup(&group);
    loading.SetIsNeedDisableObject(true);
    loadingNode.SetActive(false);

    auto& element = node.AddComponent<VideoPlayerCarouselElement>();
    // The second part stays null here. The view made on the next line takes the element's address,
    // so the element has to exist before it.
    element.SetParts(&panel, nullptr, &loading);
    pictureNode.AddComponent<VideoPlayerView>().SetParts(&picture, &element);
    return element;
}

void Build(Platform::Node& root)
{
    root.SetName(std::string(IVideoScreen::ScreenType));
    root.Transform().FillParent();
    root.AddComponent<Platform::CanvasGroup>();
    root.AddComponent<Platform::Image>().SetColor(Backdrop);
    // Added before the children because the control layer and the auto-unlock controller take its
    // address; its own parts follow at the end.
    auto& screen = root.AddComponent<VideoScreen>();
    VideoScreen::Parts parts;

    Platform::Node& strip = root.CreateChild("Carousel");
    strip.Transform().FillParent();
    UI::ColorFill(strip, Clear).SetRaycastTarget(true);
    auto& carousel = strip.AddComponent<UI::InfiniteCarouselVertical>();
    carousel.SetIsFullScreenHeight(true);
    parts.carousel = &carousel;
    for (int i = 0; i < VideoScreenTemplate::PanelCount; ++i)
        parts.players.push_back(&Panel(strip, i));

    const VideoControlLayer layer = BuildVideoControlLayer(root, &screen);
    parts.videoPlayerControl = layer.control;
    parts.subtitlesView = layer.subtitles;
    // The path has to match the nodes made by BuildVideoControlLayer, so this must come after that
    // call. If the node is not found, the screen is still built, but without the relay.
    if (Platform::Node* zone = root.Find("ControlLayer/OpenOverlayZone"))
        zone->AddComponent<SwipeRelay>().SetCarousel(&carousel);

    // The touch area is a square of 120 units, larger than the 72-unit icon centred in it.
    Platform::Node& back = UI::TopLeftNode(root, "BackButton", 24.0f, 40.0f, 120.0f, 120.0f);
    UI::ColorFill(back, Clear).SetRaycastTarget(true);
    parts.backButton = &back.AddComponent<Platform::Button>();
    UI::AppIcons::AddIcon(back, UI::AppIcons::Back, Platform::Color::White(), 72.0f, {0.5f, 0.5f}, {0, 0});

    auto& autoUnlock = root.AddComponent<VideoAutoUnlockController>();
    autoUnlock.SetVideoScreen(&screen);
    parts.autoUnlockController = &autoUnlock;
    screen.SetParts(parts);
}

} // namespace

void VideoScreenTemplate::Register(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(VideoScreen::TemplatePath), Build);
}

} // namespace Orvane::Media
