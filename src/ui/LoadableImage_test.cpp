/*
 * Checks the picture view against real HTTP servers running beside the test, with the event loop
 * stepped by hand. A View wires a node, image, spinner and loadable together and records the
 * raised events as strings in order, so a test can compare the exact sequence. Waiting is done by
 * running frames until enough finish events were recorded. The reload tests add a server that
 * fails on demand and answer the connection pings themselves, so the offline and online states are
 * under their control.
 */
#include "src/ui/LoadableImage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "devserver/DevServer.h"
#include "platform/device/TempFolder_testsupport.h"
#include "platform/net/HttpResponseCache.h"
#include "platform/net/LoopbackServer_testsupport.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "src/core/time/InternetConnectionCheckManager.h"
#include "src/core/time/TimeDoubles_testsupport.h"
#include "src/ui/ContentLoaderPool.h"
#include "src/ui/LoadableSkeleton.h"
#include "src/ui/PictureFiles_testsupport.h"
#include "src/ui/widgets/LoadingAnimation.h"

namespace Orvane::UI {
namespace {

using ::testing::ElementsAre;

class LoadableImageTest : public ::testing::Test {
protected:
    LoadableImageTest()
    {
        backEnd.Start();
        view = MakeView("slice");
    }

    // Pointers into the scene, which owns the nodes and components; the struct itself owns only
    // its record and subscriptions.
    struct View {
        Platform::Node* node = nullptr;
        Platform::Image* image = nullptr;
        LoadableImage* loadable = nullptr;
        Platform::Node* spinner = nullptr;
        std::vector<std::string> events;
        std::vector<Platform::Subscription> subscriptions;
    };

    // Builds a view with its spinner as a child node. Events are recorded as "url" with the
    // address, "start", "sprite" with the size or "none", and "finish" with the outcome.
    std::unique_ptr<View> MakeView(const std::string& name)
    {
        auto v = std::make_unique<View>();
        v->node = &scene.CreateNode(name);
        v->spinner = &scene.CreateNode(name + "-spinner", v->node);
        auto& animation = v->spinner->AddComponent<LoadingAnimation>();
        animation.SetBlindImage(&v->spinner->AddComponent<Platform::Image>());
        animation.SetCanvasGroup(&v->spinner->AddComponent<Platform::CanvasGroup>());
        animation.SetSettings(&spinnerLook);
        v->image = &v->node->AddComponent<Platform::Image>();
        v->loadable = &v->node->AddComponent<LoadableImage>();
        v->loadable->Construct(pool, &connection);
        v->loadable->SetImage(v->image);
        v->loadable->SetLoadingAnimator(&animation);
        // The handlers keep a plain pointer to the View, which stays valid because the View lives
        // on the heap and returning the unique_ptr does not move it.
        View* raw = v.get();
        v->subscriptions.push_back(v->loadable->OnUrlChanged().Subscribe(
            [raw](const std::string& url) { raw->events.push_back("url " + url); }));
        v->subscriptions.push_back(v->loadable->OnLoadStart().Subscribe([raw] { raw->events.push_back("start"); }));
        v->subscriptions.push_back(v->loadable->OnLoadFinish().Subscribe(
            [raw](bool success) { raw->events.push_back(success ? "finish true" : "finish false"); }));
        v->subscriptions.push_back(
            v->loadable->OnSpriteChanged().Subscribe([raw](const std::shared_ptr<Platform::Sprite>& sprite) {
                raw->events.push_back(sprite ? "sprite " + std::to_string(static_cast<int>(sprite->GetRect().width)) +
                                                   "x" + std::to_string(static_cast<int>(sprite->GetRect().height))
                                             : "sprite none");
            }));
        return v;
    }

    std::string Picture(const std::string& name, int width, int height) const
    {
        // The size is part of the file name, as in slice_360_640.webp, and the tests expect the
        // server to answer with a picture of that size.
        return backEnd.BaseUrl() + "/content/images/" + name + "_" + std::to_string(width) + "_" +
               std::to_string(height) + ".webp";
    }

    // Runs frames until the view reported the end of a load.
    void WaitForFinish(View& v, std::size_t finishes = 1)
    {
        // Counts both outcomes by their common prefix, from the last time the test cleared the
        // events; a test that did not clear them asks for a higher number.
        auto count = [&] {
            std::size_t n = 0;
            for (const std::string& e : v.events)
                n += e.rfind("finish", 0) == 0;
            return n;
        };
        EXPECT_TRUE(loop.RunUntil([&] { return count() >= finishes; }, 20000));
    }

