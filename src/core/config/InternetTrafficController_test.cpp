/*
 * Runs the traffic gate against scripted popups, a fixed clock and real preferences, and checks
 * what it shows, stores and reports. Each test may first swap the record with Use; RunGate then
 * starts the services, builds a gate on them and returns its completion task. The popups keep a
 * log of calls, which tells the tests whether the gate asked at all. Both fakes answer at once, so
 * a run needs no event loop.
 */
#include "src/core/config/InternetTrafficController.h"

#include "src/core/config/ConfigServices_testsupport.h"

#include <gtest/gtest.h>

using namespace Orvane;
using namespace Orvane::Config;
using namespace Orvane::Config::Testing;

namespace {

// Both clocks give the same instant, so the result doesn't depend on which of them the gate reads.
class FixedTime final : public ITimeManager {
public:
    DateTime UtcNow() const override { return now; }
    DateTime Now() const override { return now; }
    DateTime now{2026, 3, 1, 12, 0, 0, 0, DateTimeKind::Utc};
};

// Answers each prompt from a script of choices.
class ScriptedPopups final : public IInternetTrafficPopups {
public:
    Platform::Task<bool> ShowDownloadPromptAsync(const std::string& size) override
    {
        shown.push_back("prompt " + size);
        // An empty script approves, so a gate that asks until approved cannot loop forever.
        const bool approve = answers.empty() ? true : answers.front();
        if (!answers.empty())
            answers.erase(answers.begin());
        return Platform::Task<bool>::FromResult(approve);
    }
    Platform::Task<> ShowDownloadWarningAsync() override
    {
        shown.push_back("warning");
        return Platform::Task<>::CompletedTask();
    }
    std::vector<bool> answers;
    std::vector<std::string> shown;
};

class InternetTrafficControllerTest : public ::testing::Test {
protected:
    InternetTrafficControllerTest() { Use(Record(true)); }

    void Use(std::shared_ptr<InternetTrafficConfig> record)
    {
        // Replaces the whole service set, so it must run before RunGate; later calls reach the new
        // set through services().
        servicesHolder = std::make_unique<ConfigServices>(ConfigMap{{"internet_traffic_config", std::move(record)}});
    }

    static std::shared_ptr<InternetTrafficConfig> Record(bool enabled)
    {
        auto record = std::make_shared<InternetTrafficConfig>();
        record->version = Version(1, 0, 0);
        record->isEnabled = enabled;
        // 150.5 has an exact binary form, so the prompt text is exactly "150.5".
        record->megabytesToDownload = 150.5f;
        return record;
    }

    Platform::Task<bool> RunGate()
    {
        EXPECT_TRUE(services().Start());
        InternetTrafficController gate(*services().gameBalance, popups, time, *services().preferences,
                                       Platform::Task<bool>::FromResult(true));
        Platform::CancellationTokenSource source;
        // Must be complete on return, as nothing here turns a loop. The gate is local, but its
        // completion task outlives it.
        EXPECT_TRUE(gate.StartInitializationAsync(source.Token()).IsCompletedSuccessfully());
        return gate.InitializationTask();
    }

    std::unique_ptr<ConfigServices> servicesHolder;
    ConfigServices& services() { return *servicesHolder; }
    ScriptedPopups popups;
    FixedTime time;
};

} // namespace

TEST_F(InternetTrafficControllerTest, AsksUntilApprovedAndStoresTheApprovalOnce)
{
    // Two refusals give two warnings, each followed by a new prompt; the third answer ends the
    // loop.
    popups.answers = {false, false, true};
    const Platform::Task<bool> result = RunGate();
    EXPECT_TRUE(result.GetResult());
    const std::vector<std::string> expected{"prompt 150.5", "warning", "prompt 150.5", "warning", "prompt 150.5"};
    EXPECT_EQ(popups.shown, expected);
    EXPECT_NE(services().preferences->GetDate("InternetTrafficDownloadApprovedDate"), DateTime::MinValue());

    // The next start remembers the approval.
    popups.shown.clear();
    // The script is used up by now, so a prompt would be approved and the result would still be
    // true. Only the empty log proves that nothing was asked.
    services().Reload();
    EXPECT_TRUE(RunGate().GetResult());
    EXPECT_TRUE(popups.shown.empty());
}

TEST_F(InternetTrafficControllerTest, SwitchedOffGateEndsFalseWithoutAsking)
{
    // Replaces the enabled record that the fixture's constructor put in place.
    Use(Record(false));
    EXPECT_FALSE(RunGate().GetResult());
    EXPECT_TRUE(popups.shown.empty());
}
