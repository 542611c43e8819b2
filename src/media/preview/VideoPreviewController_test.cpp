#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/device/TempFolder_testsupport.h"
#include "platform/media/FakePreviewPlayer.h"
#include "platform/net/HttpClient.h"
#include "platform/net/LoopbackServer_testsupport.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RawImage.h"
#include "src/core/config/ConfigServices_testsupport.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/startup/ApplicationFocusDispatcher.h"
#include "src/media/preview/VideoPreviewController.h"
#include "src/ui/ContentLoaderPool.h"

namespace Orvane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The controller over fake players and a small clip server; waits are on explicit states.
class VideoPreviewControllerTest : public ::testing::Test {
protected:
    static constexpr double Bound = 20000;

    void Build(bool enabled = true)
    {
        auto config = std::make_shared<VideoPreviewConfig>();
        config->isEnabled = enabled;
        config->videoPlayersLimit = 2;
        services = std::make_unique<Config::Testing::ConfigServices>(
            Config::ConfigMap{{std::string(FirebaseNames::VideoPreviewConfig), config}});
        ASSERT_TRUE(services->Start());
        http = std::make_unique<Platform::HttpClient>(services->loop);
        loaders = std::make_unique<UI::ContentLoaderPool>(http.get(), cache.Path());
        scene = std::make_unique<Platform::Scene>(services->loop);
        server.Routes().Get(R"(/clips/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
            ++gets;
            if (request.matches[1].str() == "missing.mp4") {
                response.status = 404;
                return;
            }
            response.set_content("moving pictures", "video/mp4");
        });
        server.Start();
        focus = &scene->CreateNode("Focus").AddComponent<ApplicationFocusDispatcher>();
        controller = &scene->CreateNode("Controller").AddComponent<VideoPreviewController>();
        controller->Construct(*services->gameBalance, *loaders, players, focus);
        ASSERT_TRUE(services->loop.RunUntil([&] { return controller->IsInitialized(); }, Bound));
    }

    Platform::RawImage& Image(const char* name) { return scene->CreateNode(name).AddComponent<Platform::RawImage>(); }
    std::string Clip(const char* name) const { return server.Url(std::string("/clips/") + name); }
    // The player of the image's session once its download ended and it was asked to prepare.
    Platform::FakePreviewPlayer* PreparingPlayer(Platform::RawImage& image)
    {
        Platform::FakePreviewPlayer* player = nullptr;
        services->loop.RunUntil(
            [&] {
                const VideoPreviewSession* session = controller->SessionOf(&image);
                player = session ? static_cast<Platform::FakePreviewPlayer*>(session->videoPlayer.get()) : nullptr;
                return player && player->prepareCalls > 0;
            },
            Bound);
        return player && player->prepareCalls > 0 ? player : nullptr;
    }

    Platform::Testing::TempFolder cache;
    std::unique_ptr<Config::Testing::ConfigServices> services;
    std::unique_ptr<Platform::HttpClient> http;
    std::unique_ptr<UI::ContentLoaderPool> loaders;
    std::unique_ptr<Platform::Scene> scene;
    Platform::Testing::LoopbackServer server;
    std::atomic<int> gets{0};
    Platform::FakePreviewPlayerFactory players;
    ApplicationFocusDispatcher* focus = nullptr;
    VideoPreviewController* controller = nullptr;
};

