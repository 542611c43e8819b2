/*
 * Drives the controller through a fake SDK and checks which record a key yields, what is logged,
 * and how fetches depend on the stored app version. Most tests hand StartWith the served texts,
 * which runs a full start, and then read records with GetObject. Comparing the returned pointer
 * with the fixture's default tells whether the local or the remote record was chosen. Tests that
 * concern the start itself set the fake's switches and start the services directly. Where a test
 * starts more than once, Reload comes between to stand for a new run of the app.
 */
#include "src/core/config/RemoteConfigController.h"

#include "src/core/config/ConfigServices_testsupport.h"
#include "src/core/config/IValidation.h"

#include "platform/di/IInitializable.h"

#include <gtest/gtest.h>

using namespace Orvane;
using namespace Orvane::Config;
using namespace Orvane::Config::Testing;
using namespace std::chrono_literals;

namespace {

struct PlainRecord final : ConfigRecord<PlainRecord> {
    // Differs from the 1 that the remote texts carry, so the value shows which record was read.
    int value = 7;
    static constexpr auto JsonFields() { return Json::Extends<ConfigBase>(Json::Field(&PlainRecord::value, "value")); }
};

// Shares no type with PlainRecord beyond the config base, so asking for it under "plain" must fail
// the cast.
struct OtherRecord final : ConfigRecord<OtherRecord> {
    static constexpr auto JsonFields() { return Json::Extends<ConfigBase>(); }
};

// Valid unless told otherwise; `explode` makes the check itself fail.
struct CheckedRecord final : ConfigRecord<CheckedRecord>, IValidation, Platform::IInitializable {
    bool valid = true;
    bool explode = false;
    // Counts Initialize calls. It is left out of JsonFields, so remote text cannot set it.
    int initialized = 0;
    bool IsValid() override
    {
        if (explode)
            throw std::runtime_error("check exploded");
        return valid;
    }
    void Initialize() override { ++initialized; }
    static constexpr auto JsonFields()
    {
        return Json::Extends<ConfigBase>(Json::Field(&CheckedRecord::valid, "valid"),
                                         Json::Field(&CheckedRecord::explode, "explode"));
    }
};

template <class T>
std::shared_ptr<T> Local(Version version)
{
    auto record = std::make_shared<T>();
    record->version = version;
    return record;
}

class RemoteConfigControllerTest : public ::testing::Test {
protected:
    // Reads the two default records, so they must stay declared above services: members are
    // initialised in order of declaration.
    RemoteConfigControllerTest() : services(ConfigMap{{"plain", plainDefault}, {"checked", checkedDefault}}) { }

    // Serves the remote values and runs the start.
    void StartWith(std::map<std::string, std::string> served)
    {
        // Must be in place before the start, as that is when the fetch happens.
        services.sdk.remoteConfig.served = std::move(served);
        ASSERT_TRUE(services.Start());
        // Drops lines logged during the start, so a test sees only those its reads cause.
        errors.Clear();
    }

    std::shared_ptr<PlainRecord> plainDefault = Local<PlainRecord>({1, 2, 0});
    std::shared_ptr<CheckedRecord> checkedDefault = Local<CheckedRecord>({1, 0, 0});
    ConfigServices services;
    ErrorLines errors;
};

} // namespace

