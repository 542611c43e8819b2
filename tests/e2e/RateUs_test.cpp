/*
 * Plays one long scenario in the started app: reading two comic episodes to the end brings up the
 * rate-us prompt, then the popups' buttons are pressed and the support mail is opened. The steps
 * share one run, so reported results and opened URLs pile up from step to step, and later checks
 * count on what earlier ones left. The fixture adds a software renderer and a frame presenter for
 * the picture comparisons, built in the test body because they need the running app's loop.
 * Outcomes are read from the flushed analytics file and the device's list of opened URLs.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "platform/device/DeviceInfo.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/Screen.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/engagement/rateus/RateUsFeedbackPopup.h"
#include "src/engagement/rateus/RateUsPopup.h"
#include "src/engagement/support/SupportEmailButton.h"
#include "src/reader/ReadingProgressEventDispatcher.h"
#include "src/reader/screen/ReadPageScreen.h"
#include "src/reader/screen/ReadPageScreenManager.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/UILayers.h"
#include "src/screens/UiBlocker.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Orvane::E2e {
namespace {

using nlohmann::json;

// The rate-us prompt after reading in the app, its two popups, and the support mail, started
// through main's tables against the development back end.
class RateUsTest : public E2eTest {
protected:
    void TearDown() override
    {
        // The presenter was built on the renderer and the run's loop, so it goes first, the
        // renderer next, and the base class tears down after both.
        presenter.reset();
        renderer.reset();
        E2eTest::TearDown();
        // The test changes the screen size through static calls, so without this the next test in
        // the process would start at 360 by 640.
        Platform::Screen::Reset();
    }

    ScreenManager& Screens() { return run->Managers()->Resolve<ScreenManager>(); }
    Platform::DeviceInfo& Device() { return run->Get<Platform::DeviceInfo>(); }
    // The "result" of every "rate_game" delivered so far.
    std::vector<std::string> RateGameResults()
    {
        std::vector<std::string> results;
        // The results keep the order of the file, so comparing them with a whole vector checks
        // order and count too, and a press reported twice would fail.
        for (const json& event : EventLines(run->FlushedAnalyticsFile()))
            if (event["name"] == "rate_game")
                results.push_back(event["params"]["result"]);
        return results;
    }
    void ExpectPicture(const std::string& name)
    {
        // Settling first keeps a half-finished transition out of the frame. Capture fills in the
        // width and height, and the name picks the reference file as well as labelling the
        // comparison.
        run->Settle();
        int w = 0;
        int h = 0;
        const std::vector<std::uint8_t> frame = presenter->Capture(w, h);
        Platform::Testing::ExpectFrameMatchesReference(
            frame, w, h, std::string(QUILLORA_SOURCE_DIR) + "/tests/e2e/" + name + "_reference.png", name);
    }

    // Declared before the presenter, so that implicit destruction, which runs in reverse order,
    // would also drop the presenter first.
    std::unique_ptr<Platform::SdlRenderer> renderer;
    std::unique_ptr<Platform::FramePresenter> presenter;
};

TEST_F(RateUsTest, TwoFinishedEpisodesOpenThePromptItsButtonsReportAndTheSupportButtonOpensTheMail)
{
    // Set before the app starts and read back for the renderer below, so the layout and the
    // captured frame share one size.
    Platform::Screen::SetSize(360, 640);
    StartSignedIn();
    ASSERT_NE(run->Managers(), nullptr);
    renderer = Platform::SdlRenderer::Software(Platform::Screen::Width(), Platform::Screen::Height());
    Platform::FramePresenter::Options options;
    options.followScreen = true;
    presenter = std::make_unique<Platform::FramePresenter>(run->loop, *renderer, options);

    // Reading to the end of the list, which grows into the next episode, finishes two.
    std::set<int> finished;
    auto& dispatcher = run->Managers()->Resolve<Reader::ReadingProgressEventDispatcher>();
    Platform::Subscription reports = dispatcher.OnReadingProgressChanged().Subscribe(
        [&](const std::shared_ptr<Protocol::EpisodeResource>& episode, int, float progress) {
            // Full progress may be reported repeatedly for one episode; the set of ids still
            // counts it once.
            if (episode && progress >= 1.0f)
                finished.insert(episode->id);
        });
    const json titles =
        backEnd.GetJson("/api/v2/toons/toons?per_page=50&include=episodes", *run->Auth().Token())["data"];
    // The loop below reads episodes 0 and 1 of this title, so the served data must give the first
    // comic at least two.
    const auto comic = std::find_if(titles.begin(), titles.end(), [](const json& t) { return t["type"] == "comic"; });
    ASSERT_NE(comic, titles.end());
    auto& reader = run->Managers()->Resolve<Reader::ReadPageScreenManager>();
    for (int index = 0; index < 2; ++index) {
        reader.OpenOrUpdateAsync((*comic)["id"].get<int>(), (*comic)["episodes"][index]["id"].get<int>(), false);
        ASSERT_TRUE(run->WaitUntil([&] { return reader.Screen() && !reader.IsLoading(); }));
        // Scrolling stops once this pass has its episode: pass 0 ends at one finished, pass 1 at
        // two. If the list ran on and finished both in pass 0, pass 1 scrolls no further. Five
        // steps is the limit, so a list that reports nothing fails the check below instead of
        // looping forever.
        for (int step = 0; step < 5 && finished.size() <= static_cast<std::size_t>(index); ++step) {
            Platform::RecyclingScroller& list = *reader.Screen()->Scroller();
            // The size is read anew in each step because the list grows when the next episode
            // joins it.
            list.SetScrollPosition(list.ScrollSize());
            run->loop.RunFrames(3);
        }
    }
    EXPECT_GE(finished.size(), 2u);
    ASSERT_TRUE(Screens().HasScreen<Engagement::RateUsPopup>());
    const std::vector<std::string> names = AnalyticsEvents();
    // Exactly one report is expected, even if more than two episodes were finished.
    EXPECT_EQ(std::count(names.begin(), names.end(), "rate_game_condition_fulfilled"), 1);

    // Pictured over a plain page, as the reader behind would still be loading its pictures.
    Screens().CloseScreensExceptMain();
    run->Settle();
    // After the close above the front screen is the main one; it is hidden so that the backdrop is
    // what shows behind the popup.
    Screens().Screens().front()->GetNode().SetActive(false);
    Platform::Node& backdrop = run->Get<UILayers>().Screens().CreateChild("Backdrop");
    backdrop.Transform().FillParent();
    backdrop.AddComponent<Platform::Image>().SetColor(Platform::Color(0.93f, 0.93f, 0.95f, 1.0f));
    backdrop.SetAsFirstSibling();
    ASSERT_NE(Screens().CreateScreen<Engagement::RateUsPopup>(), nullptr);
    ASSERT_TRUE(run->WaitUntil([&] { return !run->Get<UiBlocker>().IsBlocked(); }));
    ExpectPicture("RateUsPopupPicture");

    // No, then the feedback popup's close button.
    Screens().FindScreen<Engagement::RateUsPopup>()->PressButton(0);
    run->loop.RunFrames(2);
    ASSERT_TRUE(Screens().HasScreen<Engagement::RateUsFeedbackPopup>());
    EXPECT_FALSE(Screens().HasScreen<Engagement::RateUsPopup>());
    ExpectPicture("RateUsFeedbackPopupPicture");
    Platform::Node* close = Screens().FindScreen<Engagement::RateUsFeedbackPopup>()->GetNode().FindInChildren("Close");
    ASSERT_NE(close, nullptr);
    close->GetComponent<Platform::Button>()->onClick.Invoke();
    run->Settle();
    EXPECT_FALSE(Screens().HasScreen<Engagement::RateUsFeedbackPopup>());
    // Pressing No and then closing the feedback popup leaves one result between them, not two.
    EXPECT_EQ(RateGameResults(), (std::vector<std::string>{"not_now"}));

    // The back key on the feedback popup, then the rate button.
    auto* feedback = Screens().CreateScreen<Engagement::RateUsFeedbackPopup>();
    ASSERT_NE(feedback, nullptr);
    run->Settle();
    feedback->OnBackButtonPressed();
    run->Settle();
    EXPECT_FALSE(Screens().HasScreen<Engagement::RateUsFeedbackPopup>());
    auto* popup = Screens().CreateScreen<Engagement::RateUsPopup>();
    ASSERT_NE(popup, nullptr);
    run->Settle();
    popup->PressButton(1);
    run->Settle();
    // The first entry is left from the steps above; the back key added "closed" and the rate
    // button "store_rating".
    EXPECT_EQ(RateGameResults(), (std::vector<std::string>{"not_now", "closed", "store_rating"}));
    ASSERT_FALSE(Device().OpenedUrls().empty());
    EXPECT_EQ(Device().OpenedUrls().back(), "https://play.google.com/store/apps/details?id=app.quillora.reader");

    // The support button of the profile screen, placed alone.
    Platform::Node& layer = run->Get<UILayers>().Screens();
    auto* button = Platform::TemplateRegistry::Shared().Instantiate<Analytics::SupportEmailButton>(
        Analytics::SupportEmailButton::TemplatePath, &layer, true, run->Managers());
    ASSERT_NE(button, nullptr);
    button->Press();
    // The store link is already in the list, so if the press opened nothing, that link would be
    // last and the prefix check would fail.
    const std::string mail = Device().OpenedUrls().back();
    EXPECT_EQ(mail.rfind("mailto:support@quillora.app?subject=Support%20request&body=", 0), 0u) << mail;
    // Spaces must be written as %20, since a plus sign in a mailto link stands for itself and
    // would show up in the mail.
    EXPECT_EQ(mail.find('+'), std::string::npos) << mail;
    // Decoded, the first piece is five line breaks followed by "OS: ", which leaves the user room
    // to write above the details. The values after most labels vary with device and build, so the
    // labels alone are matched.
    for (const char* line : {"%0A%0A%0A%0A%0AOS%3A%20", "%0ABuild%20version%3A%20", "%0ABackend%20ID%3A%20",
                             "%0ASource%3A%20Support%0A", "%0ARegion%3A%20"})
        EXPECT_NE(mail.find(line), std::string::npos) << line << " in " << mail;
    // The closing %0A makes the id match whole: without it, id 12 would also be found in a mail
    // that says 123.
    EXPECT_NE(mail.find("Backend%20ID%3A%20" + std::to_string(run->Profile().Id()) + "%0A"), std::string::npos);
}

} // namespace
} // namespace Orvane::E2e
