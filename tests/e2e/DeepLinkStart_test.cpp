/*
 * Starts the whole app against the test back end with a deep link given either as attribution
 * conversion data or as a start argument, and checks where the link leads. Each test first reads
 * the expected comic from the catalogue, then builds the app and drives it with FinishStart. The
 * link has to be in place before the app is built, because the start itself picks it up. The data
 * folder belongs to the fixture and outlives a single app, so a second app in the same test sees
 * what the first one stored.
 */
#include "tests/e2e/AppStart_testsupport.h"
#include "tests/e2e/BackEnd_testsupport.h"

#include "platform/device/TempFolder_testsupport.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/Screen.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/backend/records/ToonResource.h"
#include "src/backend/requests/ClientRequest.h"
#include "src/core/storage/AppPreferences.h"
#include "src/engagement/GdprController.h"
#include "src/reader/ToonResourceWrapper.h"
#include "src/reader/cells/ReadPageSlice.h"
#include "src/reader/screen/ReadPageScreen.h"
#include "src/reader/screen/ReadPageScreenManager.h"
#include "src/screens/EarlyScreenManager.h"
#include "src/screens/IMainScreen.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/UniversalPopup.h"
#include "src/screens/launch/DeepLinkToonLoader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Orvane::E2e {
namespace {

// Read as an integer with 0 as the default, so a fresh data folder gives 0 and a deferred link
// that was taken gives 1.
constexpr const char* ProcessedKey = "IsDeferredDeepLinkAlreadyProcessed";

// The app started through its phase tables with a deep link to a comic of the back end. The
// attribution SDK starts once per process and keeps its first conversion data, as on a phone,
// so each test needs a process of its own (as ctest runs them).
class DeepLinkStartTest : public ::testing::Test {
protected:
    std::string ComicSemanticId()
    {
        // One comic is asked for and read without a check, so the catalogue must hold at least
        // one.
        const nlohmann::json page = backEnd.GetJson("/api/v2/toons/toons?filter[type]=comic&per_page=1");
        return page["data"][0]["semantic_id"].get<std::string>();
    }
    static std::string LinkJson(const std::string& semanticId)
    {
        // For the id "abc" the text is {"categoryType":"AppContent","payload":"abc"}. The
        // conversion data carries it as it is, the command line in escaped form.
        return nlohmann::json{{"categoryType", "AppContent"}, {"payload", semanticId}}.dump();
    }
    // Runs the start to its end, accepting the terms as a user on a fresh install does.
    bool FinishStart()
    {
        for (int asked = 0; asked < 3; ++asked) {
            // Looks the popup up afresh on each call, so no pointer is kept across a press. Any
            // other top screen, or none, counts as no terms.
            auto terms = [this] {
                auto* popup = dynamic_cast<UniversalPopup*>(app->Get<EarlyScreenManager>().GetTopScreen());
                return popup && popup->HeaderKey() == Analytics::GdprController::TitleKey ? popup : nullptr;
            };
            if (!app->WaitUntil([&] { return app->Driver().IsStartFinished() || terms(); }))
                return false;
            // The wait ended without the terms on top, so the start is finished. If both hold at
            // once, the popup is answered first.
            if (!terms())
                return true;
            terms()->PressButton(0);
        }
        // Reached after three presses; from here the start has to finish without a further answer.
        return app->WaitForStart();
    }
    int Processed() { return app->Project().Resolve<StorageSystem::AppPreferences>().GetInt(ProcessedKey, 0); }
    bool MainScreenOnTop()
    {
        auto& screens = app->Managers()->Resolve<ScreenManager>();
        // The cast also gives null for an empty stack, which then counts as no main screen.
        return dynamic_cast<IMainScreen*>(screens.GetTopScreen()) != nullptr;
    }