TEST_F(RemoteConfigControllerTest, VersionsDecideBetweenRemoteAndLocal)
{
    struct Case {
        const char* remote;
        bool remoteChosen;
    };
    // The local version is 1.2.0. 1.1.9 loses, 1.2.0 wins the tie, 1.10.0 wins because parts
    // compare as numbers, and a lone major 2 reads as 2.0.0. A missing version loses, and the last
    // three texts give no record at all.
    const Case cases[] = {
        {R"({"version":{"major":1,"minor":1,"patch":9},"value":1})", false},
        {R"({"version":{"major":1,"minor":2,"patch":0},"value":1})", true},
        {R"({"version":{"major":1,"minor":10,"patch":0},"value":1})", true},
        {R"({"version":{"major":2},"value":1})", true},
        {R"({"value":1})", false},
        {"null", false},
        {"", false},
        {"  ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remote);
        services.Reload();
        StartWith({{"plain", c.remote}});
        const auto record = services.remoteConfig->GetObject<PlainRecord>("plain");
        ASSERT_NE(record, nullptr);
        // Pointer identity, not equal content, proves that the local default itself was handed
        // out.
        EXPECT_EQ(record == plainDefault, !c.remoteChosen);
        EXPECT_EQ(record->value, c.remoteChosen ? 1 : 7);
        // Neither losing on the version nor having no remote value is an error.
        EXPECT_TRUE(errors.All().empty());
    }
}

// A missing version reads as 0.0.0, so it loses even to the lowest shipped default, and
// losing on the version is not worth a log line.
TEST_F(RemoteConfigControllerTest, RemoteRecordWithoutVersionLosesToALocalOneZeroZeroSilently)
{
    // Pins the premise: the default must be above 0.0.0, or the tie rule would pick the remote
    // record.
    ASSERT_EQ(checkedDefault->version, Version(1, 0, 0));
    StartWith({{"checked", R"({"valid":true})"}});
    EXPECT_EQ(services.remoteConfig->GetObject<CheckedRecord>("checked"), checkedDefault);
    EXPECT_TRUE(errors.All().empty());

    services.Reload();
    StartWith({{"checked", R"({"version":{"major":1},"valid":true})"}});
    EXPECT_NE(services.remoteConfig->GetObject<CheckedRecord>("checked"), checkedDefault)
        << "1.0.0 itself wins the tie";
}

TEST_F(RemoteConfigControllerTest, InvalidRemoteRecordFallsBackWithOneErrorLine)
{
    // Version 3.0.0 beats the local 1.0.0, so the choice gets as far as validation.
    StartWith({{"checked", R"({"version":{"major":3},"valid":false})"}});
    const auto record = services.remoteConfig->GetObject<CheckedRecord>("checked");
    EXPECT_EQ(record, checkedDefault);
    const auto lines = errors.All();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].channel, "Firebase RemoteConfigController");
    // The whole line is compared, including the local record's JSON, so a change to the wording or
    // the indentation fails here.
    const std::string expected =
        "Used local config for <checked> with type:" + Platform::TypeName(typeid(CheckedRecord)) +
        ", reason: Remote config for checked is invalid.\n value = " + checkedDefault->ToJson(true);
    EXPECT_EQ(lines[0].message, expected);
    EXPECT_NE(lines[0].message.find("\"version\": {"), std::string::npos) << "the default is written as indented JSON";
}

TEST_F(RemoteConfigControllerTest, FailingValidationFallsBackAndNamesTheFailure)
{
    // The valid field keeps its default of true, so only the exception can cause the fallback.
    StartWith({{"checked", R"({"version":{"major":3},"explode":true})"}});
    EXPECT_EQ(services.remoteConfig->GetObject<CheckedRecord>("checked"), checkedDefault);
    const auto lines = errors.On("Firebase RemoteConfigController");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("reason: Remote config validation for checked failed with exception:\ncheck exploded"),
              std::string::npos);
}

TEST_F(RemoteConfigControllerTest, ValidRemoteRecordIsNewOnEveryReadAndInitialisedEachTime)
{
    // Major 1 alone reads as 1.0.0, equal to the local version, so the remote record wins the tie.
    StartWith({{"checked", R"({"version":{"major":1}})"}});
    const auto first = services.remoteConfig->GetObject<CheckedRecord>("checked");
    const auto second = services.remoteConfig->GetObject<CheckedRecord>("checked");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, checkedDefault) << "equal versions choose the remote record";
    // Each read parses the text into a new object, which is why the first record's count stays at
    // 1 after the second read.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->initialized, 1);

    // With no active remote values both reads return the one shared default, so its count climbs
    // to 2.
    services.sdk.remoteConfig.active.clear();
    services.remoteConfig->GetObject<CheckedRecord>("checked");
    services.remoteConfig->GetObject<CheckedRecord>("checked");
    EXPECT_EQ(checkedDefault->initialized, 2) << "a chosen local default is initialised on every read";
}