    Quillora::DevServer::DevServer backEnd{Quillora::DevServer::DevServerOptions{}};
    LoadingAnimationSettings spinnerLook{2.0f, 0.1f, Platform::Color::White(), Platform::Color::Black()};
    Platform::Loop loop;
    Platform::Scene scene{loop};
    Platform::HttpClient http{loop};
    ContentLoaderPool pool{&http};
    Orvane::Testing::TestDevice device;
    Orvane::Testing::ManualPingSender pings;
    InternetConnectionCheckManager connection{pings, device.info, loop};
    // Declared last and so destroyed first: its subscriptions end before the scene, with the
    // components that raise the events, is taken down.
    std::unique_ptr<View> view;
};

TEST_F(LoadableImageTest, ShowsTheDownloadedPictureAtItsSizeAndHidesTheSpinner)
{
    const std::string url = Picture("slice", 360, 640);
    view->loadable->SetupIcon(url);
    EXPECT_TRUE(view->spinner->ActiveSelf());
    WaitForFinish(*view);
    EXPECT_THAT(view->events, ElementsAre("url " + url, "start", "sprite 360x640", "finish true"));
    EXPECT_TRUE(view->loadable->IsLoaded());
    EXPECT_EQ(view->loadable->Url(), url);
    loop.Advance(200); // the spinner fades out
    EXPECT_FALSE(view->spinner->ActiveSelf());
    ASSERT_TRUE(view->loadable->Sprite());
    EXPECT_EQ(view->loadable->Sprite()->Pivot(), Platform::Vector2(0.5f, 0.5f));
    // Native size is on by default, so the node takes the size of the picture.
    EXPECT_EQ(view->node->Transform().SizeDelta(), Platform::Vector2(360, 640));

    view->events.clear();
    view->loadable->SetupIcon(url);
    EXPECT_THAT(view->events, ElementsAre("finish true"));
}

// The list sizes a cell after binding it, and a picture in the response cache may arrive at once:
// the picture takes the size the view has when it is drawn, not the one it had when asked.
TEST_F(LoadableImageTest, APictureForItsDisplaySizeTakesTheViewsSizeOnceLaidOut)
{
    // Otherwise the loaded picture would resize the node and overwrite the size under test.
    view->loadable->SetIsSetNativeSize(false);
    view->loadable->SetScaleToDisplaySize(true);
    struct Case {
        Platform::Vector2 size;
        int width, height;
    };
    const std::string url = Picture("slice", 360, 640);
    // Shrunk to half, enlarged with 960.2 rounded to 960, and left at its own size.
    for (const Case c : {Case{{180, 320}, 180, 320}, Case{{540, 960.2f}, 540, 960}, Case{{360, 640}, 360, 640}}) {
        SCOPED_TRACE(c.width);
        // Drops the previous picture and changes the address, so the next SetupIcon loads anew
        // instead of returning early.
        view->loadable->SetupIcon(std::string());
        view->node->Transform().SetSizeDelta({100, 100});
        view->events.clear();
        view->loadable->SetupIcon(url);
        // Set after the request, so a size measured too early would show up as a 100-pixel
        // picture.
        view->node->Transform().SetSizeDelta(c.size);
        WaitForFinish(*view);
        ASSERT_TRUE(view->loadable->Sprite());
        EXPECT_EQ(view->loadable->Sprite()->GetTexture()->Width(), c.width);
        EXPECT_EQ(view->loadable->Sprite()->GetTexture()->Height(), c.height);
    }
}

// From the response cache the picture arrives within SetupIcon itself, before the list has sized
// the cell it just bound.
TEST_F(LoadableImageTest, APictureFromTheResponseCacheTakesTheSizeTheViewGetsAfterBinding)
{
    Platform::Testing::TempFolder folder;
    Platform::HttpResponseCache cache(folder / "http");
    Platform::HttpClient cachingHttp(loop, &cache);
    // This pool is gone before the view in the fixture's scene; the view's copy of the pool's
    // lifetime token keeps it from reaching for the pool afterwards.
    ContentLoaderPool cachingPool(&cachingHttp);
    Platform::Node& node = scene.CreateNode("cached");
    auto& image = node.AddComponent<Platform::Image>();
    auto& loadable = node.AddComponent<LoadableImage>();
    loadable.Construct(cachingPool, &connection);
    loadable.SetImage(&image);
    loadable.SetIsSetNativeSize(false);
    loadable.SetScaleToDisplaySize(true);
    const std::string url = Picture("cached", 360, 640);
    // The folder starts empty, so the first round has to download; the second asks for the same
    // address at half the size and can be answered from the cache.
    for (const Platform::Vector2 size : {Platform::Vector2{360, 640}, Platform::Vector2{180, 320}}) {
        loadable.SetupIcon(std::string());
        node.Transform().SetSizeDelta({100, 100});
        loadable.SetupIcon(url);
        node.Transform().SetSizeDelta(size);
        // Load clears IsLoaded before it asks for the picture, so the second round waits for its
        // own result and not the first one's.
        ASSERT_TRUE(loop.RunUntil([&] { return loadable.IsLoaded(); }, 20000));
        EXPECT_EQ(loadable.Sprite()->GetTexture()->Width(), static_cast<int>(size.x));
        EXPECT_EQ(loadable.Sprite()->GetTexture()->Height(), static_cast<int>(size.y));
    }
}

TEST_F(LoadableImageTest, AnEmptyAddressDropsThePictureAndShowsTheSkeletonWithoutLoadEvents)
{
    Platform::Node& placeholders = scene.CreateNode("placeholders", view->node);
    placeholders.SetActive(false);
    LoadableSkeleton& skeleton = view->node->AddComponent<LoadableSkeleton>();
    int skeletonChanges = 0;
    Platform::Subscription changed = skeleton.OnActiveChanged().Subscribe([&] { ++skeletonChanges; });
    skeleton.Setup(*view->loadable, placeholders);
    EXPECT_TRUE(skeleton.IsActive()) << "no address yet";
    EXPECT_EQ(skeletonChanges, 1);

    view->loadable->SetupIcon(Picture("cover", 200, 300));
    EXPECT_FALSE(skeleton.IsActive()) << "a download shows the spinner, not the skeleton";
    WaitForFinish(*view);
    // Keeps the texture object alive past the view's own reference, so its destroyed state can
    // still be read.
    const std::shared_ptr<Platform::Texture2D> shown = view->loadable->Sprite()->GetTexture();

    view->events.clear();
    view->loadable->SetupIcon("");
    // The picture is released before the new address is announced, and an empty address returns
    // before a load could start.
    EXPECT_THAT(view->events, ElementsAre("sprite none", "url "));
    EXPECT_TRUE(shown->IsDestroyed());
    EXPECT_TRUE(view->spinner->ActiveSelf());
    EXPECT_TRUE(skeleton.IsActive());
    // On at Setup, off for the cover's address, on again for the empty one.
    EXPECT_EQ(skeletonChanges, 3);
}

TEST_F(LoadableImageTest, OfTwoQuickAddressesOnlyTheSecondIsShown)
{
    const std::string first = Picture("first", 100, 100);
    const std::string second = Picture("second", 120, 80);
    view->loadable->SetupIcon(first);
    // Cancels the first load, which has already raised its start but will report neither sprite
    // nor finish.
    view->loadable->SetupIcon(second);
    WaitForFinish(*view);
    // Let anything the first load still had in flight arrive.
    loop.RunFrames(5);
    EXPECT_THAT(view->events,
                ElementsAre("url " + first, "start", "url " + second, "start", "sprite 120x80", "finish true"));
    // 38400 bytes, four per pixel: the second picture alone is counted.
    EXPECT_EQ(pool.Budget().UsedBytes(), 120u * 80u * 4u);
}

TEST_F(LoadableImageTest, WithdrawnPicturesSurviveTheViewAndCanBeHandedBack)
{
    const std::string url = Picture("slice", 64, 64);
    view->loadable->SetupIcon(url);
    WaitForFinish(*view);
    auto [texture, sprite] = view->loadable->WithdrawTextures();
    ASSERT_TRUE(texture);
    EXPECT_EQ(view->loadable->Sprite(), nullptr);
    EXPECT_TRUE(view->loadable->IsLoaded());

    std::unique_ptr<View> other = MakeView("other");
    other->loadable->SetTextures(url, texture, sprite);
    EXPECT_EQ(other->loadable->Url(), url);
    // SetTextures stores the address silently, so the sprite is the one event.
    EXPECT_THAT(other->events, ElementsAre("sprite 64x64"));

    view->node->Destroy();
    loop.RunFrames(1);
    // The first view no longer holds the pair, so its destruction leaves both alone; below, the
    // second view, their new owner, takes the texture with it.
    EXPECT_FALSE(texture->IsDestroyed());
    EXPECT_FALSE(sprite->IsDestroyed());
    other->node->Destroy();
    loop.RunFrames(1);
    EXPECT_TRUE(texture->IsDestroyed());
}

TEST_F(LoadableImageTest, HandedOverPicturesEndTheLoadInFlight)
{
    const std::string url = Picture("slice", 64, 64);
    view->loadable->SetupIcon(url);
    WaitForFinish(*view);
    auto [texture, sprite] = view->loadable->WithdrawTextures();

    // The other view is still downloading another picture, which must not replace the handed one.
    std::unique_ptr<View> other = MakeView("other");
    other->loadable->SetupIcon(Picture("late", 32, 32));
    // Read while the second view's loader is out, so its return shows as one more.
    const std::size_t idle = pool.PooledCount();
    other->loadable->SetTextures(url, texture, sprite);
    EXPECT_EQ(pool.PooledCount(), idle + 1) << "the loader went back to the pool";
    EXPECT_EQ(other->loadable->Sprite(), sprite);
    EXPECT_FALSE(other->loadable->IsTryingToReload());
}

TEST_F(LoadableImageTest, HiddenPicturesGiveWayToTheBudgetAndLoadAgainWhenShown)
{
    // Room for two 100 × 100 pictures.
    pool.Budget().SetBudgetBytes(std::uint64_t{2} * 100 * 100 * 4);
    std::unique_ptr<View> a = MakeView("a");
    std::unique_ptr<View> b = MakeView("b");
    a->loadable->SetupIcon(Picture("a", 100, 100));
    b->loadable->SetupIcon(Picture("b", 100, 100));
    WaitForFinish(*a);
    WaitForFinish(*b);
    b->node->SetActive(false);
    a->node->SetActive(false);

    // Three pictures would need 120000 bytes where the budget allows 80000, so a hidden one has to
    // go.
    view->loadable->SetupIcon(Picture("c", 100, 100));
    WaitForFinish(*view);
    // b was hidden first, so it gave its picture up; a keeps its own.
    EXPECT_FALSE(b->loadable->IsLoaded());
    EXPECT_EQ(b->loadable->Sprite(), nullptr);
    EXPECT_TRUE(a->loadable->IsLoaded());
    EXPECT_EQ(pool.Budget().UsedBytes(), 2u * 100 * 100 * 4);

    b->events.clear();
    b->node->SetActive(true);
    WaitForFinish(*b);
    // The address did not change and the sprite was dropped at eviction, so neither a url nor an
    // empty sprite event appears.
    EXPECT_THAT(b->events, ElementsAre("start", "sprite 100x100", "finish true"));
    EXPECT_FALSE(a->loadable->IsLoaded()) << "a was the hidden one left to make room";
    // The peak may go one picture over the budget, to 120000 bytes, while old and new overlap.
    EXPECT_LE(pool.Budget().PeakBytes(), 3u * 100 * 100 * 4);
}

// Answers 503 until told to serve the picture.
class LoadableImageReloadTest : public LoadableImageTest {
protected:
    LoadableImageReloadTest()
    {
        const std::vector<std::uint8_t> pixels = Testing::Gradient(8, 8);
        picture = Testing::AsString(Testing::EncodeWebpLossless(8, 8, pixels));
        flaky.Routes().Get("/flaky.webp", [this](const httplib::Request&, httplib::Response& response) {
            ++requests;
            if (!serving) {
                response.status = 503;
                return;
            }
            response.set_content(picture, "image/webp");
        });
        flaky.Start();
        connection.Initialize();
    }

