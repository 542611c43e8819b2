/*
 * Drives the controller against a local source whose read counter shows when the kept id is used
 * instead of a new read. The one test takes a single controller through empty, failing and
 * successful reads, so each step depends on the state left by the one before.
 */
#include "src/engagement/AdvertisingIdController.h"

#include "platform/sdk/LocalAdvertisingId.h"
#include "src/engagement/ConsentHarness_testsupport.h"

#include <gtest/gtest.h>

namespace Orvane::Testing {
namespace {

TEST(AdvertisingIdController, TheIdIsReadAtInitialiseAndAgainOnEachRequestOnlyWhileEmpty)
{
    ConsentHarness h;
    Platform::Sdk::LocalAdvertisingId source;
    Analytics::AdvertisingIdController controller(h.att, source);
    controller.Initialize();
    EXPECT_EQ(source.Reads(), 1);

    // The desktop has none: every request asks the platform again.
    std::string id = "stale";
    EXPECT_FALSE(controller.TryGetAdvertisingId(id));
    // The stale text is cleared although the call returns false.
    EXPECT_EQ(id, "");
    EXPECT_FALSE(controller.TryGetAdvertisingId(id));
    EXPECT_EQ(source.Reads(), 3);

    // A failing read is logged and counts as none.
    source.SetFailure("service missing");
    EXPECT_FALSE(controller.TryGetAdvertisingId(id));
    // The whole list is compared, so this also shows that the earlier empty reads logged nothing.
    EXPECT_EQ(h.t.errors, std::vector<std::string>{"[AdvertisingIdController] Exception while try to receive "
                                                   "advertising Id. Exception: service missing"});
    source.SetFailure(std::nullopt);

    // Once known, it is kept.
    source.SetAdvertisingId("38400000-8cf0-11bd-b23e-10b96e40000d");
    EXPECT_TRUE(controller.TryGetAdvertisingId(id));
    EXPECT_EQ(id, "38400000-8cf0-11bd-b23e-10b96e40000d");
    source.SetAdvertisingId("");
    EXPECT_TRUE(controller.TryGetAdvertisingId(id));
    EXPECT_EQ(id, "38400000-8cf0-11bd-b23e-10b96e40000d");
    // One read at initialise, two empty, one failing and one successful; the last request added
    // none.
    EXPECT_EQ(source.Reads(), 5);
}

} // namespace
} // namespace Orvane::Testing
