/*
 * Checks when the badge asks for access and what it then does with its label. A stub records
 * lookups and returns a set expiry or throws, and a second double records the end times handed to
 * the label. The fixture builds the badge on an inactive node; Show() enables it and Watch()
 * changes the current video, both running frames so the lookup can finish.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "src/core/logging/ErrorLines_testsupport.h"
#include "src/media/video/VideoModelRig_testsupport.h"
#include "src/media/video/controls/VideoScreenDailyPassBadge.h"
#include "src/series/ITimeLeftLabel.h"

namespace Orvane::Media {
namespace {

// Access lookups that answer, fail or end the episode's pass at a set time.
class PassAccess final : public Commerce::Testing::ToonsAccessManagerStub {
public:
    Platform::Task<std::shared_ptr<Protocol::ToonAccessData>> GetToonAccess(int toonId, bool,
                                                                            Platform::CancellationToken) override
    {
        // Recorded before the failure, so a lookup that throws is counted too.
        lookups.push_back(toonId);
        // The co_return below makes this function a coroutine, so the exception goes to the task's
        // promise instead of straight out of the call.
        if (fails)
            throw std::runtime_error("access lost");
        // The data is left empty because the answer under test comes from expiresAt through
        // GetAccessExpiresAt.
        co_return std::make_shared<Protocol::ToonAccessData>();
    }
    const Protocol::EpisodeAccessData* GetEpisodeAccessData(const Protocol::ToonAccessData&, int) const override
    {
        return nullptr;
    }
    std::optional<DateTime> GetAccessExpiresAt(const Protocol::ToonAccessData&, int) const override
    {
        return expiresAt;
    }
    Platform::Task<bool> UnlockEpisodeSilently(int, int, Commerce::AccessType) override { co_return false; }

    bool fails = false;
    std::optional<DateTime> expiresAt;
    std::vector<int> lookups;
};

class CountdownRecord final : public Series::ITimeLeftLabel {
public:
    void SetEndTime(DateTime endTime) override { ends.push_back(endTime); }
    std::vector<DateTime> ends;
};

class PassBadgeTest : public ::testing::Test {
protected:
    PassBadgeTest() : PassBadgeTest(true) { }
    explicit PassBadgeTest(bool titleKnown)
    {
        // With a known title the video is current before the badge exists, so the first lookup has
        // to come from enabling it.
        if (titleKnown)
            Watch(1);
        // Keeps the badge disabled until Show(), when its parts and managers are set.
        node.SetActive(false);
        badge = &node.AddComponent<VideoScreenDailyPassBadge>();
        badge->SetParts(&labelRoot, &label);
        badge->Construct(access, *rig.manager);
    }
    void Watch(int index)
    {
        // The show is built once, while no title is current. Later calls just move to another
        // video.
        if (rig.manager->CurrentToonId() == 0) {
            EXPECT_TRUE(rig.Build(102, Testing::VideoModelRig::Video(std::nullopt)));
        }
        rig.Watch(index);
        rig.loop().RunFrames(2);
    }
    void Show()
    {
        node.SetActive(true);
        rig.loop().RunFrames(2);
    }

    // The scene uses the rig's loop and the nodes belong to the scene, so the rig has to be
    // declared first.
    Testing::VideoModelRig rig;
    Platform::Scene scene{rig.loop()};
    Platform::Node& node = scene.CreateNode("Badge");
    Platform::Node& labelRoot = node.CreateChild("Root");
    PassAccess access;
    CountdownRecord label;
    VideoScreenDailyPassBadge* badge = nullptr;
    Orvane::Testing::ErrorLines errors;
};

TEST_F(PassBadgeTest, WithoutTimedAccessTheBadgeStaysHidden)
{
    // The lookup succeeds but gives no expiry, so the label gets no end time at all.
    Show();
    EXPECT_THAT(access.lookups, ::testing::ElementsAre(Testing::VideoModelRig::ToonId));
    EXPECT_FALSE(labelRoot.ActiveSelf());
    EXPECT_TRUE(label.ends.empty());
}

TEST_F(PassBadgeTest, TimedAccessCountsDownAndAFailedLookupIsLoggedAndKeepsTheBadge)
{
    const DateTime end = DateTime(2031, 5, 18, 3, 33, 20);
    access.expiresAt = end;
    Show();
    EXPECT_TRUE(labelRoot.ActiveSelf());
    ASSERT_EQ(label.ends.size(), 1u);
    EXPECT_EQ(label.ends[0], end);

    // Disabling and showing again forces a second lookup, this time a failing one. The label root
    // keeps its own active flag while its parent is off, so the check below sees what the failed
    // refresh left.
    node.SetActive(false);
    access.fails = true;
    Show();
    EXPECT_TRUE(labelRoot.ActiveSelf()) << "the badge keeps its state";
    EXPECT_THAT(errors.On(std::string(VideoScreenDailyPassBadge::LogChannel)),
                ::testing::ElementsAre(::testing::StartsWith("Unable to ")));
}

// The screen opens before the model knows its title.
class PassBadgeOpenedEarlyTest : public PassBadgeTest {
protected:
    PassBadgeOpenedEarlyTest() : PassBadgeTest(false) { }
};

TEST_F(PassBadgeOpenedEarlyTest, AsksNothingUntilAVideoIsCurrentThenFollowsEachChange)
{
    access.expiresAt = DateTime(2031, 5, 18, 3, 33, 20);
    // The badge subscribes here although no title is current, which is what lets the first Watch()
    // reach it.
    Show();
    EXPECT_TRUE(access.lookups.empty()) << "no lookup for a show that is not known yet";
    EXPECT_FALSE(labelRoot.ActiveSelf());

    Watch(1);
    EXPECT_THAT(access.lookups, ::testing::ElementsAre(Testing::VideoModelRig::ToonId));
    EXPECT_TRUE(labelRoot.ActiveSelf());

    // The same badge goes from timed to untimed access by a video change alone, so the label must
    // be hidden again and not just left as it was.
    access.expiresAt.reset();
    Watch(2);
    EXPECT_EQ(access.lookups.size(), 2u);
    EXPECT_FALSE(labelRoot.ActiveSelf()) << "the next episode has no timed access";

    node.SetActive(false);
    // The subscription ended with the disable, so the count stays at 2.
    Watch(0);
    EXPECT_EQ(access.lookups.size(), 2u) << "a hidden badge does not follow the model";
}

} // namespace
} // namespace Orvane::Media