TEST_F(VideoPreviewControllerTest, TwoCardsOfOneTitleDownloadOnceAndPlayWithTheirOwnPlayersAndTextures)
{
    Build();
    Platform::RawImage& first = Image("First");
    Platform::RawImage& second = Image("Second");
    int started = 0;
    controller->Play(21, Clip("clip.mp4"), &first, [&] { ++started; });
    controller->Play(21, Clip("clip.mp4"), &second, [&] { ++started; });
    Platform::FakePreviewPlayer* one = PreparingPlayer(first);
    Platform::FakePreviewPlayer* two = PreparingPlayer(second);
    ASSERT_TRUE(one && two);
    EXPECT_NE(one, two);
    EXPECT_EQ(gets.load(), 1);
    const std::string file =
        "file://" +
        (cache.Path() / ("21_" + std::to_string(std::hash<std::string>{}(Clip("clip.mp4"))) + ".mp4")).string();
    EXPECT_EQ(one->Url(), file);
    EXPECT_EQ(two->Url(), file);
    EXPECT_FALSE(one->PlayOnAwake());

    one->CompletePrepare(360, 640);
    two->CompletePrepare(360, 640);
    ASSERT_TRUE(one->TargetTexture() && two->TargetTexture());
    EXPECT_NE(one->TargetTexture(), two->TargetTexture());
    EXPECT_EQ(first.GetTexture(), one->TargetTexture());
    EXPECT_EQ(one->TargetTexture()->Width(), 360);
    EXPECT_EQ(started, 0) << "told a frame after the player plays";
    services->loop.RunFrames(3);
    EXPECT_EQ(started, 2);

    // The same address again only tells the caller; a stop hands the player back for reuse.
    controller->Play(21, Clip("clip.mp4"), &first, [&] { ++started; });
    EXPECT_EQ(started, 3);
    int stops = 0;
    Platform::Subscription stopped = controller->OnAnyVideoStopped().Subscribe([&] { ++stops; });
    controller->Stop(&first);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(controller->SessionOf(&first), nullptr);
    EXPECT_EQ(one->TargetTexture(), nullptr);
    controller->Play(21, Clip("clip.mp4"), &first, [] {});
    EXPECT_EQ(players.made.size(), 2u);
    EXPECT_EQ(gets.load(), 1);

    // Focus: every session's player pauses and plays again.
    focus->OnApplicationFocus(false);
    EXPECT_FALSE(two->IsPlaying());
    focus->OnApplicationFocus(true);
    EXPECT_TRUE(two->IsPlaying());

    // The clips were this run's: the controller takes them along when it goes.
    const std::filesystem::path path = file.substr(7);
    ASSERT_TRUE(std::filesystem::exists(path));
    controller->OnDestroy();
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(VideoPreviewControllerTest, FailuresAreLoggedAndTheNextPlayDownloadsAgain)
{
    Build();
    Orvane::Testing::ErrorLines errors;
    Platform::RawImage& image = Image("Image");
    controller->Play(5, Clip("missing.mp4"), &image, [] {});
    ASSERT_TRUE(services->loop.RunUntil([&] { return gets.load() == 1 && !errors.Lines().empty(); }, Bound));
    services->loop.RunFrames(2);
    EXPECT_FALSE(controller->CachedVideo(Clip("missing.mp4")));
    EXPECT_NE(controller->SessionOf(&image), nullptr) << "kept until the view stops it";
    EXPECT_EQ(errors.Lines().back(), "[VideoPreviewController] Unable to load video clip from url: " +
                                         Clip("missing.mp4") + "! Reason: Network Error 404:Not Found:(binary)");
    controller->Stop(&image);
    controller->Play(5, Clip("missing.mp4"), &image, [] {});
    ASSERT_TRUE(services->loop.RunUntil([&] { return gets.load() == 2; }, Bound));

    controller->Play(5, Clip("notavideo.mp4"), &image, [] {});
    Platform::FakePreviewPlayer* player = PreparingPlayer(image);
    ASSERT_NE(player, nullptr);
    player->FailPrepare("invalid data");
    EXPECT_EQ(errors.Lines().back(), "[VideoPreviewController] Unable to prepare video preview! Reason: invalid data");
    EXPECT_NE(controller->SessionOf(&image), nullptr);
}

TEST_F(VideoPreviewControllerTest, NothingPlaysWhenDisabledOrWithoutTitleOrAddress)
{
    Build(false);
    Platform::RawImage& image = Image("Image");
    controller->Play(21, Clip("clip.mp4"), &image, [] {});
    services->loop.RunFrames(3);
    EXPECT_EQ(controller->SessionOf(&image), nullptr);
    EXPECT_THAT(players.made, IsEmpty());
    EXPECT_EQ(gets.load(), 0);
}

TEST_F(VideoPreviewControllerTest, NoTitleOrABlankAddressPlaysNothing)
{
    Build();
    Platform::RawImage& image = Image("Image");
    controller->Play(-1, Clip("clip.mp4"), &image, [] {});
    controller->Play(21, "  ", &image, [] {});
    controller->Play(21, Clip("clip.mp4"), nullptr, [] {});
    EXPECT_EQ(controller->SessionOf(&image), nullptr);
    EXPECT_THAT(players.made, IsEmpty());
}

} // namespace
} // namespace Orvane
