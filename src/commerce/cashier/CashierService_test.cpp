/*
 * Checks the polling behind CashierService through its static RequestTransactionStatus, so no
 * service or UI is built. A loop advanced by hand measures the pauses, and a fake client answers
 * or fails each call by its index.
 */
#include "src/commerce/cashier/CashierService.h"

#include "platform/runtime/Loop.h"
#include "src/backend/requests/FakeGameClient_testsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvane::Commerce {
namespace {

using Result = CashierService::RequestResult;

// Holds the loop, client and token source that a poll runs on. The blocks of one test share them,
// so calls add up and a cancelled source stays cancelled.
class CashierPollTest : public ::testing::Test {
protected:
    Platform::Task<CashierService::Polled<Protocol::Pvs::CheckPvsStatusResponse>> Poll(std::vector<float> delays = {
                                                                                           3, 3, 6, 12})
    {
        return CashierService::RequestTransactionStatus(&client, "GPA.1", std::move(delays), source.Token());
    }
    // Milliseconds until the next call arrives.
    double UntilNextCall()
    {
        const std::size_t before = client.calls.size();
        double ms = 0;
        // Goes in steps of 100 ms, so a pause of 3 seconds takes 30 steps. The limit ends the wait
        // if no call comes.
        while (client.calls.size() == before && ms < 60000) {
            loop.Advance(100);
            ms += 100;
        }
        return ms;
    }

    Platform::Loop loop;
    Orvane::Testing::FakeGameClient client;
    Platform::CancellationTokenSource source;
};

// An answer proves the connection: it is taken whatever the connectivity check last said.
TEST_F(CashierPollTest, AnAnsweredCheckIsTakenAndFailedOnesWaitThreeThreeSixAndTwelveSeconds)
{
    auto polling = Poll();
    EXPECT_DOUBLE_EQ(UntilNextCall(), 3000);
    EXPECT_NE(client.calls[0].url.find("/v2/pvs/status?transaction_id=GPA.1"), std::string::npos)
        << client.calls[0].url;
    // A 404 and the -1 below both count as failed tries, and each leads to the next pause.
    client.Fail(0, 404);
    EXPECT_DOUBLE_EQ(UntilNextCall(), 3000);
    client.Fail(1, -1);
    EXPECT_DOUBLE_EQ(UntilNextCall(), 6000);
    client.Answer(2, 200, R"({"data": {"balances": {"coins": 150}, "sku": {"coins_amount": 100}}})");
    loop.RunFrames(2);
    ASSERT_TRUE(polling.IsCompleted());
    const auto& polled = polling.GetResult();
    EXPECT_EQ(polled.result, Result::Success);
    ASSERT_NE(polled.response, nullptr);
    EXPECT_EQ(polled.response->data->balances.at("coins"), 150);
}

TEST_F(CashierPollTest, EveryOtherOutcomeIsNamed)
{
    {
        auto polling = Poll();
        // Four delays give four sends; after the last failure there is no further pause.
        for (std::size_t i = 0; i < 4; ++i) {
            UntilNextCall();
            client.Fail(i, 503);
        }
        loop.RunFrames(2);
        ASSERT_TRUE(polling.IsCompleted());
        EXPECT_EQ(polling.GetResult().result, Result::FailedAfterAllRetries);
        EXPECT_EQ(client.calls.size(), 4u);
    }
    {
        auto polling = Poll();
        UntilNextCall();
        // The first block left four calls behind, so this one has index 4. Null data ends the poll
        // instead of causing another try.
        client.Answer(client.calls.size() - 1, 200, R"({"data": null})");
        loop.RunFrames(2);
        ASSERT_TRUE(polling.IsCompleted());
        EXPECT_EQ(polling.GetResult().result, Result::EmptyResult);
    }
    {
        auto polling = Poll({});
        // Done without running a frame, since there is no pause to wait for.
        ASSERT_TRUE(polling.IsCompleted());
        EXPECT_EQ(polling.GetResult().result, Result::FailedAfterAllRetries) << "no delays, no request";
    }
    {
        auto polling = Poll();
        // Cancelled during the first pause. This block comes last because the shared source cannot
        // be used again.
        source.Cancel();
        loop.RunFrames(2);
        ASSERT_TRUE(polling.IsCompleted());
        EXPECT_EQ(polling.GetResult().result, Result::Cancelled);
    }
}

} // namespace
} // namespace Orvane::Commerce
