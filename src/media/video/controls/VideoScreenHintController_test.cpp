/*
 * Checks how a show-mode hint controller counts screen openings and offers hints. The mode writes
 * its count to the rig's preferences and sends its hints to a recording fake, so both effects can
 * be read after each call. The order matters: ProcessScreenOpen comes first, and the hints
 * enqueued afterwards carry the new count.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "src/core/config/records/HintsConfig.h"
#include "src/core/storage/AppPreferences.h"
#include "src/media/video/VideoModelRig_testsupport.h"
#include "src/media/video/controls/VideoScreenHintController.h"
#include "src/screens/hints/IHintController.h"

namespace Orvane::Media {
namespace {

// Every offered hint with the view count it came with.
class OfferedHints final : public IHintController {
public:
    void TryEnqueueHint(HintType type, int screenViewCount) override { offers.emplace_back(type, screenViewCount); }
    std::vector<std::pair<HintType, int>> offers;
};

TEST(VideoHintModeTest, EachShowingCountsBeforeTheScreenHintsAreOfferedAndTheMenuHintComesOnlyWithTheOverlay)
{
    Testing::VideoModelRig rig;
    StorageSystem::AppPreferences& preferences = *rig.config.preferences;
    OfferedHints hints;
    VideoScreenHintControllerShowMode mode(hints, preferences);
    using Offer = std::pair<HintType, int>;
    // The loop relies on the rig's count starting at zero: the first pass must store 1 and the
    // second 2.
    for (const int showing : {1, 2}) {
        hints.offers.clear();
        ASSERT_TRUE(mode.ProcessScreenOpen());
        mode.EnqueueHintsOnScreenOpen();
        EXPECT_EQ(preferences.GetInt("ShowVideoScreenViewCount"), showing);
        EXPECT_THAT(hints.offers, ::testing::ElementsAre(Offer{HintType::VideoScreenShowUiHint, showing},
                                                         Offer{HintType::VideoScreenChangeEpisodeHint, showing}));
    }
    // No opening happens here, so the menu hint carries the count of 2 left by the loop.
    hints.offers.clear();
    mode.TryEnqueueOpenMenuHint();
    EXPECT_THAT(hints.offers, ::testing::ElementsAre(Offer{HintType::VideoScreenOpenMenuHint, 2}));
}

} // namespace
} // namespace Orvane::Media
