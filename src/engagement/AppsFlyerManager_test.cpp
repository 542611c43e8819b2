/*
 * Exercises the attribution start against a local SDK that records its calls, and the listener on
 * its own. The flow tests drive the consent chain frame by frame and then compare the recorded
 * calls, their order and their values. Since the listener and the started flag belong to the
 * process, the fixture resets them around each test. The listener tests need no fixture, as they
 * build their own listener and feed its callbacks directly.
 */
#include "src/engagement/AppsFlyerManager.h"

#include "platform/sdk/LocalAttribution.h"
#include "src/backend/client/AppSettings.h"
#include "src/engagement/ConsentHarness_testsupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Orvane::Testing {
namespace {

using Analytics::AppsFlyerListener;
using Analytics::AppsFlyerManager;
using nlohmann::json;

// Reduces the recorded calls to their names, so that a whole sequence can be compared in one
// expectation.
std::vector<std::string> CallNames(const std::vector<json>& calls)
{
    std::vector<std::string> names;
    names.reserve(calls.size());
    for (const json& call : calls)
        names.push_back(call["call"].get<std::string>());
    return names;
}

// The consent chain run to its end (no popup, outside the consent regions) and the
// attribution SDK stand-in; every test starts as a new process would.
class AppsFlyerFlow : public ::testing::Test {
protected:
    AppsFlyerFlow()
    {
        AppsFlyerManager::ResetProcessStateForTests();
        settings.Initialize();
        h.StoreToken();
    }
    // Reset again at the end, so that a started flag or kept data does not leak into tests outside
    // this fixture.
    ~AppsFlyerFlow() override { AppsFlyerManager::ResetProcessStateForTests(); }

    // Runs the chain up to its status request, then answers it or fails it with a 500. The frames
    // before the answer let the request be made, and the six after it let the remaining steps
    // finish. A manager started beforehand completes or faults within those frames.
    void RunConsent(bool statusFails = false)
    {
        h.StartAuth();
        h.StartChain();
        h.Frames();
        if (statusFails)
            h.client.Fail(0, 500);
        else
            h.AnswerStatus(ConsentHarness::Status(false, true, 41));
        h.Frames(6);
    }

    // Managers made here share the fixture's SDK, so a test can build a second one and see what a
    // reload adds to the same record of calls.
    std::unique_ptr<AppsFlyerManager> NewManager()
    {
        return std::make_unique<AppsFlyerManager>(AppsFlyerManager::Dependencies{settings, h.cmp, h.gdpr, sdk});
    }

    // Gives a test an SDK with its own options and a separate file, so its records do not mix with
    // the default one's. NewManager still binds the default SDK, so a test that uses this one must
    // build its manager itself.
    Platform::Sdk::LocalAttribution& UseSdk(Platform::Sdk::LocalAttributionOptions options)
    {
        customSdk = std::make_unique<Platform::Sdk::LocalAttribution>(h.folder.Path() / "sdk2" / "attribution.jsonl",
                                                                      std::move(options), nullptr);
        return *customSdk;
    }