    BackEnd backEnd;
    Platform::Testing::TempFolder dataDir;
    // Declared last so that it is destroyed first, while the back end and the data folder it works
    // with still exist.
    std::unique_ptr<AppStart> app;
};

TEST_F(DeepLinkStartTest, AFirstStartWithADeferredLinkLoadsItsTitleAndCountsTheLinkOnce)
{
    const std::string semanticId = ComicSemanticId();
    backEnd.SetAttributionConversion({{"af_status", "Non-organic"}, {"deep_link_value", LinkJson(semanticId)}});
    app = std::make_unique<AppStart>(dataDir.Path(), backEnd.Root());
    ASSERT_TRUE(FinishStart());
    ASSERT_NE(app->Managers(), nullptr);
    const auto& loader = app->Get<DeepLinkToonLoader>();
    ASSERT_NE(loader.LaunchDeepLinkToon(), nullptr);
    EXPECT_EQ(loader.LaunchDeepLinkToon()->semanticId, semanticId);
    EXPECT_TRUE(MainScreenOnTop());
    EXPECT_EQ(Processed(), 1);

    // The next start neither waits for nor acts on the link again.
    app.reset();
    // The same folder carries the stored preference over. A count that stays at 1 shows that the
    // link was not processed a second time.
    app = std::make_unique<AppStart>(dataDir.Path(), backEnd.Root());
    ASSERT_TRUE(FinishStart());
    EXPECT_FALSE(app->Get<DeepLinkToonLoader>().LaunchDeepLink().has_value());
    EXPECT_EQ(Processed(), 1);
}

TEST_F(DeepLinkStartTest, ALinkOnTheCommandLineOpensTheReaderAtTheComicsFirstEpisode)
{
    // The episodes come in the same answer as the comic, so both expected ids belong to one title.
    const nlohmann::json comic = backEnd.GetJson("/api/v2/toons/toons?filter[type]=comic&per_page=1&include=episodes");
    const std::string semanticId = comic["data"][0]["semantic_id"].get<std::string>();
    const int firstEpisode = comic["data"][0]["episodes"][0]["id"].get<int>();
    // The link is JSON with quotes, colons and braces, so it is escaped to stay a single query
    // value.
    const std::string url =
        "quillora://open?deep_link_value=" + Protocol::ClientRequestBase::EscapeQueryValue(LinkJson(semanticId));
    // A small phone keeps the picture small.
    Platform::Screen::SetSize(360, 640);
    app = std::make_unique<AppStart>(dataDir.Path(), backEnd.Root(), ManagersContainerCreator::Settings{}, url);
    const int width = Platform::Screen::Width();
    const int height = Platform::Screen::Height();
    auto renderer = Platform::SdlRenderer::Software(width, height);
    Platform::FramePresenter::Options options;
    options.followScreen = true;
    Platform::FramePresenter presenter(app->loop, *renderer, options);
    ASSERT_TRUE(FinishStart());
    ASSERT_NE(app->Managers(), nullptr);
    EXPECT_EQ(Processed(), 0) << "a command-line link is no deferred link";

    auto& reader = app->Managers()->Resolve<Reader::ReadPageScreenManager>();
    // A loaded reader can still have pages on their way, so the wait also covers the page slices
    // in view. Cells of other kinds are passed over.
    ASSERT_TRUE(app->WaitUntil([&] {
        if (!reader.Screen() || reader.IsLoading())
            return false;
        for (auto* cell : reader.Screen()->Scroller()->ActiveCellViews())
            if (auto* slice = dynamic_cast<Reader::ReadPageSlice*>(cell);
                slice && slice->LoadingState() != Reader::ReadPageSlice::State::Success)
                return false;
        return true;
    }));
    EXPECT_EQ(reader.GetToonResourceWrapper()->CurrentEpisodeId(), firstEpisode);
    EXPECT_EQ(app->Managers()->Resolve<ScreenManager>().GetTopScreen(), reader.Screen());
    // Past every fade, the loading screen's included.
    app->Settle();
    int w = 0;
    int h = 0;
    const std::vector<std::uint8_t> frame = presenter.Capture(w, h);
    // Four bytes per pixel: a 360 by 640 frame has 921,600 bytes.
    ASSERT_EQ(frame.size(), static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    Platform::Testing::ExpectFrameMatchesReference(
        frame, w, h, std::string(QUILLORA_SOURCE_DIR) + "/tests/e2e/DeepLinkStartPicture_reference.png",
        "DeepLinkStartPicture");
    app.reset();
    Platform::Screen::Reset();
}

} // namespace
} // namespace Orvane::E2e
