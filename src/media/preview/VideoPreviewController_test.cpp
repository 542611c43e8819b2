/*
 * Drives the preview controller and its view over fake players, a local clip server and a single
 * scene loop. Build wires the services, starts the server and waits until the controller is
 * initialised. The tests then call Play, Stop or a touch, run the loop, and report each player's
 * prepare result by hand, so the moment of every step is theirs. The request counter, the players
 * made and the session looked up by image show what was shared, reused or refused. The view tests
 * add cards under a common scroll view and check which card gives way.
 */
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
#include "platform/input/PointerEventData.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Screen.h"
#include "platform/ui/ScrollRect.h"
#include "src/backend/records/ToonResource.h"
#include "src/core/json/JsonMapper.h"
#include "src/media/preview/VideoPreviewController.h"
#include "src/media/preview/VideoPreviewView.h"
#include "src/ui/ContentLoaderPool.h"

namespace Orvane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The controller over fake players and a small clip server; waits are on explicit states.
class VideoPreviewControllerTest : public ::testing::Test {
protected:
    // Limit for every RunUntil here, so a state that never comes ends the wait instead of hanging
    // the run.
    static constexpr double Bound = 20000;

    // Called by the tests rather than from SetUp, because the enabled flag must be in the config
    // before the controller reads it.
    void Build(bool enabled = true)
    {
        auto config = std::make_shared<VideoPreviewConfig>();
        config->isEnabled = enabled;
        // Two, because the first test holds two sessions with a player each at the same time.
        config->videoPlayersLimit = 2;
        services = std::make_unique<Config::Testing::ConfigServices>(
            Config::ConfigMap{{std::string(FirebaseNames::VideoPreviewConfig), config}});
        ASSERT_TRUE(services->Start());
        http = std::make_unique<Platform::HttpClient>(services->loop);
        loaders = std::make_unique<UI::ContentLoaderPool>(http.get(), cache.Path());
        scene = std::make_unique<Platform::Scene>(services->loop);
        // The group catches the name after /clips/, so /clips/missing.mp4 gives "missing.mp4" and
        // a 404, while other names succeed. The count goes up before that choice, so failed
        // requests are counted too. The handler runs on the server's thread, which is why the
        // counter is atomic.
        server.Routes().Get(R"(/clips/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
            ++gets;
            if (request.matches[1].str() == "missing.mp4") {
                response.status = 404;
                return;
            }
            // These bytes are no real video. The tests decide by hand whether the player's prepare
            // succeeds.
            response.set_content("moving pictures", "video/mp4");
        });
        // The route is in place before the server starts, so no request can find it missing.
        server.Start();
        focus = &scene->CreateNode("Focus").AddComponent<ApplicationFocusDispatcher>();
        controller = &scene->CreateNode("Controller").AddComponent<VideoPreviewController>();
        controller->Construct(*services->gameBalance, *loaders, players, focus);
        // Waits for IsInitialized, not IsReady: with enabled set to false IsReady stays false and
        // the wait would run to its limit.
        ASSERT_TRUE(services->loop.RunUntil([&] { return controller->IsInitialized(); }, Bound));
    }

    // Sessions are keyed by the image's address, so each call here gives a key of its own.
    Platform::RawImage& Image(const char* name) { return scene->CreateNode(name).AddComponent<Platform::RawImage>(); }
    std::string Clip(const char* name) const { return server.Url(std::string("/clips/") + name); }
    // The player of the image's session once its download ended and it was asked to prepare.
    Platform::FakePreviewPlayer* PreparingPlayer(Platform::RawImage& image)
    {
        Platform::FakePreviewPlayer* player = nullptr;
        // The session is looked up anew on each pass, since it may be absent at first or have no
        // player yet. The cast relies on the factory making only fakes.
        services->loop.RunUntil(
            [&] {
                const VideoPreviewSession* session = controller->SessionOf(&image);
                player = session ? static_cast<Platform::FakePreviewPlayer*>(session->videoPlayer.get()) : nullptr;
                return player && player->prepareCalls > 0;
            },
            Bound);
        // Tested again because the result of RunUntil is dropped: after a timeout the pointer may
        // name a player that was never asked to prepare, and the caller must get null.
        return player && player->prepareCalls > 0 ? player : nullptr;
    }

    // Before the server: its thread may still serve a request in flight while the fixture goes.
    std::atomic<int> gets{0};
    // Members go in reverse order: the scene with its controller first, then the loaders, then the
    // client they use, then the services with the loop, and the folder after them.
    Platform::Testing::TempFolder cache;
    std::unique_ptr<Config::Testing::ConfigServices> services;
    std::unique_ptr<Platform::HttpClient> http;
    std::unique_ptr<UI::ContentLoaderPool> loaders;
    std::unique_ptr<Platform::Scene> scene;
    Platform::Testing::LoopbackServer server;
    Platform::FakePreviewPlayerFactory players;
    // Both belong to nodes of the scene and are null until Build has made them.
    ApplicationFocusDispatcher* focus = nullptr;
    VideoPreviewController* controller = nullptr;
};

