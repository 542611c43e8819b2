/*
 * Checks the clip preview inside the catalogue's show cards, from configuration to pixels. The
 * first test builds both card templates under each play mode and reads the mode back from the
 * view, with no player involved. The second runs the whole path: a development server supplies the
 * show and its clip, a simulated tap goes through the event system to the card, and the controller
 * downloads and plays the clip into a texture that is compared with a reference frame. Templates,
 * screen size and audio output are process-wide, so they are set before the cards are built.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "devserver/DevServer.h"
#include "platform/device/TempFolder_testsupport.h"
#include "platform/di/Container.h"
#include "platform/input/EventSystem.h"
#include "platform/input/TestInputDriver.h"
#include "platform/media/MpvCore.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/core/config/ConfigServices_testsupport.h"
#include "src/core/config/ConfigToolHelper.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/json/JsonMapper.h"
#include "src/discovery/toons/ToonsTabTemplates.h"
#include "src/media/IVideoPreviewView.h"
#include "src/media/preview/PreviewPicture_testsupport.h"
#include "src/media/preview/VideoPreviewController.h"
#include "src/media/preview/VideoPreviewTemplates.h"
#include "src/media/preview/VideoPreviewView.h"
#include "src/screens/UILayers.h"
#include "src/series/cards/ToonCard.h"
#include "src/series/cards/ToonCardTemplates.h"
#include "src/ui/ContentLoaderPool.h"
#include "src/ui/LoadableImage.h"
#include "src/ui/buttons/MultiGraphicsButton.h"

namespace Orvane::CataloguePreviewTests {
namespace {

constexpr int W = 1080;
constexpr int H = 1920;
// The limit for each wait on the loop: a load that never finishes fails its assertion instead of
// hanging the run.
constexpr double Bound = 30000;

// The catalogue's two show cells: the full-screen card and the grid's card.
const std::string_view CatalogueCards[] = {Discovery::ToonsTabTemplates::FullScreenCard,
                                           Series::ToonCardTemplates::ToonCardSorted};

// The cards contain a preview view, so its templates have to be registered along with the cards'
// own before a card is instantiated.
void RegisterCards()
{
    Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared();
    Series::ToonCardTemplates::Register(templates);
    Discovery::ToonsTabTemplates::Register(templates);
    VideoPreviewTemplates::Register(templates);
}

TEST(CatalogueCardPreviewTest, EachShowCellTakesThePlayModeOfTheCatalogueEntry)
{
    RegisterCards();
    // Services, container and scene are built anew for each mode, so no card keeps a setting from
    // the round before. Three modes and two templates give six checks.
    for (const auto mode : {VideoPreviewPlayMode::Disabled, VideoPreviewPlayMode::Auto, VideoPreviewPlayMode::Manual}) {
        auto config = std::make_shared<VideoPreviewConfig>();
        // The second placement is there to catch a cell that reads the wrong entry: it would
        // report Disabled in the Auto and Manual rounds.
        config->placementSettings = {{"home_carousel", VideoPreviewPlayMode::Disabled},
                                     {std::string(VideoPreviewPlacementIds::ToonsTabVerticalContent), mode}};
        Config::Testing::ConfigServices services(
            Config::ConfigMap{{std::string(FirebaseNames::VideoPreviewConfig), config}});
        ASSERT_TRUE(services.Start());
        Platform::HttpClient http(services.loop);
        // Declared before the loaders that write into it, so the folder outlives them.
        Platform::Testing::TempFolder cache;
        UI::ContentLoaderPool loaders(&http, cache.Path());
        Platform::Container container;
        container.Bind<UI::ContentLoaderPool>().FromInstance(loaders);
        container.Bind<Config::GameBalanceController>().FromInstance(*services.gameBalance);
        container.Build();
        Platform::Scene scene(services.loop);
        Platform::Node& root = scene.CreateNode("Root");
        for (std::string_view cardTemplate : CatalogueCards) {
            SCOPED_TRACE(std::string(cardTemplate) + " mode " + std::to_string(static_cast<int>(mode)));
            auto* card = Platform::TemplateRegistry::Shared().Instantiate<Series::ToonCard<>>(std::string(cardTemplate),
                                                                                              &root, true, &container);
            ASSERT_NE(card, nullptr);
            // The card exposes the view by its interface; the cast gives access to PlayMode.
            auto* view = dynamic_cast<VideoPreviewView*>(card->GetParts().videoPreviewView);
            ASSERT_NE(view, nullptr) << "the cell has no preview";
            // The mode before Setup is the template's own and none of the three under test, so the
            // next check can pass only if Setup read the configuration.
            EXPECT_EQ(view->PlayMode(), VideoPreviewPlayMode::LastInteractedInContainer);
            view->Setup(nullptr);
            EXPECT_EQ(view->PlayMode(), mode);
        }
    }
}

// A full-screen catalogue card of show 21 from the development back end, with the shipped
// configuration and the real preview player: a tap on the cover plays the clip from its first
// frame without opening the show; a tap on the playing clip opens it.
TEST(CatalogueCardPreviewTest, ATapOnAShowCardPlaysItsClipFromItsFirstFrame)
{
    // No sound device is needed, so the test can run on a machine without one.
    Platform::MpvCore::SetAudioOutput("null");
    Platform::Screen::SetSize(W, H);
    // The shipped defaults, unlike the hand-made configuration of the test above.
    Config::Testing::ConfigServices services(Config::ConfigToolHelper::CollectDefaults());
    ASSERT_TRUE(services.Start());
    Quillora::DevServer::DevServer server{{}};
    server.Start();
    Platform::HttpClient http(services.loop);
    Platform::Testing::TempFolder cache;
    UI::ContentLoaderPool loaders(&http, cache.Path());
    Platform::Scene scene(services.loop);
    Platform::MpvPreviewPlayerFactory players;
    auto& controller = scene.CreateNode("Controller").AddComponent<VideoPreviewController>();
    // Constructed directly, without the container and with no focus dispatcher, so changes of
    // application focus do not pause the clip.
    controller.Construct(*services.gameBalance, loaders, players, nullptr);
    // The controller ignores Play until the configuration is in and its pools exist, so a tap
    // before this point would be lost.
    ASSERT_TRUE(services.loop.RunUntil([&] { return controller.IsReady(); }, Bound));

    Platform::Container container;
    container.Bind<UI::ContentLoaderPool>().FromInstance(loaders);
    // The controller has to be bound before the card is instantiated with this container, as the
    // card's preview is wired from it.
    container.Bind<VideoPreviewController>().FromInstance(controller);
    container.Bind<Config::GameBalanceController>().FromInstance(*services.gameBalance);
    container.Build();
    RegisterCards();

    Platform::EventSystem events{services.loop};
    Platform::TestInputDriver input{services.loop, events};
    Platform::Node& root = scene.CreateNode("Root");
    // The root stays inactive while the canvas, raycaster and background are added, and is
    // switched on once with all of them in place.
    root.SetActive(false);
    UILayers::AddCanvas(root);
    root.AddComponent<Platform::GraphicRaycaster>();
    root.AddComponent<Platform::Image>().SetColor(Platform::Color(0.94f, 0.94f, 0.96f, 1));
    root.SetActive(true);
    Platform::Node& cell = root.CreateChild("Cell");
    Platform::RectTransform& cellRect = cell.Transform();
    // Anchored to both top corners with a size delta of 0 across, the cell is as wide as the root;
    // its pivot is the middle of its top edge, 24 below the top of the screen.
    cellRect.SetAnchorMin({0, 1});
    cellRect.SetAnchorMax({1, 1});
    cellRect.SetPivot({0.5f, 1});
    cellRect.SetSizeDelta({0, Discovery::ToonsTabTemplates::FullScreenCardHeight});
    cellRect.SetAnchoredPosition({0, -24});
    auto* card = Platform::TemplateRegistry::Shared().Instantiate<Series::ToonCard<>>(
        std::string(Discovery::ToonsTabTemplates::FullScreenCard), &cell, true, &container);
    ASSERT_NE(card, nullptr);
    auto* view = dynamic_cast<VideoPreviewView*>(card->GetParts().videoPreviewView);
    ASSERT_NE(view, nullptr);
    int opened = 0;
    // The handler stands for opening the show: it only counts, so the test can tell a tap that
    // plays from a tap that opens.
    Platform::Subscription click = card->GetParts().button->onClick.Subscribe([&] { ++opened; });

    httplib::Client client("127.0.0.1", server.Port());
    // A blocking request, during which the services' loop does not run. Media are included because
    // the clip's address is taken from them.
    auto answer = client.Get("/api/v2/toons/toons/21?include=media,tags");
    ASSERT_TRUE(answer);
    // The mapper takes text, so the "data" part of the answer is cut out and written back to a
    // string first.
    auto toon = std::make_shared<Protocol::ToonResource>(
        Json::JsonMapper::FromJson<Protocol::ToonResource>(nlohmann::json::parse(answer->body)["data"].dump()));
    ASSERT_EQ(toon->id, 21);
    // The card gets a plain pointer; the shared pointer above keeps the show alive until the test
    // ends.
    card->SetDataOrNull(toon.get());
    const std::string clip =
        Protocol::ToonResourceExtensions::GetCoverUrl(toon.get(), Protocol::CoverType::Video, true).value_or("");
    ASSERT_FALSE(clip.empty());
    // The cover's arrival sets the preview up, with the shipped catalogue entry.
    ASSERT_TRUE(services.loop.RunUntil([&] { return card->GetParts().loadableImage->IsLoaded(); }, Bound));
    services.loop.RunFrames(2);
    EXPECT_EQ(view->PlayMode(), VideoPreviewPlayMode::LastInteractedInContainer);

    bool visible = false;
    Platform::Subscription state = view->OnVideoStateChanged().Subscribe([&](bool shown) { visible = shown; });
    // Heights count up from the bottom of the screen: the card's top is at 1920 - 24 = 1896, and
    // its middle lies half a card lower.
    const Platform::Vector2 middle{W / 2.0f, H - 24 - Discovery::ToonsTabTemplates::FullScreenCardHeight / 2.0f};
    input.Tap(middle);
    // True straight after the tap, before any frame has run; the picture itself arrives later,
    // once the clip is downloaded and prepared.
    EXPECT_TRUE(view->IsPlaying()) << "the tap did not reach the preview";
    ASSERT_TRUE(services.loop.RunUntil([&] { return visible; }, Bound));
    EXPECT_EQ(opened, 0) << "the first tap plays the clip, it does not open the show";

    // Held on its first frame, so the picture is that frame.
    auto* rawImage = card->GetNode().GetComponentInChildren<Platform::RawImage>();
    ASSERT_NE(rawImage, nullptr);
    // The pointer leads into the controller's own table and is good only while this session runs,
    // so nothing may stop the clip before the last use of it.
    const VideoPreviewSession* session = controller.SessionOf(rawImage);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(PreviewTesting::HoldOnFirstFrame(services.loop, *session, Bound));
    const double difference = PreviewTesting::DifferenceFromFrame0(*session);
    // The helper answers -1 when the sizes differ or the reference cannot be read, which would
    // otherwise pass the upper limit below.
    EXPECT_GE(difference, 0) << "not the clip's size";
    // A mean over the colour channels on a scale of 0 to 255: wide enough for differing colour
    // conversions, too narrow for a missing picture.
    EXPECT_LT(difference, 16.0);
    EXPECT_EQ(PreviewTesting::DrawPicture(services.loop, W, H, "CatalogueCardPreview"), W);

    input.Tap(middle);
    // The same spot now opens the show, and the clip goes on playing.
    EXPECT_EQ(opened, 1) << "a tap on the showing clip opens the show";
    EXPECT_TRUE(view->IsPlaying());
    // The session ends before the server that supplied its clip is stopped.
    view->StopVideo(true);
    server.Stop();
    // The screen size is shared by the process, so later tests get the default back.
    Platform::Screen::Reset();
}

} // namespace
} // namespace Orvane::CataloguePreviewTests
