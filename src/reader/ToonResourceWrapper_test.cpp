/*
 * Drives a real ToonResourceWrapper through its public calls and checks the loaded run, the
 * neighbour answers, the logged errors and the number of events raised. The fixture subscribes a
 * counter to each of the three events and reads the run back through LoadedEpisodes, so the tests
 * compare plain ids and counts. Titles come from MakeToon, whose episode ids start at 100.
 */
#include "src/reader/ToonResourceWrapper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "src/core/logging/ErrorLines_testsupport.h"
#include "src/reader/ReaderFixtures_testsupport.h"

namespace Orvane::Reader {
namespace {

using Orvane::Testing::ErrorLines;
using ::testing::ElementsAre;

class ToonResourceWrapperTest : public ::testing::Test {
protected:
    ToonResourceWrapperTest()
    {
        updated = wrapper.OnToonResourceUpdated().Subscribe([this] { ++updatedCount; });
        current = wrapper.OnCurrentEpisodeChanged().Subscribe([this] { ++currentCount; });
        others = wrapper.OnOtherFormatsToonResourcesUpdated().Subscribe([this] { ++othersCount; });
    }

    std::vector<int> Loaded() const
    {
        std::vector<int> ids;
        for (const auto& episode : wrapper.LoadedEpisodes())
            ids.push_back(episode->id);
        return ids;
    }

