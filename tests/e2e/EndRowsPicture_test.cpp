/*
 * Draws the rows that follow a comic episode in the reader, with the next episode locked, and
 * compares the frame with a reference picture. The app is started for its services, such as
 * client, profile, localization and storage, while the reader's screen lives in a rig of its own.
 * The clock, the access data and the analytics come from the test side. The test opens the first
 * episode, jumps to the next-episode row, sends the access record as an update and captures once
 * texts, pictures and animations have come to rest.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "platform/render/SdlRenderer.h"
#include "platform/ui/Text.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/backend/records/ToonIncludeFlags.h"
#include "src/backend/records/ToonTypeFlags.h"
#include "src/backend/requests/catalogue/ListPublishedToonsRequest.h"
#include "src/core/localization/LocalizationManager.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/reader/ReadPageViewModelProviderController.h"
#include "src/reader/ReaderFixtures_testsupport.h"
#include "src/reader/ToonReadingProgressService.h"
#include "src/reader/controls/ReadPageNextButtonViewController.h"
#include "src/reader/navigation/BreathAnimation.h"
#include "src/reader/screen/ReaderScreenRig_testsupport.h"
#include "src/series/cards/CardTemplates.h"
#include "src/series/cards/ItemCardEpisodeComic.h"
#include "src/series/labels/TimeLeftLabel.h"
#include "src/ui/ContentLoaderPool.h"
#include "src/ui/LoadableImage.h"

#include <gtest/gtest.h>

namespace Orvane::E2e {
namespace {

// Shared by the rig and the renderer. The captured frame is checked against them before it is
// compared with the reference.
constexpr int W = 360;
constexpr int H = 640;

// Swallows the analytics of the rig's reader. The using declaration keeps the base's other
// SendEvent overloads visible, which the override would otherwise hide.
class QuietEvents final : public Analytics::IAnalyticsController {
public:
    using Analytics::IAnalyticsController::SendEvent;
    void SendEvent(std::string_view, Analytics::AnalyticsOptions, bool,
                   const std::vector<Analytics::EventParameter>&) override
    {
    }
};

// The rows below a comic episode, its next episode locked: the reader's own card template is
// the series module's comic card.
class EndRowsPictureTest : public E2eTest {
protected:
    void SetUp() override
    {
        // Comes first because everything below takes its services from the running app.
        StartSignedIn();
        // Registered before the rig is built, so that the template is there when the reader
        // creates its rows.
        Series::CardTemplates::Register(Platform::TemplateRegistry::Shared());
        progress = std::make_unique<Reader::ToonReadingProgressService>(run->Client(), run->Profile());
        rig = std::make_unique<Reader::Testing::ReaderRig>(
            run->loop, run->Client(), run->Get<Localization::LocalizationManager>(),
            run->Get<StorageSystem::AccountSpecificStorage>(), run->Profile(), run->Profile(), events,
            run->Get<UI::ContentLoaderPool>(), nullptr, W, H,
            [this](Platform::Container& c) {
                // Bound as existing instances that the fixture owns, so both must live longer than
                // the rig's container.
                c.Bind<ITimeManager>().FromInstance(clock);
                c.Bind<Reader::ToonReadingProgressService>().FromInstance(*progress);
            },
            Reader::Testing::ReaderRig::Units::Phone);
        renderer = Platform::SdlRenderer::Software(W, H);
        Platform::FramePresenter::Options options;
        options.followScreen = true;
        presenter = std::make_unique<Platform::FramePresenter>(run->loop, *renderer, options);
    }
    void TearDown() override
    {
        // Users go before what they use: the presenter before the loop, the rig before the
        // progress service, and the app last, in the base class.
        presenter.reset();
        rig.reset();
        progress.reset();
        E2eTest::TearDown();
    }

    std::shared_ptr<Protocol::ToonResource> FirstComicWithEpisodes()
    {
        auto request = std::make_shared<Protocol::ListPublishedToonsRequest>();
        request->typeFilter = Protocol::ToonTypeFlags::All;
        request->includeFlags = Protocol::ToonIncludeFlags::Episodes;
        request->perPage = 50;
        auto sending = request->SendAsync(run->Client());
        // An EXPECT, since gtest's ASSERT macros return without a value and cannot stand in a
        // function that returns one.
        EXPECT_TRUE(run->WaitFor(sending) && sending.IsCompletedSuccessfully());
        // Two episodes are the least the test can work with, one to read and one to lock. The
        // filter lets other types through, so the type is checked here.
        for (const auto& toon : *sending.GetResult()->data)
            if (toon->type == "comic" && toon->episodes && toon->episodes->size() >= 2)
                return toon;
        return nullptr;
    }

    // Searched by episode id on each call, because the scroller creates and reuses its row views.
    // Null means that no card shows this episode at the moment.
    Series::ItemCardEpisodeComic* Card(int episodeId) const
    {
        for (auto* card : rig->Screen()->GetNode().GetComponentsInChildren<Series::ItemCardEpisodeComic>())
            if (card->EpisodeResource() && card->EpisodeResource()->id == episodeId)
                return card;
        return nullptr;
    }

    // This and the following members are declared before the rig that uses them, so they are also
    // destroyed after it.
    Reader::Testing::ManualTime clock;
    QuietEvents events;
    std::unique_ptr<Reader::ToonReadingProgressService> progress;
    std::unique_ptr<Reader::Testing::ReaderRig> rig;
    std::unique_ptr<Platform::SdlRenderer> renderer;
    std::unique_ptr<Platform::FramePresenter> presenter;
};

TEST_F(EndRowsPictureTest, TheNextEpisodeRowShowsTheLockedCardWithItsPrice)
{
    const auto toon = FirstComicWithEpisodes();
    ASSERT_NE(toon, nullptr);
    const int first = toon->episodes->at(0)->id;
    const int second = toon->episodes->at(1)->id;
    auto record = std::make_shared<Protocol::ToonAccessData>();
    record->episodePrice = 5;
    // The episode list is optional, so it has to be created before entries can be added.
    record->episodes.emplace();
    for (const int id : {first, second}) {
        Protocol::EpisodeAccessData entry;
        entry.episodeId = id;
        // True for the first episode and false for the second, which makes the second one the
        // locked card.
        entry.hasAccess = id == first;
        record->episodes->push_back(entry);
    }
    // Handed to the rig before the reader opens, so the opening already finds the first episode
    // accessible and is not blocked.
    rig->access.data = record;
    rig->Manager().OpenOrUpdateAsync(toon->id, first, false);
    ASSERT_TRUE(run->WaitUntil([&] { return !rig->Manager().IsLoading() && rig->Screen() && !rig->Blocked(); }));

    const auto& rows = rig->Screen()->ViewModelProviderController()->ViewModels();
    const auto row = std::find_if(rows.begin(), rows.end(), [](const Reader::ReadPageViewModel& model) {
        return model.Type() == Reader::ReadPageViewModelType::NextEpisode;
    });
    ASSERT_NE(row, rows.end());
    // The distance from the first row is the data index: with twelve rows before it, the row has
    // index 12.
    rig->Screen()->Scroller()->JumpToDataIndex(static_cast<int>(row - rows.begin()), 0.5f, 0.5f);
    ASSERT_TRUE(run->WaitUntil([&] { return Card(second) != nullptr; }));
    // As the access manager tells every view of a record it stored; the progress then comes
    // from the back end (the bars' buttons already asked for it, so it is fetched again).
    progress->InvalidateCache(toon->id);
    rig->access.OnToonAccessDataUpdated().Invoke(toon->id, record);
    // The card is fetched again on each poll, since the update may have given the row another
    // view.
    ASSERT_TRUE(run->WaitUntil([&] {
        auto* card = Card(second);
        return card && card->State() == Series::ItemCardEpisodeComicState::Closed;
    }));
    Series::ItemCardEpisodeComic* card = Card(second);
    // The 5 is the episode price set in the record above.
    EXPECT_EQ(card->GetNode().Find("State/Closed/UnlockText")->GetComponent<Platform::Text>()->GetText(),
              "Unlock for 5");
    EXPECT_EQ(card->GetNode().Find("Info/Description")->GetComponent<Platform::Text>()->GetText(), "Episode 2");
    // The episode's last page above the rows arrives in its own time.
    ASSERT_TRUE(run->WaitUntil([&] {
        // The base class's check walks the app's scene, which does not hold the rig's screen, so
        // the same conditions are applied here.
        for (auto* image : rig->Screen()->GetNode().GetComponentsInChildren<UI::LoadableImage>())
            if (image->GetNode().ActiveInHierarchy() && !image->Url().empty() && !image->IsLoaded())
                return false;
        return true;
    }));
    // The next-episode button starts breathing once it has been idle on screen long enough; it
    // is let start here and put at rest below, so that a start during the picture cannot show.
    auto* next = rig->Screen()->GetNode().GetComponentInChildren<Reader::ReadPageNextButtonViewController>();
    ASSERT_NE(next, nullptr);
    // At most 200 steps of 100 milliseconds, 20 seconds on the manual clock. The small steps stop
    // the clock soon after the animation has started.
    for (int step = 0; step < 200 && !next->IsAnimationLaunched(); ++step)
        run->loop.Advance(100);
    ASSERT_TRUE(next->IsAnimationLaunched());

    run->Settle();
    // The reader's screen is the rig's, outside the scene the rest goes through.
    for (auto* breath : rig->Screen()->GetNode().GetComponentsInChildren<Reader::BreathAnimation>())
        breath->Kill();
    // Two frames run with the animation stopped before the picture is taken.
    run->loop.RunFrames(2);
    int w = 0, h = 0;
    const std::vector<std::uint8_t> frame = presenter->Capture(w, h);
    ASSERT_EQ(w, W);
    ASSERT_EQ(h, H);
    Platform::Testing::ExpectFrameMatchesReference(
        frame, W, H, std::string(QUILLORA_SOURCE_DIR) + "/tests/e2e/EndRowsPicture_reference.png", "EndRowsPicture");

    // The title bar's time-limited badge counts down with the app's own label, made when the
    // bar first shows.
    Platform::Node* badge = rig->Screen()->GetNode().FindInChildren("DailyPassBadge");
    ASSERT_NE(badge, nullptr);
    // Done after the capture, so that the badge cannot appear in the reference picture.
    badge->Parent()->SetActive(true);
    EXPECT_FALSE(badge->GetComponentsInChildren<Series::TimeLeftLabel>(true).empty());
}

} // namespace
} // namespace Orvane::E2e
