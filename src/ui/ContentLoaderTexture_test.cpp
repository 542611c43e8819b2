/*
 * Runs texture and video loads against an HTTP server on the loopback address and checks results,
 * states, log lines and leftovers such as budget bytes or cached files. A test puts an answer
 * under a name with Serve, starts a load and then drives the loop until the task completes. The
 * server answers on its own thread, so the mutex guards what both sides touch. The last test needs
 * no server: it steps the loop frame by frame to check how the pool spreads uploads.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/device/TempFolder_testsupport.h"
#include "platform/net/LoopbackServer_testsupport.h"
#include "platform/runtime/Loop.h"
#include "src/core/logging/ErrorLines_testsupport.h"
#include "src/ui/ContentLoader.h"
#include "src/ui/ContentLoaderPool.h"
#include "src/ui/PictureFiles_testsupport.h"

namespace Orvane::UI {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace Files = Orvane::UI::Testing;

// Serves /files/<name> with the body, content type and status given per name, and remembers
// the headers of the last request.
class ContentLoaderTextureTest : public ::testing::Test {
protected:
    // What the server sends for one name. A name without an entry gets status 404 and no body.
    struct Answer {
        std::string body;
        std::string contentType;
        int status = 200;
    };

    ContentLoaderTextureTest()
    {
        // The same 4 by 3 picture in three formats. The WebP one is lossless, which lets a test
        // compare decoded pixels exactly.
        const std::vector<std::uint8_t> pixels = Files::Gradient(4, 3);
        webp = Files::AsString(Files::EncodeWebpLossless(4, 3, pixels));
        png = Files::AsString(Files::EncodePng(4, 3, pixels));
        jpeg = Files::AsString(Files::EncodeJpeg(4, 3, pixels));
        // Runs on a server thread, hence the lock around the headers and the answers.
        server.Routes().Get(R"(/files/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            lastHeaders = request.headers;
            const auto found = answers.find(request.matches[1].str());
            if (found == answers.end()) {
                response.status = 404;
                return;
            }
            response.status = found->second.status;
            // A 304 response has no body by the HTTP standard, so none is set.
            if (found->second.status != 304)
                response.set_content(found->second.body, found->second.contentType);
        });
        server.Start();
    }

    void Serve(const std::string& name, Answer answer)
    {
        std::lock_guard lock(mutex);
        answers[name] = std::move(answer);
    }

    // Drives the loop until the load completes. The limit turns a load that hangs into a test
    // failure, and the token may be left out for a load that nobody cancels.
    ContentLoader::TextureResult LoadTexture(ContentLoader& loader, const std::string& name,
                                             Platform::CancellationToken token = {})
    {
        Platform::Task<ContentLoader::TextureResult> loading =
            loader.LoadTexture2dFromUrl(server.Url("/files/" + name), token);
        EXPECT_TRUE(loop.RunUntil([&] { return loading.IsCompleted(); }, 20000));
        return loading.GetResult();
    }

    std::vector<LoadingState> StatesOf(ContentLoader& loader, const std::string& name, bool& success)
    {
        std::vector<LoadingState> states;
        // Subscribed before the load starts, so that the first change to Loading is recorded too.
        Platform::Subscription subscription =
            loader.OnStateChanged().Subscribe([&](LoadingState state) { states.push_back(state); });
        success = LoadTexture(loader, name).first;
        return states;
    }

    // First, so they outlive the server thread that reads them: a request still in flight
    // when a test ends is served while the fixture goes away.
    std::mutex mutex;
    std::map<std::string, Answer> answers;
    httplib::Headers lastHeaders;
    // The order matters from here on: the client uses the loop, and the pool uses the client and
    // the folder. Members are destroyed in reverse, so the pool cancels its loads while the client
    // and the loop still exist.
    Platform::Loop loop;
    Platform::HttpClient http{loop};
    Platform::Testing::LoopbackServer server;
    Platform::Testing::TempFolder cache;
    ContentLoaderPool pool{&http, cache.Path()};
    std::string webp, png, jpeg;
};

TEST_F(ContentLoaderTextureTest, SendsOnlyTheRefererOfItsOwn)
{
    Serve("a.webp", {webp, "image/webp"});
    pool.SetRefererHeaderValue("https://site.example/");
    ContentLoader* loader = pool.GetFromPool();
    ASSERT_TRUE(LoadTexture(*loader, "a.webp").first);
    // Taken only after the load has finished. Held during the load, it would block the handler
    // that has to answer the request.
    std::lock_guard lock(mutex);
    EXPECT_EQ(lastHeaders.count("Referer"), 1u);
    EXPECT_EQ(lastHeaders.find("Referer")->second, "https://site.example/");
    for (const auto& [name, value] : lastHeaders)
        EXPECT_THAT(name, ::testing::Not(::testing::StartsWith("X-")));
    loader->Release();
}

// A known extension decides even when the content type is generic or plain wrong, as with
// photo.jpeg sent as text/plain. The type is used when the extension says nothing, as for
// by-type.bin. Extensions match in lower case only: upper.WEBP loads thanks to its type, and the
// same name with a generic type fails.
TEST_F(ContentLoaderTextureTest, ChoosesTheDecoderByExtensionThenContentType)
{
    struct Case {
        std::string name;
        std::string body;
        std::string contentType;
        bool loads;
        // An unsupported format such as the GIF fails without a log line, while a supported format
        // with a broken body logs one.
        bool logged;
    };
    const std::vector<Case> cases = {
        {"by-extension.webp", webp, "application/octet-stream", true, false},
        {"by-type.bin", webp, "image/webp", true, false},
        {"upper.WEBP", webp, "image/webp", true, false},
        {"upper-untyped.WEBP", webp, "application/octet-stream", false, false},
        {"slice.png", png, "application/octet-stream", true, false},
        {"photo.jpg", jpeg, "application/octet-stream", true, false},
        {"photo.jpeg", jpeg, "text/plain", true, false},
        {"png-typed", png, "image/png", true, false},
        {"jpeg-typed", jpeg, "image/jpeg", true, false},
        {"anim.gif", "GIF89a", "image/gif", false, false},
        {"broken.png", "not a picture", "image/png", false, true},
        {"broken.webp", "RIFF....WEBP", "image/webp", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Serve(c.name, {c.body, c.contentType});
        // Made anew for each case, so lines of an earlier case are not counted again.
        Orvane::Testing::ErrorLines errors;
        ContentLoader* loader = pool.GetFromPool();
        bool success = false;
        const std::vector<LoadingState> states = StatesOf(*loader, c.name, success);
        EXPECT_EQ(success, c.loads);
        // Each case passes through Loading first, even one whose format is then refused.
        EXPECT_THAT(states, ElementsAre(LoadingState::Loading, c.loads ? LoadingState::Ready : LoadingState::Error));
        EXPECT_EQ(errors.Lines().size(), c.logged ? 1u : 0u);
        loader->Release();
    }
}

TEST_F(ContentLoaderTextureTest, DecodesUprightWithTheCallerOwningTheTexture)
{
    const std::vector<std::uint8_t> pixels = Files::Gradient(4, 3);
    Serve("a.webp", {webp, "image/webp"});
    ContentLoader* loader = pool.GetFromPool();
    const auto [success, texture] = LoadTexture(*loader, "a.webp");
    // Released before the texture is looked at: the picture must stay valid without its loader.
    loader->Release();
    ASSERT_TRUE(success);
    ASSERT_EQ(texture->Width(), 4);
    ASSERT_EQ(texture->Height(), 3);
    // The file's top row is the texture's highest row.
    for (int x = 0; x < 4; ++x) {
        // Texture rows count from the bottom, so y = 2 is the top one of three. The source has
        // four bytes per pixel from the top row on: for x = 3, red is at index 12 and green at 13.
        const Platform::Color32 top = texture->GetPixel32(x, 2);
        EXPECT_EQ(top.r, pixels[static_cast<std::size_t>(x) * 4]);
        EXPECT_EQ(top.g, pixels[x * 4 + 1]);
    }
    // The budget counts four bytes per pixel, here 48, until the texture is destroyed. Releasing
    // the loader has not given them back.
    EXPECT_EQ(pool.Budget().UsedBytes(), 4u * 3u * 4u);
    texture->Destroy();
    EXPECT_EQ(pool.Budget().UsedBytes(), 0u);
}

TEST_F(ContentLoaderTextureTest, NotModifiedIsNoFailureAndAnErrorStatusCarriesItsMessage)
{
    Serve("same.webp", {"", "image/webp", 304});
    Orvane::Testing::ErrorLines errors;
    ContentLoader* loader = pool.GetFromPool();
    // Starts as true so that the false checked below must come from the load.
    bool success = true;
    // No body came with it, so there is nothing to show, but nothing failed either.
    EXPECT_THAT(StatesOf(*loader, "same.webp", success), ElementsAre(LoadingState::Loading, LoadingState::None));
    EXPECT_FALSE(success);
    EXPECT_THAT(errors.Lines(), IsEmpty());

    // The same loader takes a second load without a release in between, and its state goes from
    // None to Loading again. Nothing is served under this name, so the server answers 404.
    EXPECT_THAT(StatesOf(*loader, "missing.webp", success), ElementsAre(LoadingState::Loading, LoadingState::Error));
    EXPECT_THAT(errors.Lines(),
                ElementsAre("[ContentLoader]  Loading Texture2d From Url '" + server.Url("/files/missing.webp") +
                            "' failed with error Network Error 404:Not Found:(binary)"));
    loader->Release();
}

// No request can be made from this text, yet the load ends like a failed one: the task completes,
// the state is Error and one line is logged. Only the part with the address is compared, which
// leaves the wording of the reason open.
TEST_F(ContentLoaderTextureTest, UnparsableAddressFailsWithALogLine)
{
    Orvane::Testing::ErrorLines errors;
    ContentLoader* loader = pool.GetFromPool();
    Platform::Task<ContentLoader::TextureResult> loading = loader->LoadTexture2dFromUrl("not an address", {});
    ASSERT_TRUE(loop.RunUntil([&] { return loading.IsCompleted(); }, 20000));
    EXPECT_FALSE(loading.GetResult().first);
    EXPECT_EQ(loader->State(), LoadingState::Error);
    ASSERT_EQ(errors.Lines().size(), 1u);
    EXPECT_THAT(errors.Lines()[0], ::testing::HasSubstr("Url 'not an address' failed with error"));
    loader->Release();
}

// Loaders are reused, so a load begun by one owner can still be running when the next owner holds
// the same object. It must then complete as failed and change neither the state nor the events the
// new owner sees.
TEST_F(ContentLoaderTextureTest, ALoadOfTheLastOwnerNeverReachesTheNextOne)
{
    Serve("a.webp", {webp, "image/webp"});
    ContentLoader* loader = pool.GetFromPool();
    std::vector<LoadingState> firstOwner;
    Platform::Subscription first = loader->OnStateChanged().Subscribe([&](LoadingState s) { firstOwner.push_back(s); });
    Platform::Task<ContentLoader::TextureResult> stale = loader->LoadTexture2dFromUrl(server.Url("/files/a.webp"), {});
    loader->Release();
    // Release itself sets the state back to None; the loop has not run since.
    EXPECT_THAT(firstOwner, ElementsAre(LoadingState::Loading, LoadingState::None));

    ContentLoader* again = pool.GetFromPool();
    // The rest proves nothing unless both owners hold the same object. The pool's only idle loader
    // is the one just released, so it comes back here.
    ASSERT_EQ(again, loader);
    std::vector<LoadingState> nextOwner;
    Platform::Subscription next = again->OnStateChanged().Subscribe([&](LoadingState s) { nextOwner.push_back(s); });
    ASSERT_TRUE(loop.RunUntil([&] { return stale.IsCompleted(); }, 20000));
    EXPECT_FALSE(stale.GetResult().first);
    EXPECT_THAT(nextOwner, IsEmpty());
    EXPECT_EQ(again->State(), LoadingState::None);
    // The first subscription is still held, so this also shows that the stale load reported
    // nothing more to the old owner.
    EXPECT_EQ(firstOwner.size(), 2u);
    again->Release();
}

// Cancelling is not an error: the state returns to None, the result holds no texture, and no bytes
// stay booked in the budget.
TEST_F(ContentLoaderTextureTest, CancelledTokenDiscardsThePicture)
{
    Serve("a.webp", {webp, "image/webp"});
    ContentLoader* loader = pool.GetFromPool();
    Platform::CancellationTokenSource source;
    Platform::Task<ContentLoader::TextureResult> loading =
        loader->LoadTexture2dFromUrl(server.Url("/files/a.webp"), source.Token());
    // Cancelled before the loop gets to run, so the load cannot have completed in an earlier
    // frame.
    source.Cancel();
    ASSERT_TRUE(loop.RunUntil([&] { return loading.IsCompleted(); }, 20000));
    EXPECT_EQ(loading.GetResult(), ContentLoader::TextureResult(false, nullptr));
    EXPECT_EQ(loader->State(), LoadingState::None);
    EXPECT_EQ(pool.Budget().UsedBytes(), 0u);
    loader->Release();
}

// Adds video downloads to the server, loop and pool of the texture tests. Here the result is a
// file in the cache folder, so the tests also look at what is left on disk.
class ContentLoaderFileTest : public ContentLoaderTextureTest {
protected:
    ContentLoader::VideoClipResult Download(ContentLoader& loader, const std::string& prefix, const std::string& name,
                                            Platform::CancellationToken token = {})
    {
        Platform::Task<ContentLoader::VideoClipResult> loading =
            loader.LoadVideoClipFromUrl(prefix, server.Url("/files/" + name), token);
        EXPECT_TRUE(loop.RunUntil([&] { return loading.IsCompleted(); }, 20000));
        return loading.GetResult();
    }

    // The directory is listed in no fixed order, so a test that expects several files here must
    // not rely on their sequence.
    std::vector<std::string> FilesInCache() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(cache.Path()))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

TEST_F(ContentLoaderFileTest, DownloadsIntoTheTemporaryCacheUnderThePrefix)
{
    Serve("clip.mp4", {"moving pictures", "video/mp4"});
    ContentLoader* loader = pool.GetFromPool();
    const ContentLoader::VideoClipResult result = Download(*loader, "preview_7", "clip.mp4");
    // The name is built from the caller's prefix and the extension of the address; the "clip" part
    // is dropped.
    const std::string path = (cache.Path() / "preview_7.mp4").string();
    EXPECT_EQ(result, (ContentLoader::VideoClipResult{true, path, std::nullopt}));
    EXPECT_EQ(loader->State(), LoadingState::Ready);
    // Exactly one file, so no partial or helper file may remain beside the finished one.
    EXPECT_THAT(FilesInCache(), ElementsAre("preview_7.mp4"));
    std::ifstream file(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "moving pictures");
    loader->Release();
}

// Any extension with characters other than letters and digits in these cases, or one that is too
// long, is left out of the file name, and the download still succeeds under the bare prefix. In
// "clip.mp4?v=2" the query counts as part of the ending, so even that address gives just
// "preview_1".
TEST_F(ContentLoaderFileTest, KeepsOnlyAPlainExtensionOfTheAddress)
{
    struct Case {
        std::string address;
        std::string file;
    };
    const std::vector<Case> cases = {{"clip.mp4", "preview_1.mp4"},
                                     {"clip.mp4?v=2", "preview_1"},
                                     {"clip.mp4.a-b", "preview_1"},
                                     {"clip.averyverylongone", "preview_1"},
                                     {"clip.m%20p4", "preview_1"}};
    for (const Case& c : cases) {
        // Removes the folder itself along with its files, so each download starts without a cache
        // folder.
        std::filesystem::remove_all(cache.Path());
        // The server matches the decoded path without its query. "clip.mp4?v=2" is therefore
        // served as "clip.mp4", and "clip.m%20p4" as "clip.m p4".
        std::string served = c.address.substr(0, c.address.find('?'));
        if (const auto space = served.find("%20"); space != std::string::npos)
            served.replace(space, 3, " ");
        Serve(served, {"moving pictures", "video/mp4"});
        ContentLoader* loader = pool.GetFromPool();
        Platform::Task<ContentLoader::VideoClipResult> loading =
            loader->LoadVideoClipFromUrl("preview_1", server.Url("/files/" + c.address), {});
        ASSERT_TRUE(loop.RunUntil([&] { return loading.IsCompleted(); }, 20000));
        EXPECT_EQ(loading.GetResult().filePath, (cache.Path() / c.file).string()) << c.address;
        loader->Release();
    }
}

// A failure gives an error text, a log line and the state Error. A cancelled download gives
// neither path nor error, which is how a caller tells the two apart, and its state is None.
TEST_F(ContentLoaderFileTest, FailedOrCancelledDownloadLeavesNoFileAndNoPath)
{
    ContentLoader* loader = pool.GetFromPool();
    Orvane::Testing::ErrorLines errors;
    const ContentLoader::VideoClipResult failed = Download(*loader, "preview_1", "missing.mp4");
    EXPECT_FALSE(failed.isSuccess);
    EXPECT_EQ(failed.filePath, std::nullopt);
    EXPECT_EQ(failed.error, "Network Error 404:Not Found:(binary)");
    EXPECT_EQ(loader->State(), LoadingState::Error);
    EXPECT_THAT(errors.Lines(),
                ElementsAre("[ContentLoader]  Loading Video Clip From Url '" + server.Url("/files/missing.mp4") +
                            "' failed with error: Network Error 404:Not Found:(binary)"));

    Serve("clip.mp4", {std::string(1 << 20, 'v'), "video/mp4"});
    Platform::CancellationTokenSource source;
    Platform::Task<ContentLoader::VideoClipResult> loading =
        loader->LoadVideoClipFromUrl("preview_2", server.Url("/files/clip.mp4"), source.Token());
    source.Cancel();
    ASSERT_TRUE(loop.RunUntil([&] { return loading.IsCompleted(); }, 20000));
    EXPECT_EQ(loading.GetResult(), (ContentLoader::VideoClipResult{false, std::nullopt, std::nullopt}));
    EXPECT_EQ(loader->State(), LoadingState::None);
    // Covers both downloads: neither preview_1 nor preview_2 may have left anything behind.
    EXPECT_THAT(FilesInCache(), IsEmpty());
    loader->Release();
}

} // namespace
} // namespace Orvane::UI

namespace Orvane::UI {
namespace {

// Turns need no transport, so a null client will do. A slice takes 720 * 1280 * 4 = 3686400 bytes
// and a thumbnail 40000, against 4194304 allowed per frame. One slice and a thumbnail fit
// together; two slices do not.
TEST(ContentLoaderPoolUploadTest, AFrameTakesNewPicturesUpToItsAllowanceAndTheRestWaitInOrder)
{
    Platform::Loop loop;
    ContentLoaderPool pool(nullptr);
    pool.SetUploadBytesPerFrame(4 << 20);
    const std::size_t slice = std::size_t{720} * 1280 * 4;
    const std::size_t thumb = std::size_t{100} * 100 * 4;
    Platform::CancellationTokenSource cancelled;
    loop.RunFrames(1);

    // All four are asked for in the same frame. The first fits; the second would bring the sum to
    // 7372800 and is queued, and the others line up behind it although a thumbnail alone would
    // still fit.
    Platform::Task<> first = pool.UploadTurn(slice, {});
    Platform::Task<> second = pool.UploadTurn(slice, {});
    Platform::Task<> dropped = pool.UploadTurn(thumb, cancelled.Token());
    Platform::Task<> third = pool.UploadTurn(thumb, {});
    EXPECT_TRUE(first.IsCompleted()) << "the frame had room";
    EXPECT_FALSE(second.IsCompleted());
    EXPECT_FALSE(third.IsCompleted()) << "no overtaking, even when it would fit";
    // Cancelling completes the waiting task at once, without another frame. Its entry stays queued
    // until the next grant skips it.
    cancelled.Cancel();
    EXPECT_TRUE(dropped.IsCanceled());

    // The count starts again at zero, and 3686400 + 40000 = 3726400 stays within the allowance, so
    // both turns come in one frame.
    loop.RunFrames(1);
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_TRUE(third.IsCompletedSuccessfully()) << "a thumbnail fits beside a slice";

    // The queue is empty again, but this slice would raise the frame's sum to 7412800, so it waits
    // one frame.
    Platform::Task<> later = pool.UploadTurn(slice, {});
    EXPECT_FALSE(later.IsCompleted()) << "this frame's allowance is used up";
    loop.RunFrames(1);
    EXPECT_TRUE(later.IsCompletedSuccessfully());
}

} // namespace
} // namespace Orvane::UI