TEST_F(RemoteConfigControllerTest, UnreadableRemoteTextFallsBackWithItsLine)
{
    // The first text fails to parse; the other two are sound JSON but not objects. All three must
    // take the same fallback.
    for (const char* text : {"{not json", "[1,2]", "42"}) {
        SCOPED_TRACE(text);
        services.Reload();
        StartWith({{"plain", text}});
        EXPECT_EQ(services.remoteConfig->GetObject<PlainRecord>("plain"), plainDefault);
        const auto lines = errors.On("Firebase RemoteConfigController");
        // Exactly one line: unreadable text counts as no remote value, so Choose is not called and
        // adds none.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], std::string("Cannot deserialize value of key plain to type: PlainRecord json:\n") + text);
    }
}

TEST_F(RemoteConfigControllerTest, KeyWithoutLocalDefaultOrOfAnotherTypeGivesNoRecord)
{
    StartWith({{"remote_only", R"({"value":3})"}, {"plain", R"({"version":{"major":9}})"}});
    // A readable remote record is not enough: without a local default the key gives null, and
    // nothing is logged.
    EXPECT_EQ(services.remoteConfig->GetObject<PlainRecord>("remote_only"), nullptr);
    EXPECT_TRUE(errors.All().empty());

    // The type mismatch returns before the remote text is read, so version 9.0.0 plays no part and
    // one line is logged.
    EXPECT_EQ(services.remoteConfig->GetObject<OtherRecord>("plain"), nullptr);
    const auto lines = errors.On("Firebase RemoteConfigController");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Error in config operations, trying to get wrong type: OtherRecord key:plain");
}

TEST_F(RemoteConfigControllerTest, CacheExpirationIsZeroOnTheFirstRunOfAVersionThenSixHours)
{
    auto& remote = services.sdk.remoteConfig;
    ASSERT_TRUE(services.Start());
    services.Reload();
    ASSERT_TRUE(services.Start());
    services.SetAppVersion("1.1.0");
    ASSERT_TRUE(services.Start());
    services.Reload();
    ASSERT_TRUE(services.Start());
    // The first start finds no stored version and gets zero; the second finds its own version and
    // gets six hours. The change to 1.1.0 repeats the pattern.
    const std::vector<std::chrono::milliseconds> expected{0ms, 6h, 0ms, 6h};
    EXPECT_EQ(remote.fetchExpirations, expected);
    EXPECT_EQ(remote.settings.FetchTimeoutInMilliseconds, 5000u);
    EXPECT_EQ(remote.defaults.size(), 0u) << "local defaults never go to the SDK";
    // One call per start, each with an empty map.
    EXPECT_EQ(remote.setDefaultsCalls, 4);
}

TEST_F(RemoteConfigControllerTest, FailedFetchKeepsTheZeroExpirationForTheNextStart)
{
    auto& remote = services.sdk.remoteConfig;
    // The throw skips the activation and the storing of the version, so the second start still
    // sees no match and uses zero.
    remote.fetchThrows = true;
    ASSERT_TRUE(services.Start()) << "a failed fetch never fails the start";
    EXPECT_EQ(errors.On("Firebase RemoteConfigController"),
              std::vector<std::string>{"Error fetching remote config: no network"});
    remote.fetchThrows = false;
    services.Reload();
    ASSERT_TRUE(services.Start());
    const std::vector<std::chrono::milliseconds> expected{0ms, 0ms};
    EXPECT_EQ(remote.fetchExpirations, expected);
}

TEST_F(RemoteConfigControllerTest, FetchOutcomesOtherThanSuccessActivateNothing)
{
    struct Case {
        Platform::Sdk::LastFetchStatus status;
        Platform::Sdk::FetchFailureReason reason;
        std::vector<std::string> lines;
    };
    using Platform::Sdk::FetchFailureReason;
    using Platform::Sdk::LastFetchStatus;
    // The reason counts only under Failure, so the pending case logs nothing although its reason
    // is Error. Invalid stands for any reason without a text of its own.
    const Case cases[] = {
        {LastFetchStatus::Pending, FetchFailureReason::Error, {}},
        {LastFetchStatus::Failure, FetchFailureReason::Throttled, {"Fetch throttled!"}},
        {LastFetchStatus::Failure, FetchFailureReason::Error, {"Fetch failed with error!"}},
        {LastFetchStatus::Failure, FetchFailureReason::Invalid, {"Fetch failed for unknown reason!"}},
    };
    for (const Case& c : cases) {
        services.Reload();
        errors.Clear();
        // The fake outlives Reload, so its counter is set back for each case.
        services.sdk.remoteConfig.activations = 0;
        services.sdk.remoteConfig.fetchStatus = c.status;
        services.sdk.remoteConfig.failureReason = c.reason;
        // Version 5.0.0 would beat the local 1.2.0, so getting the default back proves that the
        // fetched value was not activated.
        services.sdk.remoteConfig.served = {{"plain", R"({"version":{"major":5}})"}};
        ASSERT_TRUE(services.Start());
        EXPECT_EQ(services.sdk.remoteConfig.activations, 0);
        EXPECT_EQ(errors.On("Firebase RemoteConfigController"), c.lines);
        EXPECT_EQ(services.remoteConfig->GetObject<PlainRecord>("plain"), plainDefault);
        EXPECT_EQ(services.remoteConfig->CacheExpiration(), 0ms) << "the version is stored only after an activation";
    }
}

