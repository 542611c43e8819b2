/*
 * These tests drive the reader's share button from the press to what leaves the app: a line in the
 * local share sheet's file, the invite link call, and the attribution and analytics events. A test
 * starts the app, then calls OpenComic, which scrolls to the end rows and leaves the ids, the
 * description, the panel and the button in the fixture for the helpers and checks that follow.
 * Most of the waiting is done by polling, as covers, links and shares arrive while the loop runs.
 * Back-end faults for the cover go in before OpenComic, because opening the episode is what makes
 * the button load it.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "platform/render/SdlRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Node.h"
#include "platform/scene/Screen.h"
#include "platform/sdk/LocalAttribution.h"
#include "platform/sdk/LocalNativeAlerts.h"
#include "platform/sdk/LocalShareSheet.h"
#include "platform/ui/RecyclingScroller.h"
#include "platform/window/Clipboard.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/engagement/AppsFlyerManager.h"
#include "src/engagement/ShareButton.h"
#include "src/reader/endrows/ReadPageUserActionsPanel.h"
#include "src/reader/screen/ReadPageScreen.h"
#include "src/reader/screen/ReadPageScreenManager.h"
#include "src/screens/UiBlocker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Orvane::E2e {
namespace {

using nlohmann::json;

class SharingTest : public E2eTest {
protected:
    // Each run here is a new process for the attribution SDK, which answers invite links only
    // once started.
    SharingTest() { Analytics::AppsFlyerManager::ResetProcessStateForTests(); }
    // The state is static and outlives the fixture, so it is reset on the way out as well: a later
    // test in the same process must not find the SDK already started.
    ~SharingTest() override { Analytics::AppsFlyerManager::ResetProcessStateForTests(); }

    // Opens the first episode of the first comic and scrolls to the end rows.
    void OpenComic()
    {
        // The ids come from the back end's own answer, so the test follows whatever catalogue is
        // loaded. One page of 50 titles is searched, and the first title of type "comic" wins.
        const json titles =
            backEnd.GetJson("/api/v2/toons/toons?per_page=50&include=episodes", *run->Auth().Token())["data"];
        for (const json& title : titles)
            if (title.at("type") == "comic") {
                toonId = title.at("id").get<int>();
                episodeId = title.at("episodes").at(0).at("id").get<int>();
                description = title.at("description").get<std::string>();
                break;
            }
        // Zero means that the page held no comic. A failed ASSERT returns from this method alone,
        // not from the test, which is why the callers wrap OpenComic in ASSERT_NO_FATAL_FAILURE.
        ASSERT_NE(toonId, 0);
        auto& reader = run->Managers()->Resolve<Reader::ReadPageScreenManager>();
        reader.OpenOrUpdateAsync(toonId, episodeId, false);
        ASSERT_TRUE(run->WaitUntil([&] { return reader.Screen() && !reader.IsLoading(); }));
        Platform::RecyclingScroller& list = *reader.Screen()->Scroller();
        // The jump to the end is repeated on each poll because the scroll size can grow while
        // cells load. The panel is cleared first: cells are recycled, and a pointer kept from an
        // earlier pass could belong to a cell that no longer shows the panel.
        ASSERT_TRUE(run->WaitUntil([&] {
            list.SetScrollPosition(list.ScrollSize());
            panel = nullptr;
            for (auto* cell : list.ActiveCellViews())
                if (auto* found = cell->GetNode().GetComponentInChildren<Reader::ReadPageUserActionsPanel>())
                    panel = found;
            return panel != nullptr;
        }));
        // The lookup has to work for a hidden button too, since the test with sharing switched off
        // goes on to check that its node is inactive.
        button = panel->GetNode().GetComponentInChildren<Analytics::ShareButton>(true);
        ASSERT_NE(button, nullptr);
    }
    bool WaitForCover()
    {
        // The button takes its cover into its options when the download ends, so a non-null image
        // marks the moment from which a press can share without waiting.
        return run->WaitUntil([&] { return button->Options().image != nullptr; });
    }
    std::string SharingCoverUrl() const
    {
        // Asks for the episode again with its media and picks the "1200w" address of the first
        // item in the "sharing" collection. An episode without one gives an empty string, which
        // the caller must check for.
        const json episode = backEnd.GetJson("/api/v2/toons/" + std::to_string(toonId) + "/episodes/" +
                                                 std::to_string(episodeId) + "?include=media",
                                             *run->Auth().Token())["data"];
        for (const json& media : episode["media"])
            if (media["collection"] == "sharing")
                return media["urls"]["1200w"];
        return {};
    }
    std::vector<json> Shares()
    {
        // The flush puts pending records on disk before the file is read. The whole file is parsed
        // anew on each call, one JSON object a line, so index 0 stays the first share of the run.
        // A file that cannot be opened yields no lines and thus an empty list, which the tests for
        // "nothing shared" count on.
        auto& sheet = run->Project().Resolve<Platform::Sdk::LocalShareSheet>();
        sheet.Flush();
        std::vector<json> shares;
        std::ifstream in(sheet.FilePath());
        for (std::string line; std::getline(in, line);)
            if (!line.empty())
                shares.push_back(json::parse(line));
        return shares;
    }
    bool WaitForShares(std::size_t count)
    {
        // Waits for at least this many records since the start, not for new ones: after one share,
        // the next press has to wait for 2.
        return run->WaitUntil([&] { return Shares().size() >= count; });
    }
    std::vector<json> InviteLinkCalls()
    {
        return run->Project().Resolve<Platform::Sdk::LocalAttribution>().SdkCallsNamed("generate_invite_link");
    }
    std::vector<std::string> AttributionEvents() const
    {
        // Names keep the order of the file, which the first test needs to tell which of two events
        // was sent first.
        std::vector<std::string> names;
        for (const json& event : EventLines(run->FlushedAttributionFile()))
            names.push_back(event["name"]);
        return names;
    }
    static std::size_t Count(const std::vector<std::string>& names, const std::string& name)
    {
        return static_cast<std::size_t>(std::count(names.begin(), names.end(), name));
    }

    int toonId = 0;
    int episodeId = 0;
    std::string description;
    // Both point into the reader's screen and are not owned here. They are null until OpenComic
    // has set them.
    Reader::ReadPageUserActionsPanel* panel = nullptr;
    Analytics::ShareButton* button = nullptr;
};

TEST_F(SharingTest, TheReadersShareButtonSharesTheTitleWithTheInviteLinkAndTheSharingCover)
{
    StartSignedIn();
    ASSERT_NO_FATAL_FAILURE(OpenComic());
    ASSERT_TRUE(button->GetNode().ActiveInHierarchy());
    ASSERT_TRUE(WaitForCover());

    button->Press();
    ASSERT_TRUE(WaitForShares(1));
    const std::vector<json> links = InviteLinkCalls();
    // Exactly one call is required, because links[0] is used as the link of this share and the
    // second press is later measured against the same count.
    ASSERT_EQ(links.size(), 1u);
    const std::string customerUserId = run->Get<Analytics::AppsFlyerManager>().CustomerUserId();
    EXPECT_EQ(links[0]["parameters"], json({{"ReferrerUID", customerUserId}}));
    const std::string link = links[0]["link"];

    json share = Shares()[0];
    EXPECT_EQ(share["text"], description + "\n" + link);
    // The shared text, description and link with a line break between them, is also expected on
    // the clipboard, so the two checks compare against the same string.
    EXPECT_EQ(run->Project().Resolve<Platform::Clipboard>().GetText(), description + "\n" + link);
    ASSERT_EQ(share["attachments"].size(), 1u);
    EXPECT_EQ(share["attachments"][0]["type"], "image/jpeg");
    // The record holds just the attachment's name; the file itself lies in the "shared" folder
    // beside the share file. It is opened as binary so that no byte of the JPEG is translated.
    std::ifstream in(run->Project().Resolve<Platform::Sdk::LocalShareSheet>().FilePath().parent_path() / "shared" /
                         share["attachments"][0]["name"].get<std::string>(),
                     std::ios::binary);
    const std::vector<std::uint8_t> jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The 1 x 1 size is a placeholder. LoadImage decodes the bytes and takes on the picture's own
    // size, so the 1200 x 630 below is measured from the file that was shared.
    auto picture = Platform::Texture2D::Create(1, 1);
    ASSERT_TRUE(picture->LoadImage(jpeg));
    EXPECT_EQ(picture->Width(), 1200);
    EXPECT_EQ(picture->Height(), 630);

    // "af_invite" goes to attribution only, "social_network_share" after it to both.
    std::vector<std::string> attribution = AttributionEvents();
    // The second search starts at the invite, so it checks the order as well as the presence. The
    // list {"af_invite", "social_network_share"} passes, while the same two names the other way
    // round reach the end and fail.
    const auto invite = std::find(attribution.begin(), attribution.end(), "af_invite");
    ASSERT_NE(invite, attribution.end());
    EXPECT_NE(std::find(invite, attribution.end(), "social_network_share"), attribution.end());
    const std::vector<std::string> analytics = AnalyticsEvents();
    EXPECT_EQ(Count(analytics, "af_invite"), 0u);
    EXPECT_EQ(Count(analytics, "social_network_share"), 1u);

    // The second press reuses the link.
    button->Press();
    // The file still holds the first share, so the second is complete at two records and is read
    // at index 1. The link count staying at 1 shows that no new link was generated for it.
    ASSERT_TRUE(WaitForShares(2));
    EXPECT_EQ(InviteLinkCalls().size(), 1u);
    EXPECT_EQ(Shares()[1]["text"], description + "\n" + link);
}

TEST_F(SharingTest, ACancelledShareSendsNothing)
{
    // The environment is built by hand here because the sheet's answer has to be set before the
    // app starts. The lines up to OpenComic then take the app through its start in place of
    // StartSignedIn.
    Startup::AppEnvironment environment = AppStart::Environment(dataDir.Path(), backEnd.Root());
    environment.shareSheet.answer = Platform::Sdk::ShareSheetResult::Cancelled;
    Start(std::move(environment));
    ASSERT_TRUE(run->FinishStart());
    Secret(run->Auth().Token().value_or(""));
    ASSERT_NO_FATAL_FAILURE(OpenComic());
    ASSERT_TRUE(WaitForCover());
    button->Press();
    // A cancelled share is recorded too, with its result. Waiting for that record gives the two
    // zero counts below a meaning: they are read after the sheet has answered, not before.
    ASSERT_TRUE(WaitForShares(1));
    EXPECT_EQ(Shares()[0]["result"], "cancelled");
    EXPECT_EQ(Count(AttributionEvents(), "af_invite"), 0u);
    EXPECT_EQ(Count(AnalyticsEvents(), "social_network_share"), 0u);
}

TEST_F(SharingTest, WithSharingSwitchedOffTheButtonHides)
{
    // The config is in place before the app starts. The value of "sharing_config" is itself JSON
    // text inside the outer object, hence the dump().
    backEnd.SetRemoteConfig(
        json{{"sharing_config",
              json{{"version", {{"major", 99}, {"minor", 0}, {"patch", 0}}}, {"isEnabled", false}}.dump()}});
    StartSignedIn();
    ASSERT_NO_FATAL_FAILURE(OpenComic());
    // The frames give the button time to act on the config before it is looked at. ActiveSelf is
    // checked, not ActiveInHierarchy, so a hidden parent cannot make the test pass in the button's
    // place.
    run->loop.RunFrames(2);
    EXPECT_FALSE(button->GetNode().ActiveSelf());
    EXPECT_TRUE(InviteLinkCalls().empty());
}

TEST_F(SharingTest, AFailedInviteLinkIsLoggedAndShowsNothing)
{
    Startup::AppEnvironment environment = AppStart::Environment(dataDir.Path(), backEnd.Root());
    // With this error set, the local attribution fails the link request, and the same text must
    // come back in the log line awaited below.
    environment.attributionInviteLinkError = "link service offline";
    Start(std::move(environment));
    ASSERT_TRUE(run->FinishStart());
    Secret(run->Auth().Token().value_or(""));
    ASSERT_NO_FATAL_FAILURE(OpenComic());
    ASSERT_TRUE(WaitForCover());
    button->Press();
    // No share will arrive to wait for, so the log line is the sign that the failure has been
    // handled.
    ASSERT_TRUE(run->WaitUntil([&] {
        return !log.EntriesWith("AppsFlyer invite link generation failed with error: link service offline").empty();
    }));
    Barrier();
    EXPECT_TRUE(Shares().empty());
    // The cast to a reference throws if another implementation is bound, so an empty log can only
    // come from the local alerts.
    EXPECT_TRUE(
        dynamic_cast<Platform::LocalNativeAlerts&>(run->Project().Resolve<Platform::INativeAlerts>()).Log().empty());
}

TEST_F(SharingTest, AMissingCoverIsLoggedAndTheShareCarriesTheTextAlone)
{
    StartSignedIn();
    // The pattern covers the sharing pictures of the episodes and leaves other content alone, so
    // the reader itself still opens.
    backEnd.AddFault(json{{"path", "/content/images/episode*-sharing_*"}, {"status", 404}});
    ASSERT_NO_FATAL_FAILURE(OpenComic());
    // The address is fetched to build the exact log message, which carries it between angle
    // brackets. Waiting for that message puts the press after the failed download; an earlier
    // press would test the waiting instead.
    const std::string url = SharingCoverUrl();
    ASSERT_FALSE(url.empty());
    ASSERT_TRUE(run->WaitUntil(
        [&] { return !log.EntriesWith("Unable to load sharing image by url: <" + url + ">!").empty(); }));
    button->Press();
    ASSERT_TRUE(WaitForShares(1));
    const json share = Shares()[0];
    EXPECT_EQ(share["attachments"].size(), 0u);
    // The link is read with at(0), which throws if no invite link was generated, so the missing
    // cover must not have stopped the link either.
    EXPECT_EQ(share["text"], description + "\n" + InviteLinkCalls().at(0)["link"].get<std::string>());
}

TEST_F(SharingTest, APressBeforeTheCoverArrivedWaitsForItBehindTheBlocker)
{
    StartSignedIn();
    // The first answer of the cover is slow enough for the press to come first.
    backEnd.AddFault(json{{"path", "/content/images/episode*-sharing_*"}, {"delayMs", 300}, {"times", 1}});
    ASSERT_NO_FATAL_FAILURE(OpenComic());
    // Pressing once the download is known to be running places the press inside the 300 ms delay.
    // A press before the download began would not prove that the button waits for it.
    ASSERT_TRUE(run->WaitUntil([&] { return button->IsSharingImageLoading(); }));
    button->Press();
    auto& blocker = run->Get<UiBlocker>();
    // No frame runs between the press and this check, so the blocker has to be up by the time
    // Press returns. It is asked about this button, as other callers may block the screen for
    // reasons of their own.
    EXPECT_TRUE(blocker.IsBlockedBy(button));
    ASSERT_TRUE(WaitForShares(1));
    EXPECT_FALSE(blocker.IsBlockedBy(button));
    // The single attachment proves that the share waited for the cover; a share sent at the press
    // would have had none.
    EXPECT_EQ(Shares()[0]["attachments"].size(), 1u);
}

// The reader on a small phone, whose frames are drawn, with the share sheet asking in its dialog.
class SharingPictureTest : public SharingTest {
protected:
    // The size is set before the test starts the app, so the screens are laid out at 360 x 640
    // from the beginning.
    void SetUp() override { Platform::Screen::SetSize(360, 640); }
    void TearDown() override
    {
        // The base goes first, so that the app is torn down while the screen still has the small
        // size. The size is process-wide and has to be given back for later tests.
        SharingTest::TearDown();
        Platform::Screen::Reset();
    }
};

TEST_F(SharingPictureTest, TheShareDialogShowsWhatIsSharedAndGivesTheAnswer)
{
    Startup::AppEnvironment environment = AppStart::Environment(dataDir.Path(), backEnd.Root());
    environment.shareSheet.askInDialog = true;
    Start(std::move(environment));
    ASSERT_TRUE(run->FinishStart());
    Secret(run->Auth().Token().value_or(""));
    // The renderer takes its size from the screen, and the presenter needs the loop of a started
    // app, so both are made after the start.
    auto renderer = Platform::SdlRenderer::Software(Platform::Screen::Width(), Platform::Screen::Height());
    Platform::FramePresenter::Options options;
    options.followScreen = true;
    Platform::FramePresenter presenter(run->loop, *renderer, options);
    ASSERT_NO_FATAL_FAILURE(OpenComic());
    ASSERT_TRUE(WaitForCover());
    // The coach marks come and go with the clock; the picture is of the dialog.
    auto& reader = run->Managers()->Resolve<Reader::ReadPageScreenManager>();
    // The node is looked up by name and may be absent, in which case there is nothing to hide.
    if (Platform::Node* hints = reader.Screen()->GetNode().FindInChildren("Hints"))
        hints->SetActive(false);

    button->Press();
    auto& alerts = dynamic_cast<Platform::LocalNativeAlerts&>(run->Project().Resolve<Platform::INativeAlerts>());
    ASSERT_TRUE(run->WaitUntil([&] { return alerts.OpenDialog() != nullptr; }));
    // The dialog being open does not mean that the frame is at rest, and the picture is compared
    // with a stored one, so the app settles before the capture.
    run->Settle();
    int w = 0;
    int h = 0;
    const std::vector<std::uint8_t> frame = presenter.Capture(w, h);
    Platform::Testing::ExpectFrameMatchesReference(
        frame, w, h, std::string(QUILLORA_SOURCE_DIR) + "/tests/e2e/SharingDialogPicture_reference.png",
        "SharingDialogPicture");
    EXPECT_TRUE(Shares().empty()) << "the share ends with the answer";

    // The button's label gives the sheet its answer: "Done" ends the share as "done", and from
    // then on it is recorded and counted.
    ASSERT_TRUE(alerts.Press("Done"));
    ASSERT_TRUE(WaitForShares(1));
    EXPECT_EQ(Shares()[0]["result"], "done");
    EXPECT_EQ(Count(AnalyticsEvents(), "social_network_share"), 1u);
}

} // namespace
} // namespace Orvane::E2e
