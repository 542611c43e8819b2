/*
 * Plays a show's clip on a library card with the real player and checks that its first frame
 * covers the card's picture. The controller is made ready first, then the card is built from its
 * template through a container and given a show fetched from the development server. Playback is
 * requested directly on the view, with no input system, and the resulting session's texture is
 * compared with a reference frame. Stopping has to hide the picture again.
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
#include "platform/media/MpvCore.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "src/backend/records/LibraryToonResource.h"
#include "src/core/config/ConfigServices_testsupport.h"
#include "src/core/config/FirebaseNames.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/core/json/JsonMapper.h"
#include "src/media/IVideoPreviewView.h"
#include "src/media/preview/PreviewPicture_testsupport.h"
#include "src/media/preview/VideoPreviewController.h"
#include "src/media/preview/VideoPreviewTemplates.h"
#include "src/screens/UILayers.h"
#include "src/series/cards/ToonCardLibrary.h"
#include "src/series/cards/ToonCardTemplates.h"
#include "src/ui/ContentLoaderPool.h"

namespace Orvane {
namespace {

constexpr int W = 1080;
constexpr int H = 1920;
// The limit passed to each wait, so a clip that never arrives ends in a failed assertion.
constexpr double Bound = 30000;

// A library card of show 21 from the development back end, with the real preview player: a
// touch of the card plays its clip over the cover, showing the clip's first frame.
TEST(LibraryCardPreviewTest, AShowCardPlaysItsClipOverTheCoverFromItsFirstFrame)
{
    Platform::MpvCore::SetAudioOutput("null");
    Platform::Screen::SetSize(W, H);
    // A default configuration with no placement entries added: this card has to play without one
    // of its own.
    auto config = std::make_shared<VideoPreviewConfig>();
    Config::Testing::ConfigServices services(
        Config::ConfigMap{{std::string(FirebaseNames::VideoPreviewConfig), config}});
    ASSERT_TRUE(services.Start());
    Quillora::DevServer::DevServer server{{}};
    server.Start();
    Platform::HttpClient http(services.loop);
    Platform::Testing::TempFolder cache;
    UI::ContentLoaderPool loaders(&http, cache.Path());
    Platform::Scene scene(services.loop);
    Platform::MpvPreviewPlayerFactory players;
    auto& controller = scene.CreateNode("Controller").AddComponent<VideoPreviewController>();
    // The arguments are kept by address, so services, loaders and players are all declared before
    // this call and outlive the session.
    controller.Construct(*services.gameBalance, loaders, players, nullptr);
    ASSERT_TRUE(services.loop.RunUntil([&] { return controller.IsReady(); }, Bound));

    Platform::Container container;
    container.Bind<UI::ContentLoaderPool>().FromInstance(loaders);
    container.Bind<VideoPreviewController>().FromInstance(controller);
    container.Bind<Config::GameBalanceController>().FromInstance(*services.gameBalance);
    container.Build();
    // The card's template and the preview's are both needed, since the card contains a preview
    // view.
    Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared();
    Series::ToonCardTemplates::Register(templates);
    VideoPreviewTemplates::Register(templates);

    Platform::Node& root = scene.CreateNode("Root");
    root.SetActive(false);
    UILayers::AddCanvas(root);
    root.AddComponent<Platform::Image>().SetColor(Platform::Color(0.94f, 0.94f, 0.96f, 1));
    root.SetActive(true);
    auto* card = templates.Instantiate<Series::ToonCardLibrary>(Series::ToonCardTemplates::ToonCardLibrary, &root, true,
                                                                &container);
    ASSERT_NE(card, nullptr);
    Platform::RectTransform& rect = card->GetNode().Transform();
    // Stretched across the full width under the top edge, with 24 left free above the card.
    rect.SetAnchorMin({0, 1});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({0, Series::ToonCardTemplates::LibraryCardHeight});
    rect.SetAnchoredPosition({0, -24});
    // The interface is enough here, as the play mode is not examined.
    IVideoPreviewView* view = card->GetParts().videoPreviewView;
    ASSERT_NE(view, nullptr);

    httplib::Client client("127.0.0.1", server.Port());
    auto answer = client.Get("/api/v2/toons/toons/21?include=media,tags");
    ASSERT_TRUE(answer);
    const std::string data = nlohmann::json::parse(answer->body)["data"].dump();
    auto toon = std::make_shared<Protocol::LibraryToonResource>();
    // Only the base part is read from the answer and assigned; the fields that LibraryToonResource
    // adds keep their defaults.
    static_cast<Protocol::ToonResource&>(*toon) = Json::JsonMapper::FromJson<Protocol::ToonResource>(data);
    ASSERT_EQ(toon->id, 21);
    card->SetDataOrNull(toon.get());

    const std::string clip =
        Protocol::ToonResourceExtensions::GetCoverUrl(toon.get(), Protocol::CoverType::Video, true).value_or("");
    // The whole address is compared, so a show carrying some other clip fails here and not later
    // at the picture.
    EXPECT_EQ(clip, server.BaseUrl() + "/content/preview/21.mp4");
    bool visible = false;
    Platform::Subscription state = view->OnVideoStateChanged().Subscribe([&](bool shown) { visible = shown; });
    // Set up once the cover has loaded; then a touch (here, the call a touch makes) plays it.
    ASSERT_TRUE(services.loop.RunUntil(
        [&] {
            // Asked again on each pass, because a request made before the cover has loaded has no
            // effect.
            view->PlayVideo(false);
            // CachedVideo is empty both before and during the download, so this holds only once
            // the clip's file has been stored.
            return view->IsPlaying() && controller.CachedVideo(clip).has_value();
        },
        Bound));
    // The file being there is not enough: the view reports the video as shown only after the
    // player has started.
    ASSERT_TRUE(services.loop.RunUntil([&] { return visible; }, Bound));

    // Held on its first frame, so the picture is that frame.
    auto* rawImage = card->GetNode().GetComponentInChildren<Platform::RawImage>();
    ASSERT_NE(rawImage, nullptr);
    // The session is found by the image it draws on, and the pointer must not be used after
    // StopVideo below.
    const VideoPreviewSession* session = controller.SessionOf(rawImage);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(PreviewTesting::HoldOnFirstFrame(services.loop, *session, Bound));
    const double difference = PreviewTesting::DifferenceFromFrame0(*session);
    // Rules out the helper's -1, which stands for a wrong size or an unreadable reference.
    EXPECT_GE(difference, 0) << "not the clip's size";
    EXPECT_LT(difference, 16.0);
    EXPECT_EQ(PreviewTesting::DrawPicture(services.loop, W, H, "LibraryCardPreview"), W);

    view->StopVideo(true);
    // Checked without running a frame in between, so the picture has to be hidden within the
    // StopVideo call itself.
    EXPECT_FALSE(rawImage->GetNode().ActiveSelf());
    server.Stop();
    // Puts back the process-wide screen size for the tests that follow.
    Platform::Screen::Reset();
}

} // namespace
} // namespace Orvane
