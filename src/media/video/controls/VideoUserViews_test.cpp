/*
 * Checks that the actions panel hands the current title to its toggle whether sharing is on or
 * off, and initialises the share button only when it is on. Small doubles stand in for the sharing
 * manager, the share button and the toggle, and the last two record their calls. For each setting
 * the test builds the model, wires the panel on an inactive node, activates it and runs two frames
 * before it looks at the records.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "src/engagement/IShareButton.h"
#include "src/engagement/ISharingManager.h"
#include "src/media/video/VideoModelRig_testsupport.h"
#include "src/media/video/controls/VideoUserViews.h"
#include "src/series/ILikesFavoritesToggle.h"

namespace Orvane::Media {
namespace {

class SharingSwitch final : public Analytics::ISharingManager {
public:
    bool IsSharingEnabled() const override { return enabled; }
    void ShareContent(const Analytics::SharingOptions&, const std::vector<Analytics::EventParameter>&) override { }
    bool enabled = false;
};

class ShareRecord final : public Analytics::IShareButton {
public:
    void Init(std::shared_ptr<Protocol::EpisodeResource> episode, int contentVersion) override
    {
        // Episode 7 with content version 2 is recorded as "7 v2".
        inits.push_back(std::to_string(episode->id) + " v" + std::to_string(contentVersion));
    }
    std::vector<std::string> inits;
};

class ToggleRecord final : public Series::ILikesFavoritesToggle {
public:
    // A missing title is recorded as 0, which tells a call with null apart from no call.
    void SetToon(std::shared_ptr<Protocol::ToonResource> toon) override { toons.push_back(toon ? toon->id : 0); }
    std::vector<int> toons;
};

TEST(VideoUserActionsTest, TheTogglesFollowTheTitleAndTheShareButtonOnlyWithSharingOn)
{
    for (const bool sharing : {false, true}) {
        Testing::VideoModelRig rig;
        ASSERT_TRUE(rig.Build(102, Testing::VideoModelRig::Video(std::nullopt)));
        rig.Watch(1);
        Platform::Scene scene{rig.loop()};
        Platform::Node& node = scene.CreateNode("Actions");
        // Inactive while the parts and services are set, so that Start does not run on pointers
        // that are still null.
        node.SetActive(false);
        SharingSwitch sharingManager;
        sharingManager.enabled = sharing;
        ShareRecord share;
        ToggleRecord like;
        auto& panel = node.AddComponent<VideoUserActionsPanel>();
        panel.SetParts({&like}, &share);
        panel.Construct(&sharingManager, *rig.manager);
        node.SetActive(true);
        rig.loop().RunFrames(2);
        EXPECT_THAT(like.toons, ::testing::ElementsAre(Testing::VideoModelRig::ToonId)) << sharing;
        // The exact count also catches a second Init for the same episode.
        EXPECT_EQ(share.inits.size(), sharing ? 1u : 0u);
    }
}

} // namespace
} // namespace Orvane::Media