TEST_F(RemoteConfigControllerTest, UnusableSdkLeavesEveryReadOnTheLocalDefault)
{
    services.sdk.status = Platform::Sdk::DependencyStatus::UnavailableMissing;
    ASSERT_TRUE(services.Start());
    // The Firebase service reports false while the remote one still ends true: a missing SDK costs
    // the remote values, not the start.
    EXPECT_FALSE(services.firebase->InitializationTask().GetResult());
    EXPECT_TRUE(services.remoteConfig->InitializationTask().GetResult());
    const auto lines = errors.On("Firebase RemoteConfigController");
    ASSERT_EQ(lines.size(), 1u);
    // Only the prefix is checked, as the rest is the text of the caught exception.
    EXPECT_EQ(lines[0].rfind("Error fetching remote config: ", 0), 0u);
    EXPECT_EQ(services.remoteConfig->GetObject<PlainRecord>("plain"), plainDefault);
}

TEST_F(RemoteConfigControllerTest, UsedLocalConfigKeysRoundTripThroughThePreferences)
{
    // The set belongs to the process, so the test overwrites it first and empties it at the end to
    // keep its keys from other tests.
    auto& keys = RemoteConfigController::UsedLocalConfigsKeys();
    keys = {"a", "b"};
    RemoteConfigController::SaveUsedLocalConfigsToPrefs(*services.store);
    // Cleared so that the keys found afterwards can only have come from the store.
    keys.clear();
    RemoteConfigController::LoadUsedLocalConfigsFromPrefs(*services.store);
    EXPECT_EQ(keys, (std::set<std::string>{"a", "b"}));

    // Not valid JSON, so the load must log one line instead of throwing.
    services.store->SetString("UsedLocalConfigs", "[oops");
    RemoteConfigController::LoadUsedLocalConfigsFromPrefs(*services.store);
    const auto lines = errors.On("Firebase RemoteConfigController");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("Couldn't load UsedLocalConfigs: ", 0), 0u);
    keys.clear();
}

TEST_F(RemoteConfigControllerTest, AFetchEndingAfterTheControllerIsGoneTouchesNothing)
{
    auto& remote = services.sdk.remoteConfig;
    remote.holdFetch = true;
    Platform::CancellationTokenSource source;
    // Started by hand, with both tasks kept, because the held fetch keeps the start from
    // finishing.
    services.firebaseStart = services.firebase->StartInitializationAsync(source.Token());
    services.remoteStart = services.remoteConfig->StartInitializationAsync(source.Token());
    // Turns the loop until the fetch is really in flight; destroying the controller earlier would
    // test another wait.
    services.loop.RunUntil([&] { return remote.heldFetch.has_value(); }, 2000);
    ASSERT_TRUE(remote.heldFetch.has_value());

    services.gameBalance.reset();
    services.remoteConfig.reset();
    // Ends the fetch after its caller is gone. The waiting coroutine resumes in its own frame,
    // finds its copy of the lifetime token cancelled and returns.
    remote.heldFetch->TrySetResult();
    // Gives the resumed coroutine a few frames to run before the absence of effects is checked.
    services.loop.RunFrames(3);

    EXPECT_EQ(remote.activations, 0) << "nothing resumed into the destroyed controller";
    EXPECT_TRUE(errors.On("Firebase RemoteConfigController").empty());
}
