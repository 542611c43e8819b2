#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "devserver/DevServer.h"
#include "platform/device/TempFolder_testsupport.h"
#include "platform/di/Container.h"
#include "platform/media/MpvCore.h"
#include "platform/media/MpvPreviewPlayer.h"
#include "platform/net/HttpClient.h"
#include "platform/render/ImageDecoder.h"
#include "platform/render/ImageEncoder.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/window/FramePresenter.h"
#include "src/backend/records/LibraryToonResource.h"
#include "src/core/config/ConfigServices_testsupport.h"
#include "src/core/config/FirebaseNames.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/core/json/JsonMapper.h"
#include "src/media/IVideoPreviewView.h"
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
constexpr double Bound = 30000;

std::vector<std::uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A library card of show 21 from the development back end, with the real preview player: a
// touch of the card plays its clip over the cover, showing the clip's first frame.
TEST(LibraryCardPreviewTest, AShowCardPlaysItsClipOverTheCoverFromItsFirstFrame)
{
    Platform::MpvCore::SetAudioOutput("null");
    Platform::Screen::SetSize(W, H);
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
    controller.Construct(*services.gameBalance, loaders, players, nullptr);
    ASSERT_TRUE(services.loop.RunUntil([&] { return controller.IsReady(); }, Bound));

    Platform::Container container;
    container.Bind<UI::ContentLoaderPool>().FromInstance(loaders);
    container.Bind<VideoPreviewController>().FromInstance(controller);
    container.Bind<Config::GameBalanceController>().FromInstance(*services.gameBalance);
    container.Build();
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
    rect.SetAnchorMin({0, 1});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({0, Series::ToonCardTemplates::LibraryCardHeight});
    rect.SetAnchoredPosition({0, -24});
    IVideoPreviewView* view = card->GetParts().videoPreviewView;
    ASSERT_NE(view, nullptr);

    httplib::Client client("127.0.0.1", server.Port());
    auto answer = client.Get("/api/v2/toons/toons/21?include=media,tags");
    ASSERT_TRUE(answer);
    const std::string data = nlohmann::json::parse(answer->body)["data"].dump();
    auto toon = std::make_shared<Protocol::LibraryToonResource>();
    static_cast<Protocol::ToonResource&>(*toon) = Json::JsonMapper::FromJson<Protocol::ToonResource>(data);
    ASSERT_EQ(toon->id, 21);
    card->SetDataOrNull(toon.get());

    const std::string clip =
        Protocol::ToonResourceExtensions::GetCoverUrl(toon.get(), Protocol::CoverType::Video, true).value_or("");
    EXPECT_EQ(clip, server.BaseUrl() + "/content/preview/21.mp4");
    bool visible = false;
    Platform::Subscription state = view->OnVideoStateChanged().Subscribe([&](bool shown) { visible = shown; });
    // Set up once the cover has loaded; then a touch (here, the call a touch makes) plays it.
    ASSERT_TRUE(services.loop.RunUntil(
        [&] {
            view->PlayVideo(false);
            return view->IsPlaying() && controller.CachedVideo(clip).has_value();
        },
        Bound));
    ASSERT_TRUE(services.loop.RunUntil([&] { return visible; }, Bound));

    // Held on its first frame, so the picture is that frame.
    auto* rawImage = card->GetNode().GetComponentInChildren<Platform::RawImage>();
    ASSERT_NE(rawImage, nullptr);
    const VideoPreviewSession* session = controller.SessionOf(rawImage);
    ASSERT_NE(session, nullptr);
    auto& player = static_cast<Platform::MpvPreviewPlayer&>(*session->videoPlayer);
    player.Pause();
    player.SetFrame(0);
    const int shown = player.FramesShown();
    ASSERT_TRUE(services.loop.RunUntil([&] { return player.FramesShown() > shown && player.Frame() == 0; }, Bound));
    services.loop.RunFrames(2);

    const Platform::DecodedImage frame0 =
        Platform::ImageDecoder::Decode(ReadFile(std::string(QUILLORA_VIDEO_FIXTURE_DIR) + "/preview/frame0.png"));
    ASSERT_TRUE(frame0.Ok());
    const std::shared_ptr<Platform::RenderTexture>& texture = session->renderTexture;
    ASSERT_EQ(texture->Width(), frame0.width);
    ASSERT_EQ(texture->Height(), frame0.height);
    // ffmpeg's and mpv's colour conversions differ by several steps (their range handling); a
    // missing picture or one upside down differs by far more.
    const auto pixels = texture->Pixels();
    long difference = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c)
            difference += std::abs(static_cast<int>(pixels[i + c]) - static_cast<int>(frame0.rgba[i + c]));
    const double channels = static_cast<double>(pixels.size()) * 3.0 / 4.0;
    EXPECT_LT(static_cast<double>(difference) / channels, 16.0);

    auto renderer = Platform::SdlRenderer::Software(W, H);
    Platform::FramePresenter::Options options;
    options.followScreen = true;
    Platform::FramePresenter presenter(services.loop, *renderer, options);
    services.loop.RunFrames(2);
    int w = 0, h = 0;
    const std::vector<std::uint8_t> picture = presenter.Capture(w, h);
    ASSERT_EQ(w, W);
    if (const char* folder = std::getenv("QUILLORA_SAVE_PICTURES"))
        Platform::ImageEncoder::WritePng(std::string(folder) + "/LibraryCardPreview.png", w, h, picture);

    view->StopVideo(true);
    EXPECT_FALSE(rawImage->GetNode().ActiveSelf());
    server.Stop();
    Platform::Screen::Reset();
}

} // namespace
} // namespace Orvane
