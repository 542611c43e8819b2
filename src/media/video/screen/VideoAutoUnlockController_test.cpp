/*
 * Drives the auto-unlock controller over the model rig and a recording access double, and checks
 * when it spends coins and how often. AutoUnlockRig wires these together with a balance the test
 * can change. The tests report progress or ask for an episode directly, run loop frames so that
 * the coroutines advance, and compare the recorded fetches, unlocks and events. Leaving `release`
 * uncompleted keeps a fetch pending, which is how overlapping requests are made, and `failure`
 * makes the fetch throw.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "src/media/video/screen/VideoAutoUnlockController.h"
#include "src/media/video/screen/VideoScreenRig_testsupport.h"

namespace Orvane::Media {
namespace {

using ::testing::ElementsAre;
using Testing::VideoModelRig;

// Fresh access records with a price; every fetch and silent unlock is recorded. A set failure
// makes the fetch throw.
class SilentUnlockAccess final : public Commerce::Testing::ToonsAccessManagerStub {
public:
    Platform::Task<std::shared_ptr<Protocol::ToonAccessData>> GetToonAccess(int toonId, bool forceRequest,
                                                                            Platform::CancellationToken) override
    {
        // Recorded before the failure is thrown, so failed fetches count too. A forced fetch for
        // title 21 reads "21 forced", a plain one "21".
        fetches.push_back(std::to_string(toonId) + (forceRequest ? " forced" : ""));
        if (failure)
            throw std::runtime_error(*failure);
        // The task is taken when the fetch starts, so a test that wants to hold the fetch has to
        // replace `release` before it triggers the controller.
        Platform::Task<> waiting = release.GetTask();
        co_await waiting;
        co_return data;
    }
    const Protocol::EpisodeAccessData* GetEpisodeAccessData(const Protocol::ToonAccessData& access,
                                                            int episodeId) const override
    {
        // The result points into the record's own list and is valid as long as that record is; a
        // record without a list gives null.
        if (access.episodes)
            for (const Protocol::EpisodeAccessData& episode : *access.episodes)
                if (episode.episodeId == episodeId)
                    return &episode;
        return nullptr;
    }
    std::optional<DateTime> GetAccessExpiresAt(const Protocol::ToonAccessData&, int) const override
    {
        return std::nullopt;
    }
    Platform::Task<bool> UnlockEpisodeSilently(int toonId, int episodeId, Commerce::AccessType) override
    {
        // Reports success but leaves `data` as it was, so a second attempt would find the episode
        // still locked and show up as a second unlock.
        unlocks.push_back(std::to_string(toonId) + "/" + std::to_string(episodeId));
        co_return true;
    }

    std::shared_ptr<Protocol::ToonAccessData> data;
    std::optional<std::string> failure;
    // Completed at once unless a test holds the fetch.
    Platform::TaskCompletionSource<> release;
    std::vector<std::string> fetches;
    std::vector<std::string> unlocks;
};

// The controller over the model of show 21 watching episode 101, with 102 and 103 locked at a
// price of 3 coins.
struct AutoUnlockRig {
    explicit AutoUnlockRig(int coins = 3)
    {
        balance = coins;
        EXPECT_TRUE(model.Build(101, VideoModelRig::Video(std::nullopt)));
        model.Watch(0);
        // Episode 101 alone is open, which leaves 102, the one after it, for progress to unlock.
        auto record = Testing::AccessDouble::Open({101});
        record->episodePrice = 3;
        access.data = record;
        access.release.TrySetResult();
        choices.enabled.insert(VideoModelRig::ToonId);
        // The balance lambda reads the member through `this`, so a test can change the coins after
        // construction.
        controller.Construct({*model.config.gameBalance, *model.manager, access, [this] { return balance; }, choices});
    }
    void Progress(float value)
    {
        controller.OnProgressChanged(value);
        model.loop().RunFrames(1);
        // After a purchase the attempt waits for the episode's video description, and its event
        // goes out only once this request is answered.
        model.Answer("/video", 200, VideoModelRig::Video(std::nullopt));
    }

    VideoModelRig model;
    Platform::Scene scene{model.loop()};
    SilentUnlockAccess access;
    Testing::AutoUnlockChoices choices;
    int balance = 0;
    // Declared last because its initialiser needs `scene`, which in turn needs `model`; members
    // are built in the order of their declaration.
    VideoAutoUnlockController& controller = scene.CreateNode("AutoUnlock").AddComponent<VideoAutoUnlockController>();
};

TEST(VideoAutoUnlockControllerTest, OnlyProgressAboveTheThresholdWithEnoughCoinsUnlocksTheNextEpisodeOnce)
{
    struct Case {
        const char* name;
        float progress;
        int coins;
        bool autoUnlockOn;
        std::vector<std::string> fetches;
        std::vector<std::string> unlocks;
    };
    // The price comes with the access record, so being one coin short still costs a fetch, while
    // the threshold and the switch are checked before any fetch.
    const std::vector<Case> cases = {
        {"at the threshold", 0.8f, 3, true, {}, {}},
        {"above it, balance equal to the price", 0.81f, 3, true, {"21 forced"}, {"21/102"}},
        {"one coin short", 0.81f, 2, true, {"21 forced"}, {}},
        {"auto-unlock off", 0.95f, 3, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AutoUnlockRig rig(c.coins);
        if (!c.autoUnlockOn)
            rig.choices.enabled.clear();
        rig.Progress(c.progress);
        EXPECT_EQ(rig.access.fetches, c.fetches);
        EXPECT_EQ(rig.access.unlocks, c.unlocks);
        const std::optional<Platform::Task<bool>> outcome = rig.controller.Outcome(102);
        // An outcome exists exactly where a fetch was made, since the entry is stored just before
        // Attempt starts. One coin short therefore has an outcome, and it is false.
        EXPECT_EQ(outcome.has_value(), !c.fetches.empty());
        if (outcome) {
            ASSERT_TRUE(outcome->IsCompleted());
            EXPECT_EQ(outcome->GetResult(), !c.unlocks.empty());
        }
        if (c.unlocks.empty()) {
            EXPECT_TRUE(rig.choices.events.empty());
        } else {
            EXPECT_THAT(rig.choices.events, ElementsAre(std::pair<int, int>{102, 0}));
        }
    }
}

TEST(VideoAutoUnlockControllerTest, TwoProgressEventsAndASwitchForOneEpisodeMakeOneAttempt)
{
    AutoUnlockRig rig;
    // A new, uncompleted source replaces the completed one, so the first fetch hangs until
    // TrySetResult below.
    rig.access.release = {};
    rig.controller.OnProgressChanged(0.85f);
    rig.controller.OnProgressChanged(0.9f);
    // Index 1 is episode 102, the one the progress events have already asked for, so this call
    // waits on their entry.
    Platform::Task<> switching = rig.controller.AutoUnlockEpisodeAsync(rig.model.manager->GetEpisodeByIndex(1), {});
    rig.model.loop().RunFrames(1);
    EXPECT_FALSE(switching.IsCompleted());
    rig.access.release.TrySetResult();
    rig.model.loop().RunFrames(2);
    rig.model.Answer("/video", 200, VideoModelRig::Video(std::nullopt));
    EXPECT_TRUE(switching.IsCompletedSuccessfully());
    // Three requests, one fetch: the second and third found the entry made by the first.
    EXPECT_THAT(rig.access.fetches, ElementsAre("21 forced"));
    EXPECT_THAT(rig.access.unlocks, ElementsAre("21/102"));
    // A later attempt after buying coins is not made: the outcome stands.
    rig.balance = 100;
    Platform::Task<> again = rig.controller.AutoUnlockEpisodeAsync(rig.model.manager->GetEpisodeByIndex(1), {});
    rig.model.loop().RunFrames(1);
    // The call only awaits a task that has already finished, so no further video request has to be
    // answered.
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_EQ(rig.access.fetches.size(), 1u);
}

TEST(VideoAutoUnlockControllerTest, AnOpenEpisodeIsTrueWithoutAnUnlockOrAnEvent)
{
    AutoUnlockRig rig;
    // With 102 open, Attempt returns true at its access check, before it looks at the price or the
    // balance.
    rig.access.data = Testing::AccessDouble::Open({101, 102});
    Platform::Task<> asking = rig.controller.AutoUnlockEpisodeAsync(rig.model.manager->GetEpisodeByIndex(1), {});
    rig.model.loop().RunFrames(1);
    ASSERT_TRUE(asking.IsCompletedSuccessfully());
    EXPECT_TRUE(rig.controller.Outcome(102)->GetResult());
    EXPECT_TRUE(rig.access.unlocks.empty());
    EXPECT_TRUE(rig.choices.events.empty());
}

TEST(VideoAutoUnlockControllerTest, AFailedAttemptFailsItsFirstCallerAndLeavesTheEpisodeLockedForLaterOnes)
{
    AutoUnlockRig rig;
    rig.access.failure = "access down";
    Platform::Task<> first = rig.controller.AutoUnlockEpisodeAsync(rig.model.manager->GetEpisodeByIndex(1), {});
    rig.model.loop().RunFrames(1);
    // The exception from the fetch passes through Attempt and is rethrown to the request that
    // started it.
    ASSERT_TRUE(first.IsFaulted());
    // A new fetch would now succeed, so the false outcome and the single fetch below show that
    // none was made.
    rig.access.failure.reset();
    Platform::Task<> later = rig.controller.AutoUnlockEpisodeAsync(rig.model.manager->GetEpisodeByIndex(1), {});
    rig.model.loop().RunFrames(1);
    EXPECT_TRUE(later.IsCompletedSuccessfully());
    EXPECT_FALSE(rig.controller.Outcome(102)->GetResult());
    EXPECT_EQ(rig.access.fetches.size(), 1u);
    EXPECT_TRUE(rig.access.unlocks.empty());
}

} // namespace
} // namespace Orvane::Media
