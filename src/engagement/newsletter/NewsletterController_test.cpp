/*
 * Checks the rule that turns the two optional timestamps of a status answer into subscribed or
 * not.
 */
#include "src/engagement/newsletter/NewsletterController.h"

#include <gtest/gtest.h>

#include <optional>

namespace Orvane::Engagement {
namespace {

TEST(NewsletterController, SubscribedOnlyWhenTheSubscriptionIsLaterThanAnyUnsubscription)
{
    struct Case {
        std::optional<int> subscribedAt;
        std::optional<int> unsubscribedAt;
        bool subscribed;
    };
    // Covers a missing value on either side, both orders and a tie, which counts as not
    // subscribed.
    const Case cases[] = {
        {100, std::nullopt, true},  {100, 200, false}, {std::nullopt, std::nullopt, false},
        {std::nullopt, 200, false}, {200, 100, true},  {100, 100, false},
    };
    for (const Case& c : cases) {
        Protocol::MailerGetSubscriptionsResponse response;
        response.subscribedAt = c.subscribedAt;
        response.unsubscribedAt = c.unsubscribedAt;
        // In the failure message -1 stands for a missing timestamp.
        EXPECT_EQ(NewsletterController::IsSubscribedBy(response), c.subscribed)
            << c.subscribedAt.value_or(-1) << " / " << c.unsubscribedAt.value_or(-1);
    }
}

} // namespace
} // namespace Orvane::Engagement