    // Has to stay the first member: the SDK below takes its path from the harness's folder while
    // the fixture is being constructed.
    ConsentHarness h;
    AppSettings settings;
    Platform::Sdk::LocalAttribution sdk{h.folder.Path() / "sdk" / "attribution.jsonl"};
    std::unique_ptr<Platform::Sdk::LocalAttribution> customSdk;
    Platform::CancellationTokenSource cancellation;
};

// Appends the name once the task completes. A faulted task throws at the await, so its name would
// be missing from the list. The task and the name are taken by value because the coroutine
// outlives the call; the list is a pointer and must outlive the coroutine.
Platform::Task<> NoteCompletion(Platform::Task<bool> task, std::vector<std::string>* order, std::string name)
{
    co_await task;
    order->push_back(std::move(name));
}

// Starts the services in the reverse of their dependency order and checks that they still finish
// in the right one.
TEST_F(AppsFlyerFlow, TheChainEndsInItsOrderWhateverOrderItStartsIn)
{
    auto manager = NewManager();
    std::vector<std::string> order;
    std::vector<Platform::Task<>> notes;
    // Attached before anything is started, so no completion can be missed. The vector keeps the
    // waiting coroutines alive until the end of the test.
    notes.push_back(NoteCompletion(manager->InitializationTask(), &order, "attribution"));
    notes.push_back(NoteCompletion(h.cmp.InitializationTask(), &order, "consent form"));
    notes.push_back(NoteCompletion(h.att.InitializationTask(), &order, "tracking"));
    notes.push_back(NoteCompletion(h.gdpr.InitializationTask(), &order, "legal"));
    // Started last first, as a driver may.
    Platform::Task<> start = manager->StartInitializationAsync(cancellation.Token());
    h.cmpStart = h.cmp.StartInitializationAsync(cancellation.Token());
    h.attStart = h.att.StartInitializationAsync(cancellation.Token());
    h.gdprStart = h.gdpr.StartInitializationAsync(cancellation.Token());
    h.StartAuth();
    h.Frames();
    // With the status request unanswered, no step may have finished, and the consent SDK must not
    // have been asked for an update.
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(h.cmpSdk.UpdateRequests(), 0);
    h.AnswerStatus(ConsentHarness::Status(false, true, 41));
    h.Frames(6);
    // The exact reverse of the order in which they were started, so the sequence comes from the
    // dependencies and not from the calls.
    EXPECT_EQ(order, (std::vector<std::string>{"legal", "tracking", "consent form", "attribution"}));
    EXPECT_TRUE(start.IsCompleted());
}

// Checks the complete start sequence, including the values passed along the way.
TEST_F(AppsFlyerFlow, TheSdkStartsOnceAfterTheConsentFormWithTheConsentAndThePurchaseConnector)
{
    auto manager = NewManager();
    Platform::Task<> start = manager->StartInitializationAsync(cancellation.Token());
    h.Frames();
    // The manager was started and given frames, but the consent chain was not, so a single
    // recorded call here means that it did not wait.
    EXPECT_TRUE(sdk.SdkCalls().empty()) << "started before the consent form";
    RunConsent();
    ASSERT_TRUE(start.IsCompleted());
    EXPECT_TRUE(manager->InitializationTask().GetResult());
    // Compares the full list, so an extra, missing or moved call fails. What matters most is that
    // the consent data comes before init_sdk and that start_sdk comes last.
    EXPECT_EQ(CallNames(sdk.SdkCalls()),
              (std::vector<std::string>{"set_is_debug", "set_consent_data", "init_sdk", "enable_tcf_data_collection",
                                        "set_app_invite_one_link_id", "init_purchase_connector",
                                        "start_observing_transactions", "start_sdk"}));
    const std::vector<json>& calls = sdk.SdkCalls();
    EXPECT_FALSE(calls[0]["debug"].get<bool>());
    // Comparing the whole object also catches an added field. The user is outside the consent
    // regions, so GDPR does not apply and all three consents are granted.
    EXPECT_EQ(calls[1], (json{{"call", "set_consent_data"},
                              {"is_user_subject_to_gdpr", false},
                              {"has_consent_for_data_usage", true},
                              {"has_consent_for_ads_personalization", true},
                              {"has_consent_for_ad_storage", true}}));
    EXPECT_EQ(calls[2]["app_id"], settings.Data().appsflyerSettings.iosAppId);
    // The record says whether a key was given, not what it is.
    EXPECT_TRUE(calls[2]["has_dev_key"].get<bool>());
    EXPECT_EQ(calls[4]["template_id"], settings.Data().appsflyerSettings.appInviteOneLinkID);
    EXPECT_EQ(calls[5], (json{{"call", "init_purchase_connector"},
                              {"store", "google"},
                              {"auto_log_in_app_purchases", true},
                              {"auto_log_subscriptions", true},
                              {"has_listener", true}}));
    EXPECT_TRUE(AppsFlyerManager::IsSdkStarted());
    // The id of the attribution request header: stable for the install.
    EXPECT_FALSE(manager->AppsflyerId().empty());
    EXPECT_EQ(manager->AppsflyerId(), sdk.GetAppsFlyerId());
}

// Covers one reload: the first manager starts the SDK and forwards consent, and the second takes
// over the running SDK without touching it.
TEST_F(AppsFlyerFlow, AReloadKeepsTheListenerAndItsDataAndStopsForwardingConsent)
{
    auto first = NewManager();
    Platform::Task<> firstStart = first->StartInitializationAsync(cancellation.Token());
    RunConsent();
    // The conversion data arrives before anyone subscribed: it is kept.
    h.Frames();
    // The pointer is kept to show later that the second manager returns this very map and not an
    // equal one.
    const std::shared_ptr<const Analytics::IAppsFlyerData::DataMap> data = first->ConversionData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->at("af_status").ToText(), "Organic");

    // The arguments are personalized ads, analytics, ad storage and ad user data. Together with
    // the call made during the start this gives two consent records, and the second must show ads
    // and storage refused but data usage still allowed.
    Analytics::ICmpManager::OnConsentStatusUpdated().Invoke(false, true, false, false);
    const std::vector<json> forwarded = sdk.SdkCallsNamed("set_consent_data");
    ASSERT_EQ(forwarded.size(), 2u);
    EXPECT_FALSE(forwarded[1]["has_consent_for_ads_personalization"].get<bool>());
    EXPECT_FALSE(forwarded[1]["has_consent_for_ad_storage"].get<bool>());
    EXPECT_TRUE(forwarded[1]["has_consent_for_data_usage"].get<bool>());

