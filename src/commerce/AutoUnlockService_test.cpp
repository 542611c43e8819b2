/*
 * Checks the per-title auto-unlock setting on the real service, over an in-memory storage and an
 * analytics double that writes to a journal. The tests change or read the setting through the
 * service and then compare what it left behind: the journal lines, the number of saves and the
 * stored sets. The fake user profile decides the account, so switching it between two calls points
 * the same service object at another record.
 */
#include "src/commerce/AutoUnlockService.h"

#include "src/commerce/AutoUnlockData.h"
#include "src/commerce/CommerceTestParameters_testsupport.h"
#include "src/reader/ReaderFixtures_testsupport.h"
#include "src/screens/ScreenStackFixture_testsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvane::Commerce::Testing {
namespace {

using Orvane::Testing::Journal;
using Orvane::Testing::RecordingAnalytics;

class AutoUnlockServiceTest : public ::testing::Test {
protected:
    std::set<int> Stored(int userId)
    {
        // The key joins the record type and the account id, so account 1 is found as
        // "AutoUnlockData.user_1". Looking in the storage directly shows what was written,
        // independent of what the service answers.
        const auto found = storage.records.find("AutoUnlockData.user_" + std::to_string(userId));
        if (found == storage.records.end())
            return {};
        // The cast is unchecked and relies on the key naming the type of the record.
        const auto& ids = static_cast<AutoUnlockData*>(found->second.get())->autoUnlockEnabledToonIds;
        return ids ? *ids : std::set<int>{};
    }

    // The members below are built in this order from earlier ones: the analytics double needs the
    // journal, the account storage needs the user and the storage, and the service comes after all
    // of them.
    Journal journal;
    RecordingAnalytics analytics{journal};
    EpisodeParametersDouble parameters;
    Reader::Testing::MemoryStorage storage;
    Reader::Testing::FakeUserProfile user;
    StorageSystem::AccountSpecificStorage accountStorage{user, storage};
    AutoUnlockService service{analytics, parameters, accountStorage};
    std::shared_ptr<Protocol::EpisodeResource> episode = MakeEpisode(31, 4);
};

TEST_F(AutoUnlockServiceTest, OnlyAChangeIsWrittenAndReported)
{
    struct Step {
        int toonId;
        bool enabled;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> events;
        int saves;
        std::set<int> stored;
    };
    const std::string on = "auto_unlock_settings_changed episode_id=31 episode_number=4 condition=True";
    const std::string off = "auto_unlock_settings_changed episode_id=31 episode_number=4 condition=False";
    // An event names the episode and not the title, so in "two titles" enabling 7 and enabling 9
    // give the same line twice. The last step takes 9 away again: three events, three saves, and 7
    // is left.
    const std::vector<Case> cases = {
        {"enable", {{7, true}}, {on}, 1, {7}},
        {"enable twice", {{7, true}, {7, true}}, {on}, 1, {7}},
        {"disable a title that never had it", {{7, false}}, {}, 0, {}},
        {"enable, then disable", {{7, true}, {7, false}}, {on, off}, 2, {}},
        {"two titles", {{7, true}, {9, true}, {9, false}}, {on, on, off}, 3, {7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Storage and service are new for each case, so no title carries over; the journal is
        // shared and has to be cleared instead.
        Reader::Testing::MemoryStorage fresh;
        StorageSystem::AccountSpecificStorage freshAccount{user, fresh};
        journal.clear();
        AutoUnlockService subject{analytics, parameters, freshAccount};
        for (const Step& step : c.steps)
            subject.EnableAutoUnlock(step.toonId, episode, step.enabled);
        EXPECT_EQ(journal, c.events);
        EXPECT_EQ(fresh.saves, c.saves);
        // The steps use no titles but 7 and 9, so asking for both compares the whole expected set.
        for (int toonId : {7, 9})
            EXPECT_EQ(subject.IsAutoUnlockEnabled(toonId), c.stored.count(toonId) != 0) << toonId;
    }
}

TEST_F(AutoUnlockServiceTest, AFreshAccountHasNoTitleAndReadingWritesNothing)
{
    // Zero and a negative id are asked for as well: an unknown id reads as off and creates no
    // save.
    for (int toonId : {0, 1, 7, -3})
        EXPECT_FALSE(service.IsAutoUnlockEnabled(toonId));
    EXPECT_EQ(storage.saves, 0);
    EXPECT_TRUE(journal.empty());
}

TEST_F(AutoUnlockServiceTest, EachAccountReadsItsOwnRecord)
{
    user.Switch(1);
    service.EnableAutoUnlock(7, episode, true);
    user.Switch(2);
    // Account 2 is read before it has enabled anything, so a true here would mean that account 1's
    // set leaked over.
    EXPECT_FALSE(service.IsAutoUnlockEnabled(7));
    service.EnableAutoUnlock(9, episode, true);
    user.Switch(1);
    EXPECT_TRUE(service.IsAutoUnlockEnabled(7));
    EXPECT_FALSE(service.IsAutoUnlockEnabled(9));
    EXPECT_EQ(Stored(1), std::set<int>{7});
    EXPECT_EQ(Stored(2), std::set<int>{9});
}

TEST_F(AutoUnlockServiceTest, AStoredRecordWithoutItsSetReadsAsEmpty)
{
    auto stored = accountStorage.GetOrNew<AutoUnlockData>();
    ASSERT_TRUE(stored);
    // Leaves a record that exists but has a null set, which differs from having no record. Reading
    // must give false, and enabling must still end with 7 in the set.
    stored->autoUnlockEnabledToonIds.reset();
    EXPECT_FALSE(service.IsAutoUnlockEnabled(7));
    service.EnableAutoUnlock(7, episode, true);
    EXPECT_EQ(Stored(user.userId), std::set<int>{7});
}

TEST_F(AutoUnlockServiceTest, AnEpisodeBoughtOnItsOwnIsReportedWithItsVersionAndAccess)
{
    Protocol::EpisodeAccessData timeLimited;
    // With just an expiry set, the access type is expected as time_pass.
    timeLimited.accessExpiresAt = "1900000000";
    service.SendAutoUnlockEpisodeEvent(*episode, &timeLimited, 3);
    // No entry for the episode: it was neither free nor open, so it was bought with coins.
    service.SendAutoUnlockEpisodeEvent(*episode, nullptr, 5);
    EXPECT_EQ(journal, (Journal{"auto_unlock_episode episode_id=31 episode_number=4 content_version=3 "
                                "content_access_type=time_pass",
                                "auto_unlock_episode episode_id=31 episode_number=4 content_version=5 "
                                "content_access_type=coins"}));
    EXPECT_EQ(storage.saves, 0);
}

} // namespace
} // namespace Orvane::Commerce::Testing