    // Declared before the wrapper, which keeps a reference to this manager and so has to be
    // destroyed first.
    Testing::ReaderLocalization localization;
    ToonResourceWrapper wrapper{*localization.manager};
    int updatedCount = 0, currentCount = 0, othersCount = 0;
    // Declared last so that the subscriptions are destroyed first, before the counters their
    // handlers write and the wrapper whose events they watch.
    Platform::Subscription updated, current, others;
};

TEST_F(ToonResourceWrapperTest, NeighbourQuestionsAtTheFirstMiddleAndLastEpisode)
{
    struct Case {
        int episodeId;
        bool hasPrevious, hasNext;
        std::vector<int> loadable;
    };
    // Episodes 100..104.
    for (const Case& c :
         {Case{100, false, true, {101}}, Case{102, true, true, {101, 103}}, Case{104, true, false, {103}}}) {
        // The same wrapper takes a new title for each case, so the single loaded id checked below
        // also shows that the previous run was dropped.
        wrapper.Initialize(Testing::MakeToon(7, "comic", 5), c.episodeId);
        EXPECT_EQ(wrapper.HasPreviousDownloadableEpisode(), c.hasPrevious) << c.episodeId;
        EXPECT_EQ(wrapper.HasNextDownloadableEpisode(), c.hasNext) << c.episodeId;
        EXPECT_EQ(wrapper.IsPreviousEpisodeCanBeLoaded(), c.hasPrevious) << c.episodeId;
        EXPECT_EQ(wrapper.IsNextEpisodeCanBeLoaded(), c.hasNext) << c.episodeId;
        std::vector<int> loadable;
        // The probe starts and ends one id outside 100..104, so unknown ids have to answer false
        // as well.
        for (int id = 99; id <= 105; ++id)
            if (wrapper.IsEpisodeLoadable(id))
                loadable.push_back(id);
        EXPECT_EQ(loadable, c.loadable) << c.episodeId;
        std::shared_ptr<EpisodeResource> next;
        EXPECT_EQ(wrapper.TryGetNextEpisode(c.episodeId, next), c.hasNext) << c.episodeId;
        EXPECT_EQ(next != nullptr, c.hasNext);
        EXPECT_EQ(Loaded(), std::vector<int>{c.episodeId});
        EXPECT_EQ(wrapper.CurrentEpisodeId(), c.episodeId);
    }
    EXPECT_EQ(updatedCount, 3);
    EXPECT_EQ(currentCount, 0) << "initialising is not a change of the current episode";
}

TEST_F(ToonResourceWrapperTest, AppendingGrowsTheRunAndMovesWhatIsLoadable)
{
    wrapper.Initialize(Testing::MakeToon(7, "comic", 5), 102);
    // Appending leaves 102 current. It is now the first of the run 102..103 but not the last, so
    // only the episode before it stays loadable.
    wrapper.AppendLoadedEpisode(103);
    EXPECT_EQ(Loaded(), (std::vector<int>{102, 103}));
    EXPECT_TRUE(wrapper.IsEpisodeLoadable(101));
    EXPECT_FALSE(wrapper.IsEpisodeLoadable(104)) << "the current episode is not the last loaded one";

    // With 103 current the loadable side flips: 104 follows the end of the run, while 101 borders
    // on 102, which is no longer current.
    wrapper.SetCurrentEpisode(103);
    EXPECT_FALSE(wrapper.IsEpisodeLoadable(101));
    EXPECT_TRUE(wrapper.IsEpisodeLoadable(104));
    EXPECT_TRUE(wrapper.IsEpisodeLoaded(103));
    EXPECT_FALSE(wrapper.IsEpisodeLoaded(104));
    EXPECT_EQ(wrapper.GetMaxLoadedEpisode()->id, 103);

    // 101 is not loadable at this point, yet the append is accepted: it does not ask
    // IsEpisodeLoadable. The id added last still comes first in reading order.
    wrapper.AppendLoadedEpisode(101);
    EXPECT_EQ(Loaded(), (std::vector<int>{101, 102, 103}));
}

TEST_F(ToonResourceWrapperTest, ANeighbourWithoutTheAppLanguageIsNotDownloadableButStillLoadable)
{
    // One locale list per episode, 100 to 102: the first differs from the second only in case, and
    // the third has no English.
    wrapper.Initialize(Testing::MakeToon(7, "comic", {{"EN"}, {"en"}, {"fr", "xx"}}), 101);
    EXPECT_FALSE(wrapper.HasNextDownloadableEpisode());
    EXPECT_EQ(wrapper.GetNextDownloadableEpisode(), nullptr);
    EXPECT_FALSE(wrapper.HasNextEpisode());
    EXPECT_TRUE(wrapper.IsEpisodeLoadable(102));
    std::shared_ptr<EpisodeResource> next;
    EXPECT_TRUE(wrapper.TryGetNextEpisode(101, next));
    EXPECT_EQ(next->locales, (std::vector<std::string>{"fr"})) << "unknown codes are dropped";
    EXPECT_TRUE(wrapper.HasPreviousDownloadableEpisode()) << "codes are compared in their canonical form";
    EXPECT_EQ(wrapper.GetPreviousEpisode()->id, 100);
    // Initialising has to set the episode's link to its title.
    EXPECT_EQ(wrapper.GetEpisode(101)->toon, wrapper.GetToonResource());
}

TEST_F(ToonResourceWrapperTest, BadEpisodeIdsAreLoggedAndChangeNothing)
{
    EXPECT_THROW(wrapper.Initialize(Testing::MakeToon(7, "comic", 3), 555), std::invalid_argument);
    wrapper.Initialize(Testing::MakeToon(7, "comic", 3), 101);
    // Created after the throwing call, so the lines expected below come from the calls that
    // follow.
    ErrorLines errors;
    wrapper.AppendLoadedEpisode(101);
    wrapper.AppendLoadedEpisode(555);
    // Already current, so this adds no line to the four expected and raises no event.
    wrapper.SetCurrentEpisode(101);
    wrapper.SetCurrentEpisode(555);
    EXPECT_EQ(wrapper.GetEpisode(556), nullptr);
    EXPECT_THAT(errors.On("ToonResourceWrapper"),
                ElementsAre("EpisodeId is already marked as loaded", "Episode index not found, episodeId = 555",
                            "Episode not found in toonResource, episodeId = 555",
                            "Episode resource not found, episodeId = 556"));
    EXPECT_EQ(Loaded(), std::vector<int>{101});
    EXPECT_EQ(currentCount, 0);
    // 102 is not in the loaded run, which holds just 101, and still becomes current: being in the
    // title is enough.
    wrapper.SetCurrentEpisode(102);
    EXPECT_EQ(currentCount, 1);
}

TEST_F(ToonResourceWrapperTest, TheSameOtherFormatsListRaisesItsEventOnce)
{
    auto list = std::make_shared<const std::vector<std::shared_ptr<ToonResource>>>();
    wrapper.SetOtherFormatToonResources(list);
    wrapper.SetOtherFormatToonResources(list);
    EXPECT_EQ(othersCount, 1);
    // As empty as the first list but a different object, which counts as a change.
    wrapper.SetOtherFormatToonResources(std::make_shared<const std::vector<std::shared_ptr<ToonResource>>>());
    EXPECT_EQ(othersCount, 2);
}

TEST_F(ToonResourceWrapperTest, EpisodesDoNotKeepTheirTitleAliveOnceTheReaderLetsGo)
{
    std::weak_ptr<ToonResource> weak;
    {
        auto toon = Testing::MakeToon(7, "comic", 2);
        weak = toon;
        wrapper.Initialize(toon, 100);
        // Replacing title 7 makes the wrapper let go of it. After the scope ends, only links from
        // its own episodes could still keep it alive.
        wrapper.Initialize(Testing::MakeToon(8, "comic", 2), 100);
    }
    EXPECT_TRUE(weak.expired());
}

} // namespace
} // namespace Orvane::Reader