    // Both are taken before the first manager goes, as the state that the reload must leave
    // unchanged.
    AppsFlyerListener* listener = &AppsFlyerManager::Listener();
    const std::size_t callsBefore = sdk.SdkCalls().size();
    // Disposed and then destroyed, as a scene reload would do; the consent event must not reach
    // this manager any more.
    first->Dispose();
    first.reset();

    auto second = NewManager();
    // The consent form is already done and the started flag is set, so a few frames complete the
    // start without running the chain again.
    Platform::Task<> secondStart = second->StartInitializationAsync(cancellation.Token());
    h.Frames();
    ASSERT_TRUE(secondStart.IsCompleted());
    EXPECT_TRUE(second->InitializationTask().GetResult());
    EXPECT_EQ(&AppsFlyerManager::Listener(), listener);
    EXPECT_EQ(second->ConversionData(), data);
    // Neither manager passes this on: the first has dropped its subscription, and the second
    // returned early from its start without making one. The call count therefore stays as it was
    // before the reload.
    Analytics::ICmpManager::OnConsentStatusUpdated().Invoke(true, true, true, true);
    EXPECT_EQ(sdk.SdkCalls().size(), callsBefore) << "the SDK was set up again or still hears consent";
    EXPECT_EQ(sdk.SdkCallsNamed("start_sdk").size(), 1u);
}

// A failed status request faults the consent chain, and the fault travels through the wait into
// the manager's own start. It leaves before the SDK is initialised, so the started flag stays
// false and the listener has no data.
TEST_F(AppsFlyerFlow, AFailedConsentChainLeavesTheSdkUnstarted)
{
    auto manager = NewManager();
    Platform::Task<> start = manager->StartInitializationAsync(cancellation.Token());
    RunConsent(true);
    EXPECT_TRUE(start.IsFaulted());
    EXPECT_TRUE(manager->InitializationTask().IsFaulted());
    EXPECT_FALSE(AppsFlyerManager::IsSdkStarted());
    EXPECT_TRUE(sdk.SdkCallsNamed("init_sdk").empty());
    EXPECT_EQ(manager->ConversionData(), nullptr);
}

// The manager is not started here, which shows that the id is stored and handed to the SDK without
// waiting for the start.
TEST_F(AppsFlyerFlow, TheCustomerUserIdGoesToTheSdk)
{
    auto manager = NewManager();
    manager->SetUserId("812");
    EXPECT_EQ(manager->CustomerUserId(), "812");
    EXPECT_EQ(sdk.SdkCallsNamed("set_customer_user_id"),
              (std::vector<json>{{{"call", "set_customer_user_id"}, {"user_id", "812"}}}));
}

// Follows one payload from a file through the SDK and the listener to the manager, with one member
// for each kind of JSON value the parser distinguishes.
TEST_F(AppsFlyerFlow, ConversionDataFromTheLocalFileIsKeptAsPlainData)
{
    // Deep-link values are the deep-link step's to validate: here they are only data.
    const std::filesystem::path file = h.folder.Path() / "conversion.json";
    // The j delimiter is needed because the text contains a closing parenthesis followed by a
    // quote, which would end a plain raw string. The three literals are written one after another
    // and form a single object.
    std::ofstream(file) << R"j({"af_status":"Non-organic","deep_link_value":"javascript:alert(1)",)j"
                        << R"("deep_link_sub1":"../../../etc/passwd","af_sub1":{"n":[1,2]},"clicks":3,)"
                        << R"("cost":0.25,"is_first_launch":false,"campaign":null})";
    Platform::Sdk::LocalAttributionOptions options;
    options.conversionDataFile = file;
    Platform::Sdk::LocalAttribution& fileSdk = UseSdk(options);
    AppsFlyerManager manager(AppsFlyerManager::Dependencies{settings, h.cmp, h.gdpr, fileSdk});
    std::vector<std::shared_ptr<const Analytics::IAppsFlyerData::DataMap>> seen;
    // Subscribing before the start is possible because the event belongs to the process-wide
    // listener. The subscription is declared after the vector it fills, so it is dropped first.
    Platform::Subscription changes = manager.OnConversionDataChanged().Subscribe(
        [&seen](std::shared_ptr<const Analytics::IAppsFlyerData::DataMap> map) { seen.push_back(std::move(map)); });
    Platform::Task<> start = manager.StartInitializationAsync(cancellation.Token());
    RunConsent();
    h.Frames();
    // One delivery from the SDK must raise exactly one event.
    ASSERT_EQ(seen.size(), 1u);
    const auto& data = *manager.ConversionData();
    EXPECT_EQ(data.at("deep_link_value").ToText(), "javascript:alert(1)");
    EXPECT_EQ(data.at("deep_link_sub1").ToText(), "../../../etc/passwd");
    // A nested object arrives as its compact JSON text, not as a map of its own.
    EXPECT_EQ(data.at("af_sub1").ToText(), R"({"n":[1,2]})");
    // A null pointer would mean that the value is held as another type; the 3 must have stayed an
    // integer and not turned into text or a double.
    ASSERT_NE(data.at("clicks").Get<std::int64_t>(), nullptr);
    EXPECT_EQ(*data.at("clicks").Get<std::int64_t>(), 3);
    // The text form of a boolean is capitalised, unlike the false in the file.
    EXPECT_EQ(data.at("is_first_launch").ToText(), "False");
    EXPECT_TRUE(data.at("campaign").IsNull());
    EXPECT_EQ(data.at("cost").ToText(), "0.25");
}

