#include "tests/e2e/E2eTest_testsupport.h"

#include "platform/input/EventSystem.h"
#include "platform/input/TestInputDriver.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "src/core/storage/AppPreferences.h"
#include "src/reader/IReadPageScreenManager.h"
#include "src/reader/controls/ReadPageHintController.h"
#include "src/reader/screen/ReadPageScreen.h"
#include "src/reader/screen/ReadPageScreenManager.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/UiBlocker.h"
#include "src/screens/hints/Hint.h"
#include "src/screens/hints/HintCard.h"

#include <gtest/gtest.h>

namespace Orvane::E2e {
namespace {

using nlohmann::json;

// The reader's coach marks in the app started through its phase tables, with the app's own
// "hints_config" default (the back end serves no remote record).
class ReaderHintsTest : public E2eTest {
protected:
    void SetUp() override
    {
        StartSignedIn();
        ASSERT_NE(run->Managers(), nullptr);
        events = std::make_unique<Platform::EventSystem>(run->loop);
        input = std::make_unique<Platform::TestInputDriver>(run->loop, *events);
        const json title = backEnd.GetJson("/api/v2/toons/toons/1?include=episodes", *run->Auth().Token())["data"];
        ASSERT_EQ(title.at("type"), "comic");
        episodeId = title.at("episodes").at(0).at("id").get<int>();
    }
    void TearDown() override
    {
        input.reset();
        events.reset();
        E2eTest::TearDown();
    }

    Reader::ReadPageScreenManager& Reader() { return run->Managers()->Resolve<Reader::ReadPageScreenManager>(); }
    Reader::ReadPageHintController* Hints() const
    {
        Reader::ReadPageScreen* screen = run->Managers()->Resolve<Reader::ReadPageScreenManager>().Screen();
        return screen ? screen->GetNode().GetComponent<Reader::ReadPageHintController>() : nullptr;
    }
    bool OpenComic()
    {
        run->Managers()->Resolve<Reader::IReadPageScreenManager>().OpenOrUpdateAsync(1, episodeId, false);
        // Taps reach the hint only once the open flow's input blocker has gone.
        UiBlocker& blocker = run->Get<UiBlocker>();
        return run->WaitUntil(
            [&] { return Reader().Screen() && !Reader().IsLoading() && Hints() && !blocker.IsBlocked(); });
    }
    bool CloseReader()
    {
        auto& screens = run->Managers()->Resolve<ScreenManager>();
        screens.CloseScreen(*Reader().Screen(), true, true);
        return run->WaitUntil([&] { return !Reader().Screen() && !screens.HasScreen<Reader::ReadPageScreen>(); });
    }
    void TapCard(const Hint& hint)
    {
        const Platform::Rect card = hint.GetNode().Find("Card")->Transform().GetWorldRect();
        input->Tap({card.x + card.width / 2, card.y + card.height / 2});
    }
    int Preference(const std::string& key)
    {
        return run->Project().Resolve<StorageSystem::AppPreferences>().GetInt(key);
    }
    std::vector<json> Events(const std::string& name)
    {
        std::vector<json> found;
        for (json& event : EventLines(run->FlushedAnalyticsFile()))
            if (event["name"] == name)
                found.push_back(std::move(event));
        return found;
    }

    int episodeId = 0;
    std::unique_ptr<Platform::EventSystem> events;
    std::unique_ptr<Platform::TestInputDriver> input;
};

TEST_F(ReaderHintsTest, TheScrollHintShowsOnTheSecondVisitAndATapAfterItsStayClosesAndCountsIt)
{
    // A first visit whose hint is left alone: it goes with the screen and is not counted.
    ASSERT_TRUE(OpenComic());
    EXPECT_EQ(Preference("ReadPageScreenViewCount"), 1);
    ASSERT_TRUE(CloseReader());
    EXPECT_EQ(Preference("ReadPageScrollHint"), 0);

    ASSERT_TRUE(OpenComic());
    EXPECT_EQ(Preference("ReadPageScreenViewCount"), 2);
    Reader::ReadPageHintController& hints = *Hints();
    ASSERT_EQ(hints.CurrentHint(), HintType::ReadPageScrollHint);
    Hint* hint = hints.CurrentHintView();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->GetNode().Parent()->Name(), "Hints");
    // The clock of a wait follows real time while the episode's pictures arrive, so by now the
    // hint may be past its stay: the hurried tap is the hint's own unit test.
    ASSERT_TRUE(run->WaitUntil([&] { return hint->IsShown(); }));
    ASSERT_EQ(Events("hint_showed").size(), 2u);
    EXPECT_EQ(Events("hint_showed").back()["params"]["screen_id"], "toon_read_page");

    run->loop.Advance(HintCard::StaySeconds * 1000.0);
    ASSERT_EQ(hints.CurrentHintView(), hint);
    TapCard(*hint);
    ASSERT_TRUE(run->WaitUntil([&] { return hints.CurrentHint() != HintType::ReadPageScrollHint; }));
    EXPECT_EQ(Preference("ReadPageScrollHint"), 1);
    const std::vector<json> hidden = Events("hint_hidden");
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_EQ(hidden[0]["params"]["hint_id"], "ReadPageScrollHint");
    EXPECT_EQ(hidden[0]["params"]["screen_id"], "toon_read_page");
    EXPECT_FALSE(hidden[0]["params"].contains("complete_date")) << "the scroll hint may show once more";
    // The second visit's own hint follows the first.
    EXPECT_EQ(hints.CurrentHint(), HintType::ReadPageShowUiHint);
}

} // namespace
} // namespace Orvane::E2e
