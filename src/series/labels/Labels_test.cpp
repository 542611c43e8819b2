/*
 * Tests the badge strips and the countdown label against a scene, a manual clock and a fake access
 * manager from the shared fixture. The strip tests set a record and compare the requested ids, and
 * where it matters the active child nodes too. The countdown tests move the clock by hand and run
 * frames, so no test waits for real time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/ui/Text.h"
#include "src/core/config/records/ToonLabelsConfig.h"
#include "src/core/util/DateExtensions.h"
#include "src/series/SeriesFixture_testsupport.h"
#include "src/series/labels/CardLabelTemplates.h"
#include "src/series/labels/ComicPageLabelsContainer.h"
#include "src/series/labels/ItemCardEpisodeLabelsContainer.h"
#include "src/series/labels/LibraryToonResourceLabelsContainer.h"
#include "src/series/labels/TimeLeftLabel.h"
#include "src/series/labels/ToonResourceLabelsContainer.h"

namespace Orvane::Series {
namespace {

using Strings = std::vector<std::string>;

// Each call to Strip adds a new node under the root, so cases in one test do not share instances.
// Templates and injection are both in place before a test sets data, because setting data creates
// the badges immediately.
class LabelsTest : public ::testing::Test, protected Testing::SeriesFixture {
protected:
    template <class T>
    T& Strip()
    {
        auto& strip = root.CreateChild("Strip").AddComponent<T>();
        strip.SetTemplates(CardLabelTemplates::Asset());
        strip.Inject(container);
        return strip;
    }

    // The labels shown, in sibling order, by the names of their templates' roots.
    static Strings Shown(const Platform::Node& strip)
    {
        // Hidden instances remain children of the strip, so the active flag is what separates
        // shown badges from kept ones.
        Strings names;
        for (const auto& child : strip.Children())
            if (child->ActiveSelf())
                names.push_back(child->Name());
        return names;
    }

    // An absent list and an empty one are different inputs: nullopt leaves the title without a
    // list, while Strings{} gives it one with no entries.
    static std::shared_ptr<Protocol::ToonResource> Labelled(std::optional<Strings> labels)
    {
        auto toon = Toon(5, "comic");
        toon->labels = std::move(labels);
        return toon;
    }
};

// The first case lists "up" before the others to prove that the order comes from the strip and not
// from the record.
TEST_F(LabelsTest, ATitleStripKeepsPremiumThenNewOrUpAndAtMostTwo)
{
    struct Case {
        const char* name;
        std::optional<Strings> labels;
        Strings requested;
        Strings shown;
    };
    const Case cases[] = {
        {"all three", Strings{"up", "premium", "new"}, {"premium", "new"}, {"Premium", "New"}},
        {"up alone", Strings{"up"}, {"up"}, {"Up"}},
        {"no list", std::nullopt, {}, {}},
        {"an unknown label", Strings{"hot"}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& strip = Strip<ToonResourceLabelsContainer>();
        strip.SetData(Labelled(c.labels));
        EXPECT_EQ(strip.RequestedLabels(), c.requested);
        EXPECT_EQ(Shown(strip.GetNode()), c.shown);
        // With nothing to show, the strip's own node must be off as well.
        EXPECT_EQ(strip.GetNode().ActiveSelf(), !c.shown.empty());
    }
}

// Three labels compete for two places here: the countdown takes the first, premium the second, and
// "new" is cut by the default limit.
TEST_F(LabelsTest, ALibraryStripPutsTheCountdownFirst)
{
    auto& strip = Strip<LibraryToonResourceLabelsContainer>();
    auto toon = std::make_shared<Protocol::LibraryToonResource>();
    toon->labels = Strings{"premium", "new"};
    // The 30 spare seconds keep the time left above three full hours, so the text reads hours=3.
    toon->nextEpisodeExpiresAt = static_cast<int>(Testing::ManualClock::NowUnix + 3 * 3600LL + 30);
    strip.SetData(toon);
    EXPECT_EQ(strip.RequestedLabels(), (Strings{"limited", "premium"}));
    EXPECT_EQ(Shown(strip.GetNode()), (Strings{"Limited", "Premium"}));
    // The countdown got the title's end at once.
    auto* countdown = strip.GetNode().Find("Limited")->GetComponent<TimeLeftLabel>();
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->EndTime(), DateExtensions::FromUnixTimeSeconds(*toon->nextEpisodeExpiresAt));
    EXPECT_EQ(strip.GetNode().Find("Limited/Text")->GetComponent<Platform::Text>()->GetText(), "time_h hours=3");

    toon = std::make_shared<Protocol::LibraryToonResource>(*toon);
    // Zero means no expiry, just like a missing value. The countdown gives up its place and "new"
    // moves back within the limit.
    toon->nextEpisodeExpiresAt = 0;
    strip.SetData(toon);
    EXPECT_EQ(strip.RequestedLabels(), (Strings{"premium", "new"}));
}

// The access flags are read again on each SetData, so the same record gives a different pass once
// a flag changes.
TEST_F(LabelsTest, TheSeriesPageStripNamesThePassTheTitleOffers)
{
    auto& strip = Strip<ComicPageLabelsContainer>();
    const auto premium = Labelled(Strings{"premium"});
    const auto record = std::make_shared<Protocol::ToonAccessData>();
    // Both passes are on offer, yet only the daily one may be named; the ad pass appears once the
    // daily flag is cleared.
    access.dailyPass = true;
    access.adPass = true;
    strip.SetData(record, premium);
    EXPECT_EQ(strip.RequestedLabels(), (Strings{"premium", "dailyPass"}));
    access.dailyPass = false;
    strip.SetData(record, premium);
    EXPECT_EQ(strip.RequestedLabels(), (Strings{"premium", "adPass"}));
    // Without an access record the manager is not asked, although the ad pass flag is still set.
    strip.SetData(nullptr, premium);
    EXPECT_EQ(strip.RequestedLabels(), (Strings{"premium"}));
}

// Covers both sides of the 24 hour default, a future release and a missing one, then repeats the
// 25 hour age under a wider bound.
TEST_F(LabelsTest, AnEpisodeIsUpWithinTheConfiguredHoursOfItsRelease)
{
    struct Case {
        const char* name;
        std::optional<std::int64_t> releasedSecondsAgo;
        bool up;
    };
    const Case cases[] = {
        {"23.5 hours ago", 23 * 3600 + 1800, true},
        {"25 hours ago", 25 * 3600, false},
        {"in the future", -3600, true},
        {"no release time", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& strip = root.CreateChild("Strip").AddComponent<ItemCardEpisodeLabelsContainer>();
        strip.SetTemplates(CardLabelTemplates::Asset());
        // Only the base injection runs, which supplies the container for creating badges. The
        // clock and the configuration then come from Construct, so the fixture's container cannot
        // provide a configuration record.
        strip.LabelsContainerBase::Inject(container);
        // No record: the shipped default of 24 hours.
        strip.Construct(clock, nullptr);
        auto episode = Episode(11, 1, Toon(5, "comic"));
        // The release time is cleared by no one: a case without a value relies on the episode
        // helper leaving it unset.
        if (c.releasedSecondsAgo)
            episode->releasedAt = static_cast<int>(Testing::ManualClock::NowUnix - *c.releasedSecondsAgo);
        strip.SetData(episode);
        EXPECT_EQ(strip.RequestedLabels(), c.up ? Strings{"up"} : Strings{});
    }
    auto config = std::make_shared<ToonLabelsConfig>();
    // The 25 hour age that failed above passes now, since 25 is within 30.
    config->maxHoursOffsetToShowUpLabelOnEpisodes = 30;
    // This strip gets no templates, so no badge is created; the requested ids are still computed,
    // and they are all that is checked.
    auto& strip = root.CreateChild("Strip").AddComponent<ItemCardEpisodeLabelsContainer>();
    strip.Construct(clock, config);
    auto episode = Episode(11, 1, Toon(5, "comic"));
    episode->releasedAt = static_cast<int>(Testing::ManualClock::NowUnix - 25 * 3600LL);
    strip.SetData(episode);
    EXPECT_EQ(strip.RequestedLabels(), Strings{"up"});
}

// Follows one strip through four records and holds on to the first premium node, so that a
// recreated instance would show up as a different pointer.
TEST_F(LabelsTest, InstancesAreMadeOnceReorderedAndOnlyHidden)
{
    auto& strip = Strip<ToonResourceLabelsContainer>();
    strip.SetData(Labelled(Strings{"premium", "new"}));
    Platform::Node* premium = strip.GetNode().Find("Premium");
    ASSERT_NE(premium, nullptr);

    strip.SetData(Labelled(Strings{"up"}));
    EXPECT_EQ(Shown(strip.GetNode()), Strings{"Up"});
    EXPECT_FALSE(premium->ActiveSelf());

    // Premium returns from hidden to shown. The three children are Premium, New and Up, one for
    // each id requested so far, which shows that nothing was created twice.
    strip.SetData(Labelled(Strings{"premium", "up"}));
    EXPECT_EQ(strip.GetNode().Find("Premium"), premium);
    EXPECT_EQ(strip.GetNode().ChildCount(), 3U);
    EXPECT_TRUE(premium->ActiveSelf());

    // To no labels: every instance hidden, then the strip itself.
    strip.SetData(Labelled(Strings{}));
    EXPECT_TRUE(Shown(strip.GetNode()).empty());
    EXPECT_FALSE(strip.GetNode().ActiveSelf());
    EXPECT_EQ(strip.GetNode().ChildCount(), 3U);
}

// Adds a stand-alone countdown, built in code and injected directly, with no strip around it to
// show or hide it.
class TimeLeftTest : public LabelsTest {
protected:
    TimeLeftLabel& Label()
    {
        Platform::Node& node = root.CreateChild("Countdown");
        TimeLeftLabel& label = CardLabelTemplates::BuildCountdown(node, 130);
        label.Inject(container);
        return label;
    }
    static std::string TextOf(const TimeLeftLabel& label)
    {
        return label.GetNode().Find("Text")->GetComponent<Platform::Text>()->GetText();
    }
};

// Smaller units are dropped and not rounded: 51 hours is 2 days and 3 hours and reads as 2 days,
// and 359 minutes reads as 5 hours. Only the last 30 seconds are raised, to one minute.
TEST_F(TimeLeftTest, TheTextNamesTheLargestWholeUnitLeft)
{
    struct Case {
        const char* name;
        TimeSpan left;
        std::string text;
    };
    const Case cases[] = {
        {"2 d 3 h", TimeSpan::FromHours(51), "time_d days=2"},
        {"5 h 59 min", TimeSpan::FromMinutes(359), "time_h hours=5"},
        {"59 min", TimeSpan::FromMinutes(59), "time_m minutes=59"},
        {"the last minute", TimeSpan::FromSeconds(30), "time_m minutes=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimeLeftLabel& label = Label();
        label.SetEndTime(clock.now + c.left);
        EXPECT_EQ(TextOf(label), c.text);
        EXPECT_TRUE(label.GetNode().ActiveSelf());
    }
}

// The end time is set once; later changes must come from the label's own frame update as the clock
// moves.
TEST_F(TimeLeftTest, ALiveLabelFollowsTheClockUntilTheEndAndThenHides)
{
    TimeLeftLabel& label = Label();
    label.SetEndTime(clock.now + TimeSpan::FromMinutes(2));
    EXPECT_EQ(TextOf(label), "time_m minutes=2");

    // 59 seconds remain after this step, which is under a minute and still reads as 1.
    clock.now = clock.now + TimeSpan::FromSeconds(61);
    loop.RunFrames(1);
    EXPECT_EQ(TextOf(label), "time_m minutes=1");

    // The clock is now 121 seconds on, one second past the end, so the next frame clears the text
    // and hides the label.
    clock.now = clock.now + TimeSpan::FromSeconds(60);
    loop.RunFrames(1);
    EXPECT_EQ(TextOf(label), "");
    EXPECT_FALSE(label.GetNode().ActiveSelf());
    // Hidden, it keeps its end time.
    EXPECT_NE(label.EndTime(), DateTime());

    // Frames keep running after the label is destroyed, to check that the loop copes with its
    // absence.
    label.GetNode().Destroy();
    loop.RunFrames(2);
}

} // namespace
} // namespace Orvane::Series