TEST_F(VideoPreviewControllerTest, TwoCardsOfOneTitleDownloadOnceAndPlayWithTheirOwnPlayersAndTextures)
{
    Build();
    Platform::RawImage& first = Image("First");
    Platform::RawImage& second = Image("Second");
    int started = 0;
    // The loop does not run between the two calls, so the second meets a clip that is not cached
    // yet. One request for two sessions shows that they share the download.
    controller->Play(21, Clip("clip.mp4"), &first, [&] { ++started; });
    controller->Play(21, Clip("clip.mp4"), &second, [&] { ++started; });
    Platform::FakePreviewPlayer* one = PreparingPlayer(first);
    Platform::FakePreviewPlayer* two = PreparingPlayer(second);
    ASSERT_TRUE(one && two);
    EXPECT_NE(one, two);
    EXPECT_EQ(gets.load(), 1);
    // The name is the title id, an underscore, the hash of the full address and the extension. The
    // hash is computed here because std::hash promises no fixed value across libraries.
    const std::string file =
        "file://" +
        (cache.Path() / ("21_" + std::to_string(std::hash<std::string>{}(Clip("clip.mp4"))) + ".mp4")).string();
    EXPECT_EQ(one->Url(), file);
    EXPECT_EQ(two->Url(), file);
    EXPECT_FALSE(one->PlayOnAwake());

    // Both report 360 by 640, so equal sizes must still give each session its own texture.
    one->CompletePrepare(360, 640);
    two->CompletePrepare(360, 640);
    ASSERT_TRUE(one->TargetTexture() && two->TargetTexture());
    EXPECT_NE(one->TargetTexture(), two->TargetTexture());
    EXPECT_EQ(first.GetTexture(), one->TargetTexture());
    EXPECT_EQ(one->TargetTexture()->Width(), 360);
    EXPECT_EQ(started, 0) << "told a frame after the player plays";
    // Three frames leave room for the notification, which comes after the call that started the
    // player.
    services->loop.RunFrames(3);
    EXPECT_EQ(started, 2);

    // The same address again only tells the caller; a stop hands the player back for reuse.
    controller->Play(21, Clip("clip.mp4"), &first, [&] { ++started; });
    // Goes from 2 to 3 with no frame run, so for a clip already playing the callback comes inside
    // Play itself.
    EXPECT_EQ(started, 3);
    int stops = 0;
    Platform::Subscription stopped = controller->OnAnyVideoStopped().Subscribe([&] { ++stops; });
    controller->Stop(&first);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(controller->SessionOf(&first), nullptr);
    EXPECT_EQ(one->TargetTexture(), nullptr);
    controller->Play(21, Clip("clip.mp4"), &first, [] {});
    // Still two players and one request: the third session took the returned player and the cached
    // file.
    EXPECT_EQ(players.made.size(), 2u);
    EXPECT_EQ(gets.load(), 1);

    // Focus: every session's player pauses and plays again.
    focus->OnApplicationFocus(false);
    // Only the second player is checked, since the first image's new session has not been told
    // that its prepare ended.
    EXPECT_FALSE(two->IsPlaying());
    focus->OnApplicationFocus(true);
    EXPECT_TRUE(two->IsPlaying());

    // The clips were this run's: the controller takes them along when it goes.
    const std::filesystem::path path = file.substr(7);
    ASSERT_TRUE(std::filesystem::exists(path));
    // Called by hand while the temporary folder still stands, so the file's absence is the
    // controller's work and not the fixture's cleanup.
    controller->OnDestroy();
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(VideoPreviewControllerTest, FailuresAreLoggedAndTheNextPlayDownloadsAgain)
{
    Build();
    Orvane::Testing::ErrorLines errors;
    Platform::RawImage& image = Image("Image");
    controller->Play(5, Clip("missing.mp4"), &image, [] {});
    // The server counts a request before its answer reaches the loop, so the count alone would end
    // the wait too early. The error line marks the end of the failed download.
    ASSERT_TRUE(services->loop.RunUntil([&] { return gets.load() == 1 && !errors.Lines().empty(); }, Bound));
    services->loop.RunFrames(2);
    EXPECT_FALSE(controller->CachedVideo(Clip("missing.mp4")));
    EXPECT_NE(controller->SessionOf(&image), nullptr) << "kept until the view stops it";
    EXPECT_EQ(errors.Lines().back(), "[VideoPreviewController] Unable to load video clip from url: " +
                                         Clip("missing.mp4") + "! Reason: Network Error 404:Not Found:(binary)");
    // The failed session still holds this address, so it is ended first and the next Play opens a
    // new one.
    controller->Stop(&image);
    controller->Play(5, Clip("missing.mp4"), &image, [] {});
    // A second request shows that the failure was not kept as a result for the address.
    ASSERT_TRUE(services->loop.RunUntil([&] { return gets.load() == 2; }, Bound));

    // The server answers this name normally, so the download succeeds and only the prepare below
    // fails. The image goes to a new address without a Stop in between.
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
    // Gives a delayed start time to show itself before the checks that nothing happened.
    services->loop.RunFrames(3);
    EXPECT_EQ(controller->SessionOf(&image), nullptr);
    EXPECT_THAT(players.made, IsEmpty());
    EXPECT_EQ(gets.load(), 0);
}

TEST_F(VideoPreviewControllerTest, NoTitleOrABlankAddressPlaysNothing)
{
    Build();
    Platform::RawImage& image = Image("Image");
    // Each call spoils one argument and keeps the others usable: the id, then the address, then
    // the image.
    controller->Play(-1, Clip("clip.mp4"), &image, [] {});
    controller->Play(21, "  ", &image, [] {});
    controller->Play(21, Clip("clip.mp4"), nullptr, [] {});
    EXPECT_EQ(controller->SessionOf(&image), nullptr);
    EXPECT_THAT(players.made, IsEmpty());
}

// Views over the fake players, in one scroll view on a 1080 × 1920 screen.
class VideoPreviewViewTest : public VideoPreviewControllerTest {
protected:
    // The screen size is shared by the whole process, so the destructor puts it back for later
    // tests.
    VideoPreviewViewTest() { Platform::Screen::SetSize(1080, 1920); }
    ~VideoPreviewViewTest() override { Platform::Screen::Reset(); }

    void SetUp() override
    {
        Build();
        list = &scene->CreateNode("List");
        // Cards find this scroll view by walking up their parents, which makes them one group for
        // touches.
        list->AddComponent<Platform::ScrollRect>();
    }

    VideoPreviewView& View(const char* name, float y)
    {
        Platform::Node& node = list->CreateChild(name);
        // Inactive until the image and the controller are set, so the view is not enabled half
        // built.
        node.SetActive(false);
        node.Transform().SetSizeDelta({300, 400});
        node.Transform().SetAnchoredPosition({500, y});
        Platform::Node& video = node.CreateChild("Video");
        video.Transform().FillParent();
        auto& view = node.AddComponent<VideoPreviewView>();
        view.SetParts(&video.AddComponent<Platform::RawImage>(), nullptr);
        // Inject is not called here, so no placement settings apply and the default play mode
        // stays. The touch test needs that to be LastInteractedInContainer.
        view.Construct(controller);
        node.SetActive(true);
        return view;
    }
    std::shared_ptr<Protocol::ToonResource> Toon(int id, bool withClip) const
    {
        // With a clip, id 21 gives
        // {"id":21,"media":[{"collection":"cover_video","urls":{"452w":"..."}}]}; without one,
        // media is an empty array.
        const std::string media =
            withClip ? R"([{"collection":"cover_video","urls":{"452w":")" + Clip("clip.mp4") + R"("}}])" : "[]";
        return std::make_shared<Protocol::ToonResource>(Json::JsonMapper::FromJson<Protocol::ToonResource>(
            R"({"id":)" + std::to_string(id) + R"(,"media":)" + media + "}"));
    }
    // Plays the view's clip to the visible state.
    void ShowClip(VideoPreviewView& view)
    {
        // The view must have been asked to play before, otherwise no session appears and the wait
        // ends with null.
        Platform::FakePreviewPlayer* player = PreparingPlayer(*view.RawImage());
        ASSERT_NE(player, nullptr);
        player->CompletePrepare(360, 640);
        services->loop.RunFrames(3);
        ASSERT_TRUE(view.RawImage()->GetNode().ActiveSelf());
    }

    Platform::Node* list = nullptr;
};

TEST_F(VideoPreviewViewTest, ATouchFadesTheOtherPreviewOfTheListOutAndOffScreenStopsAtOnce)
{
    VideoPreviewView& first = View("First", 0);
    VideoPreviewView& second = View("Second", 500);
    std::vector<bool> firstStates;
    Platform::Subscription states =
        first.VideoStateChanged().Subscribe([&](bool shown) { firstStates.push_back(shown); });
    first.Setup(Toon(21, true).get());
    second.Setup(Toon(21, true).get());
    Platform::PointerEventData touch;
    first.OnPointerDown(touch);
    ShowClip(first);
    EXPECT_EQ(first.RawImage()->GetColor().a, 1.0f);
    EXPECT_EQ(firstStates, (std::vector<bool>{true}));

    // A touch on the second: the first says it stops at once and fades out over 0.1 s.
    second.OnPointerDown(touch);
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_EQ(firstStates, (std::vector<bool>{true, false}));
    EXPECT_NE(controller->SessionOf(first.RawImage()), nullptr);
    // Half of the 100 ms fade, so the alpha must lie strictly between its ends while the session
    // is still held.
    services->loop.Advance(50);
    EXPECT_GT(first.RawImage()->GetColor().a, 0.0f);
    EXPECT_LT(first.RawImage()->GetColor().a, 1.0f);
    // 50 + 60 = 110 ms is past the end of the fade; the extra frame lets the stop finish.
    services->loop.Advance(60);
    services->loop.RunFrames(1);
    EXPECT_EQ(controller->SessionOf(first.RawImage()), nullptr);
    EXPECT_FALSE(first.RawImage()->GetNode().ActiveSelf());

    // Scrolled wholly off the screen: stopped in the next frame, no fade.
    ShowClip(second);
    // At y 5000 the whole card lies beyond the 1920 high screen, so the next Update stops it
    // without a fade.
    second.GetNode().Transform().SetAnchoredPosition({500, 5000});
    services->loop.RunFrames(1);
    EXPECT_FALSE(second.IsPlaying());
    EXPECT_EQ(controller->SessionOf(second.RawImage()), nullptr);
    EXPECT_FALSE(second.RawImage()->GetNode().ActiveSelf());
}

TEST_F(VideoPreviewViewTest, ATitleWithoutAClipNeverPlays)
{
    VideoPreviewView& view = View("View", 0);
    // Empty media leaves the view with no address, and PlayVideo turns a blank address away.
    view.Setup(Toon(22, false).get());
    Platform::PointerEventData touch;
    view.OnPointerDown(touch);
    EXPECT_FALSE(view.IsPlaying());
    // No title at all must end the same way, even when PlayVideo is called directly.
    view.Setup(nullptr);
    view.PlayVideo(true);
    EXPECT_FALSE(view.IsPlaying());
    EXPECT_THAT(players.made, IsEmpty());
}

} // namespace
} // namespace Orvane
