/*
 * Checks the reader's strip of story bots from the list request to what is on screen. Each test
 * signs in and opens the first comic's first episode, finds the strip inside the reader screen and
 * then waits, since the list and the cards arrive over later frames. From there the tests follow a
 * card to its web page and its analytics event, the see-all button to its own screen, a failed
 * list to a hidden strip, and a drawn frame to a stored reference picture.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Button.h"
#include "platform/webview/IWebView.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/community/AllBotsScreen.h"
#include "src/community/BotPanelView.h"
#include "src/community/BotView.h"
#include "src/community/WebViewService.h"
#include "src/reader/controls/ReadPageUiVisibilityController.h"
#include "src/reader/screen/ReadPageScreen.h"
#include "src/reader/screen/ReadPageScreenManager.h"
#include "src/screens/ScreenManager.h"
#include "src/ui/LoadableImage.h"
#include "src/ui/helpers/PointerClickHelper.h"

#include "src/series/formats/TryOtherFormatsController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Orvane::E2e {
namespace {

using nlohmann::json;

// The story's bot strip in the reader, against the development back end's community.
class BotStripTest : public E2eTest {
protected:
    // Null while no reader screen exists, or when the screen holds no strip; the tests assert on
    // it before use.
    Ugmc::BotPanelView* ReaderStrip()
    {
        Reader::ReadPageScreen* screen = run->Managers()->Resolve<Reader::ReadPageScreenManager>().Screen();
        return screen ? screen->GetNode().GetComponentInChildren<Ugmc::BotPanelView>(true) : nullptr;
    }
    // Cards without a bot are left out, so the size counts filled cards and every pointer returned
    // has a bot to read.
    std::vector<Ugmc::BotView*> Cards(Ugmc::BotPanelView& strip)
    {
        std::vector<Ugmc::BotView*> cards;
        for (Ugmc::BotView* card : strip.GetNode().GetComponentsInChildren<Ugmc::BotView>())
            if (card->Bot() != nullptr)
                cards.push_back(card);
        return cards;
    }
};

TEST_F(BotStripTest, TheFirstComicsThreeBotsOpenTheirPagesFromTheStrip)
{
    StartSignedIn();
    ASSERT_TRUE(OpenFirstEpisodeOf("comic"));
    Ugmc::BotPanelView* strip = ReaderStrip();
    ASSERT_NE(strip, nullptr);
    // Both counts are awaited: the data says the list was answered, the cards say it was laid out.
    // The index 1 used below relies on three filled cards.
    ASSERT_TRUE(run->WaitUntil([&] { return strip->LoadedData().size() == 3 && Cards(*strip).size() == 3; }));

    const json lists = backEnd.RequestsTo("GET", "/api/ql/bot/storyGroupBots");
    ASSERT_EQ(lists.size(), 1u);
    const std::string storyGroupId = strip->LoadedData()[0].storyGroupId;
    EXPECT_FALSE(storyGroupId.empty());
    EXPECT_EQ(lists[0]["query"], "storyGroupId=" + storyGroupId);
    std::vector<std::string> shown;
    for (Ugmc::BotView* card : Cards(*strip))
        shown.push_back(card->Bot()->handle);
    std::vector<std::string> listed;
    for (const Ugmc::Bots::BotData& bot : strip->LoadedData())
        listed.push_back(bot.handle);
    EXPECT_EQ(shown, listed);

    // A copy, so the values compared later do not depend on the card still holding its bot once
    // the page has opened.
    const Ugmc::Bots::BotData bot = *Cards(*strip)[1]->Bot();
    Cards(*strip)[1]->GetNode().GetComponentInChildren<Platform::Button>()->onClick.Invoke();
    auto& webViews = run->Managers()->Resolve<WebViewService>();
    ASSERT_TRUE(run->WaitUntil([&] {
        for (const std::string& name : AnalyticsEvents())
            if (name == "webview_open_bot")
                return true;
        return false;
    }));
    EXPECT_EQ(backEnd.RequestsTo("GET", "/api/v2/ugmc/auth-token").size(), 1u);
    // Only the browser engine follows the sign-in redirect to the bot's page.
    if (!run->Project().Resolve<Platform::IWebViewFactory>().IsFake()) {
        const json redirects = backEnd.RequestsTo("GET", "/ugmc/redirect");
        ASSERT_EQ(redirects.size(), 1u);
        // The path is expected percent-encoded, each slash as %2F, with the handle appended as it
        // stands; a handle that itself needed escaping would not match.
        EXPECT_NE(redirects[0]["query"].get<std::string>().find("&redirect_uri=%2Fbots%2F" + bot.handle),
                  std::string::npos)
            << redirects[0]["query"];
    }

    // The last event of that name wins. The wait above makes sure there is one, which matters
    // because value() throws on a null JSON value; for a missing key it gives the empty default
    // and the comparison fails instead.
    json opened;
    for (const json& event : EventLines(run->FlushedAnalyticsFile()))
        if (event["name"] == "webview_open_bot")
            opened = event["params"];
    EXPECT_EQ(opened.value("webview_url", ""), "/bots/" + bot.handle);
    EXPECT_EQ(opened.value("webview_open_source", ""), "open_bot_button");
    EXPECT_EQ(opened.value("bot_semantic_id", ""), bot.semanticId);
    EXPECT_EQ(opened.value("bot_id", ""), bot.id);
    EXPECT_EQ(opened.value("bot_name", ""), bot.name);
    EXPECT_EQ(opened.value("story_group_id", ""), storyGroupId);
    webViews.CloseWebView();
}

TEST_F(BotStripTest, SeeAllShowsTheSameBotsOnTheirOwnScreen)
{
    StartSignedIn();
    ASSERT_TRUE(OpenFirstEpisodeOf("comic"));
    Ugmc::BotPanelView* strip = ReaderStrip();
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(run->WaitUntil([&] { return strip->LoadedData().size() == 3; }));
    strip->GetNode().Find("Root/SeeAll")->GetComponent<Platform::Button>()->onClick.Invoke();
    auto& screens = run->Managers()->Resolve<ScreenManager>();
    ASSERT_TRUE(run->WaitUntil([&] { return screens.FindScreen<AllBotsScreen>() != nullptr; }));
    EXPECT_EQ(screens.FindScreen<AllBotsScreen>()->Bots().size(), 3u);
}

TEST_F(BotStripTest, ABotListAnswering503HidesTheStripWithoutAPopup)
{
    StartSignedIn();
    // Set before the episode is opened, because opening it is what leads to the list request.
    backEnd.AddFault(json{{"root", "community"}, {"path", "/api/ql/bot/storyGroupBots"}, {"status", 503}});
    ASSERT_TRUE(OpenFirstEpisodeOf("comic"));
    Ugmc::BotPanelView* strip = ReaderStrip();
    ASSERT_NE(strip, nullptr);
    // The request is awaited first, so that a Root which was hidden before any answer could not
    // satisfy the next wait too early.
    ASSERT_TRUE(run->WaitUntil([&] { return !backEnd.RequestsTo("GET", "/api/ql/bot/storyGroupBots").empty(); }));
    ASSERT_TRUE(run->WaitUntil([&] { return !strip->GetNode().Find("Root")->ActiveSelf(); }));
    auto& screens = run->Managers()->Resolve<ScreenManager>();
    // A popup would be the top screen, so the reader on top means that none was opened over it.
    EXPECT_NE(dynamic_cast<Reader::ReadPageScreen*>(screens.GetTopScreen()), nullptr);
    EXPECT_EQ(log.EntriesWith("Unable to get bot info, exception = ").size(), 1u);
}

TEST_F(BotStripTest, TheReaderWithTheStripPicture)
{
    constexpr int W = 360;
    constexpr int H = 640;
    // Set before the app starts, so its layout is made at the picture's size.
    Platform::Screen::SetSize(W, H);
    StartSignedIn();
    std::unique_ptr<Platform::SdlRenderer> renderer = Platform::SdlRenderer::Software(W, H);
    Platform::FramePresenter::Options options;
    options.followScreen = true;
    auto presenter = std::make_unique<Platform::FramePresenter>(run->loop, *renderer, options);
    ASSERT_TRUE(OpenFirstEpisodeOf("comic"));
    Ugmc::BotPanelView* strip = ReaderStrip();
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(run->WaitUntil([&] { return Cards(*strip).size() == 3; }));
    // An avatar without an address has nothing to load and is passed over; counting it would keep
    // the wait from ending.
    ASSERT_TRUE(run->WaitUntil([&] {
        for (UI::LoadableImage* avatar : strip->GetNode().GetComponentsInChildren<UI::LoadableImage>())
            if (!avatar->Url().empty() && !avatar->IsLoaded())
                return false;
        return true;
    }));
    // The strip rides on the bottom bar: a tap on the page brings the bars in.
    Platform::Node& reader = run->Managers()->Resolve<Reader::ReadPageScreenManager>().Screen()->GetNode();
    // The comic's story has a novel too: its icon shows in the column under the title bar.
    auto* otherFormats = reader.GetComponentInChildren<Series::TryOtherFormatsController>(true);
    ASSERT_NE(otherFormats, nullptr);
    ASSERT_TRUE(run->WaitUntil([&] { return otherFormats->ShownToons().size() == 1; }));
    auto* bars = reader.GetComponentInChildren<Reader::ReadPageUiVisibilityController>(true);
    ASSERT_NE(bars, nullptr);
    if (!bars->IsUiVisible())
        reader.GetComponentInChildren<UI::PointerClickHelper>()->OnPointerClick().Invoke();
    // 40 rounds of 16 ms give the bars 640 ms of simulated time to come in, with a frame run after
    // each step, before the picture is taken.
    for (int i = 0; i < 40; ++i) {
        run->loop.Advance(16);
        run->loop.RunFrames(1);
    }
    ASSERT_TRUE(bars->IsUiVisible());
    int w = 0, h = 0;
    const std::vector<std::uint8_t> frame = presenter->Capture(w, h);
    ASSERT_EQ(w, W);
    ASSERT_EQ(h, H);
    Platform::Testing::ExpectFrameMatchesReference(
        frame, W, H, std::string(QUILLORA_SOURCE_DIR) + "/tests/e2e/ReaderBotStripPicture_reference.png",
        "ReaderBotStripPicture");
    // The presenter follows the screen's size, so it goes before that size is put back.
    presenter.reset();
    Platform::Screen::Reset();
}

} // namespace
} // namespace Orvane::E2e