    // Answers the latest ping, so one has to be outstanding: hence Initialize in the constructor,
    // and in the reload test a full ping interval before the second answer.
    void SetConnection(bool up)
    {
        if (up)
            pings.Last().answer.TrySetResult(1700000000);
        else
            pings.Last().answer.TrySetException(std::make_exception_ptr(std::runtime_error("offline")));
        loop.RunFrames(1);
    }

    Platform::Testing::LoopbackServer flaky;
    std::string picture;
    // Atomic because the server's handler uses them while the test runs on its own thread.
    std::atomic<bool> serving{false};
    std::atomic<int> requests{0};
};

TEST_F(LoadableImageReloadTest, AFailureWhileOfflineLoadsAgainOnceTheConnectionIsBack)
{
    // The state has to be inactive before the load fails, as it is looked at when the error
    // arrives.
    SetConnection(false);
    ASSERT_EQ(connection.ConnectionState(), InternetConnectionState::Inactive);
    view->loadable->SetupIcon(flaky.Url("/flaky.webp"));
    WaitForFinish(*view);
    EXPECT_TRUE(view->loadable->IsTryingToReload());
    EXPECT_TRUE(view->spinner->ActiveSelf());

    serving = true;
    loop.Advance(InternetConnectionCheckManager::PingRequestsIntervalMs);
    SetConnection(true);
    // Two, because the events still hold the failed first load.
    WaitForFinish(*view, 2);
    EXPECT_TRUE(view->loadable->IsLoaded());
    EXPECT_FALSE(view->loadable->IsTryingToReload());
    EXPECT_EQ(requests.load(), 2);
}

TEST_F(LoadableImageReloadTest, AFailureWhileOnlineIsNotRetried)
{
    SetConnection(true);
    view->loadable->SetupIcon(flaky.Url("/flaky.webp"));
    WaitForFinish(*view);
    // With an active connection the error branch stops before it subscribes, so nothing is left
    // waiting for a change.
    EXPECT_FALSE(view->loadable->IsTryingToReload());
    EXPECT_THAT(view->events.back(), "finish false");
}

} // namespace
} // namespace Orvane::UI