// Feeds the listener bad payloads and failure reports, and checks both the log and the data that
// was stored before.
TEST(AppsFlyerListener, BrokenCallbacksAreLoggedAndKeepWhatWasThere)
{
    AppsFlyerListener listener;
    std::vector<std::string> errors;
    Platform::Subscription logs = Vessik::SubscribeLogMessageReceived(
        [&errors](Platform::LogType type, const std::string& message, const std::string& channel) {
            if (type == Platform::LogType::Error)
                errors.push_back("[" + channel + "] " + message);
        });
    listener.OnConversionDataSuccess(R"({"af_status":"Organic"})");
    const auto kept = listener.ConversionData();
    // Malformed text, an array, a bare string and nothing at all: the last three show that valid
    // JSON of another kind and empty input are refused like broken JSON.
    for (const char* text : {"{not json", "[1,2]", "\"text\"", ""})
        listener.OnConversionDataSuccess(text);
    // Pointer equality: the earlier map is still the stored one and was not rebuilt.
    EXPECT_EQ(listener.ConversionData(), kept);
    listener.OnConversionDataFail("timeout");
    listener.OnAppOpenAttributionFailure("no link");
    listener.OnPurchaseRevenueError("store closed");
    // Four refused payloads and three failure callbacks make seven. Index 4 is therefore the first
    // failure callback, and its text shows the channel and the prefix.
    EXPECT_EQ(errors.size(), 7u);
    EXPECT_EQ(errors[4], "[AppsFlyerListener] onConversionDataFail: timeout");
    // The failure callback stored nothing, so the map stays null until the first good payload
    // below.
    EXPECT_EQ(listener.AttributionData(), nullptr);
    listener.OnAppOpenAttribution(R"({"link":"https://quillora.example/x"})");
    ASSERT_NE(listener.AttributionData(), nullptr);
    EXPECT_EQ(listener.AttributionData()->at("link").ToText(), "https://quillora.example/x");
}

// Both outcomes arrive through one event, with the link in the first slot and the error in the
// second, and the other slot empty.
TEST(AppsFlyerListener, InviteLinksReachSubscribersAsLinkOrError)
{
    AppsFlyerListener listener;
    std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> results;
    Platform::Subscription invites = listener.OnInviteLinkGenerated().Subscribe(
        [&results](std::optional<std::string> link, std::optional<std::string> error) {
            results.emplace_back(std::move(link), std::move(error));
        });
    listener.OnInviteLinkGenerated("https://quillora.example/invite/7");
    listener.OnInviteLinkGeneratedFailure("template unknown");
    using Result = std::pair<std::optional<std::string>, std::optional<std::string>>;
    EXPECT_EQ(results, (std::vector<Result>{{"https://quillora.example/invite/7", std::nullopt},
                                            {std::nullopt, "template unknown"}}));
}

// The counts come from the arguments: two products and one transaction give 2 and 1, and an empty
// product list gives 0 without dropping the field.
TEST(AppsFlyerListener, PurchaseParametersNameTheStoreApiAndCountWhatTheyAreGiven)
{
    AppsFlyerListener listener;
    const std::vector<std::string> products{"coins_100", "coins_500"};
    const std::vector<std::string> transactions{"t1"};
    EXPECT_EQ(listener.PurchaseRevenueAdditionalParametersStoreKit1(products, transactions),
              (json{{"storekit_version", "1.0"},
                    {"additional_param", "sk1_value"},
                    {"product_count", 2},
                    {"transaction_count", 1}}));
    EXPECT_EQ(listener.PurchaseRevenueAdditionalParametersStoreKit2({}, transactions),
              (json{{"storekit_version", "2.0"},
                    {"additional_param", "sk2_value"},
                    {"product_count", 0},
                    {"transaction_count", 1}}));
}

} // namespace
} // namespace Orvane::Testing
