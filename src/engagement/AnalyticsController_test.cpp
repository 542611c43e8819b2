/*
 * Runs an AnalyticsController inside AnalyticsHarness and compares what the event analytics and
 * the attribution SDK recorded. The tests follow an event's path: the queue before the start, the
 * form of each value, the parameter limit, the remote filter, the service options and the
 * conversion data. Most call harness.Start() first, because an unstarted service only queues and
 * both records would stay empty. Tests that need different filters or parameter counts build a new
 * harness for each case, so that recorded events do not add up across cases.
 */
#include "src/engagement/AnalyticsHarness_testsupport.h"

#include "src/engagement/EventParameterListPool.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Orvane::Analytics::Testing {
namespace {

using Platform::Sdk::AnalyticsValue;

// Returns null for a missing key, which lets tests check absence. Tests that dereference the
// result rely on the key being there.
const AnalyticsValue* Find(const SdkEvent& event, const std::string& key)
{
    const auto found = event.parameters.find(key);
    return found == event.parameters.end() ? nullptr : &found->second;
}

// Keeps the order of delivery, so comparing the result checks both which events arrived and in
// what order.
std::vector<std::string> Names(const std::vector<SdkEvent>& events)
{
    std::vector<std::string> names;
    names.reserve(events.size());
    for (const SdkEvent& event : events)
        names.push_back(event.name);
    return names;
}

// The ray id replaces the last parameter instead of being added, so the list has exactly count
// entries either way. With the ray id, count has to be at least 1, since back() needs an element.
std::vector<EventParameter> Numbered(int count, bool withRayId)
{
    std::vector<EventParameter> parameters;
    parameters.reserve(static_cast<std::size_t>(count) + 1);
    for (int i = 0; i < count; ++i)
        parameters.emplace_back("p" + std::to_string(i), i);
    if (withRayId)
        parameters.back() = EventParameter("cf_ray_id", "8f1e2d3c4b5a-AMS");
    return parameters;
}

TEST(AnalyticsController, EventsRaisedBeforeStartArriveAfterItInOrderWithTheCommonParametersOfDelivery)
{
    AnalyticsHarness harness;
    // The balance is 10 when the events are raised and 70 when they are delivered. Finding "70"
    // below shows that the common parameters are read at delivery, not when the event is queued.
    harness.SetAccount(10);
    std::vector<EventParameter> parameters{{"screen_id", "app_loading"}};
    harness.analytics->SendEvent("screen_open", parameters);
    // The caller reuses its list at once; the queued event keeps what was sent.
    parameters[0].value = "changed";
    // Has no parameters of its own, so it gets through only because the common ones are added at
    // delivery.
    harness.analytics->SendEvent("ghost_user_created");
    EXPECT_TRUE(harness.sdk.analytics.events.empty());
    EXPECT_TRUE(harness.attribution.events.empty());

    harness.SetAccount(70);
    ASSERT_TRUE(harness.Start());

    const auto& events = harness.sdk.analytics.events;
    ASSERT_EQ(Names(events), (std::vector<std::string>{"screen_open", "ghost_user_created"}));
    EXPECT_EQ(*Find(events[0], "screen_id"), AnalyticsValue(std::string("app_loading")));
    for (const SdkEvent& event : events) {
        EXPECT_EQ(*Find(event, "coin_balance"), AnalyticsValue(std::string("70"))) << event.name;
        EXPECT_EQ(*Find(event, "user_id"), AnalyticsValue(std::string("4242")));
    }
    // The queue feeds both services: the attribution SDK gets the same two events, with values as
    // text.
    ASSERT_EQ(harness.attribution.events.size(), 2u);
    EXPECT_EQ(harness.attribution.events[1].name, "ghost_user_created");
    EXPECT_EQ(harness.attribution.events[1].values.at("coin_balance"), "70");

    // Started: sent at once.
    harness.analytics->SendEvent("user_logout");
    EXPECT_EQ(events.back().name, "user_logout");
}

TEST(AnalyticsController, TheStartWaitsForTheAttributionWrapperAndFailsWithIt)
{
    AnalyticsHarness harness;
    // Stands in for the attribution wrapper's start, so the test can make that one dependency fail
    // while the rest stay the harness's own.
    StartedService failing;
    harness.analytics = std::make_unique<AnalyticsController>(AnalyticsController::Dependencies{
        *harness.firebase, harness.attribution, harness.profile, *harness.identity.h.client, *harness.gameBalance,
        harness.appsFlyerData, failing, harness.time, harness.identity.h.device, harness.identity.h.folders,
        harness.identity.preferences, harness.focus});
    // The controller built by hand replaces the harness's one, so it needs its own Initialize
    // call.
    harness.analytics->Initialize();
    harness.analytics->SendEvent("ghost_user_created");
    // Fails the dependency before the start, which then has to end without opening the gate.
    failing.TrySetInitializationException(std::make_exception_ptr(std::runtime_error("consent form failed")));
    EXPECT_FALSE(harness.Start());
    EXPECT_FALSE(harness.analytics->IsStarted());
    EXPECT_TRUE(harness.sdk.analytics.events.empty());
    // The event is neither sent nor lost: it stays in the queue after the failed start.
    EXPECT_EQ(harness.analytics->CachedEvents().CachedEventsToSend().size(), 1u);
}

TEST(AnalyticsController, EachValueKindReachesEachServiceInItsOwnForm)
{
    AnalyticsHarness harness;
    ASSERT_TRUE(harness.Start());
    // 99 and 100 characters lie on either side of the limit: the first passes whole, the second is
    // cut to 96 plus "...".
    const std::string text99(99, 'a');
    const std::string text100(100, 'b');
    // Characters, not bytes: 100 two-byte letters are cut too.
    std::string wide100;
    // Each letter takes two bytes, so this text has 200 bytes but 100 characters. A cut by bytes
    // would keep 48 letters instead of 96.
    for (int i = 0; i < 100; ++i)
        wide100 += "\xC3\xA9";
    std::string wide96;
    for (int i = 0; i < 96; ++i)
        wide96 += "\xC3\xA9";
    struct Case {
        EventValue value;
        AnalyticsValue firebase;
        std::optional<std::string> attribution;
    };
    // Shows where the services differ. The 32-bit 5 reaches the event analytics as text but the
    // 64-bit 5 as a number, null becomes empty text there but no value for attribution, and only
    // the event analytics shortens long texts.
    const std::vector<Case> cases{
        {std::int32_t{5}, std::string("5"), "5"},
        {std::int64_t{5}, std::int64_t{5}, "5"},
        {2.5, 2.5, "2.5"},
        {0.25f, 0.25, "0.25"},
        {true, std::string("True"), "True"},
        {DateTime(2024, 3, 9, 7, 5, 1, 0, DateTimeKind::Utc), std::string("03/09/2024 07:05:01"),
         "03/09/2024 07:05:01"},
        {nullptr, std::string(""), std::nullopt},
        {EnumValue{10, "English"}, std::string("English"), "English"},
        {text99, text99, text99},
        {text100, std::string(96, 'b') + "...", text100},
        {wide100, wide96 + "...", wide100},
    };
    std::vector<EventParameter> parameters;
    for (std::size_t i = 0; i < cases.size(); ++i)
        parameters.emplace_back("v" + std::to_string(i), cases[i].value);
    // The clear flag keeps the common parameters out, so the number of parameters received can be
    // compared with the number of cases. Eleven values also stay below the limit at which
    // parameters are removed.
    harness.analytics->SendEvent("kinds", AnalyticsOptions::All, true, parameters);

    ASSERT_EQ(harness.sdk.analytics.events.size(), 1u);
    ASSERT_EQ(harness.attribution.events.size(), 1u);
    const SdkEvent& firebase = harness.sdk.analytics.events[0];
    const AttributionEvent& attribution = harness.attribution.events[0];
    EXPECT_EQ(firebase.parameters.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string key = "v" + std::to_string(i);
        EXPECT_EQ(*Find(firebase, key), cases[i].firebase) << key;
        EXPECT_EQ(attribution.values.at(key), cases[i].attribution) << key;
    }
}

TEST(AnalyticsController, AboveTwentyFiveParametersOnlyTheRayIdGoesAndForBothServices)
{
    struct Case {
        int count;
        bool withRayId;
        std::size_t delivered;
    };
    // 25 parameters pass untouched, ray id included. With 26 the ray id goes and 25 remain;
    // without a ray id all 26 are delivered, and 27 with one still leave 26, because nothing else
    // is removed.
    for (const Case& c : {Case{25, true, 25}, Case{26, true, 25}, Case{26, false, 26}, Case{27, true, 26}}) {
        AnalyticsHarness harness;
        ASSERT_TRUE(harness.Start());
        harness.analytics->SendEvent("long", true, Numbered(c.count, c.withRayId));
        ASSERT_EQ(harness.sdk.analytics.events.size(), 1u);
        EXPECT_EQ(harness.sdk.analytics.events[0].parameters.size(), c.delivered) << c.count;
        // The attribution SDK has no limit of its own here; its count drops because it receives
        // the list already shortened for the event analytics.
        EXPECT_EQ(harness.attribution.events[0].values.size(), c.delivered) << c.count;
    }
}

TEST(AnalyticsController, TheRemoteFilterDecidesPerService)
{
    struct Case {
        const char* name;
        std::vector<ServiceSettings> filters;
        bool firebase;
        bool appsflyer;
    };
    // Holds the name of the event sent below, so filters using this list match it and those with
    // other names do not.
    const std::vector<std::string> listed{"screen_open"};
    // A service without a record gets the event, so a filter on one service leaves the other's
    // result at true. DisableAll blocks even a listed event, and OnlySelected with an empty list
    // blocks everything.
    const std::vector<Case> cases{
        {"no record", {}, true, true},
        {"None", {{"Firebase", EventsFilter::None, {}}}, true, true},
        {"DisableAll", {{"Appsflyer", EventsFilter::DisableAll, listed}}, true, false},
        {"OnlySelected listed", {{"Firebase", EventsFilter::OnlySelected, listed}}, true, true},
        {"OnlySelected not listed", {{"Firebase", EventsFilter::OnlySelected, {"login_result"}}}, false, true},
        {"OnlySelected empty", {{"Appsflyer", EventsFilter::OnlySelected, {}}}, true, false},
        {"ExceptSelected listed", {{"Appsflyer", EventsFilter::ExceptSelected, listed}}, true, false},
        {"ExceptSelected not listed", {{"Firebase", EventsFilter::ExceptSelected, {"login_result"}}}, true, true},
        // Names compare exactly.
        {"OnlySelected other case", {{"Firebase", EventsFilter::OnlySelected, {"Screen_Open"}}}, false, true},
        {"both",
         {{"Firebase", EventsFilter::DisableAll, {}}, {"Appsflyer", EventsFilter::DisableAll, {}}},
         false,
         false},
    };
    for (const Case& c : cases) {
        AnalyticsHarness harness(c.filters);
        ASSERT_TRUE(harness.Start());
        // Uses the default options, so both services are asked and only the filter decides.
        harness.analytics->SendEvent("screen_open", "screen_id", "newsletter");
        EXPECT_EQ(harness.sdk.analytics.events.size(), c.firebase ? 1u : 0u) << c.name;
        EXPECT_EQ(harness.attribution.events.size(), c.appsflyer ? 1u : 0u) << c.name;
    }
}

TEST(AnalyticsController, AnUnknownFilterSendsTheEventAndSaysSo)
{
    // 7 is cast in as a value that the filter does not support, as a remote setting might bring.
    AnalyticsHarness harness({{"Firebase", static_cast<EventsFilter>(7), {}}});
    ASSERT_TRUE(harness.Start());
    ErrorLines errors;
    harness.analytics->SendEvent("screen_open");
    // An unsupported filter lets the event through instead of blocking it.
    EXPECT_EQ(harness.sdk.analytics.events.size(), 1u);
    EXPECT_EQ(errors.On("ServiceSettings"),
              (std::vector<std::string>{"Found event with id screen_open, but the filter schema is not supported. "
                                        "Please check your logic. The event will be send by default."}));
}

TEST(AnalyticsController, OptionsChooseTheServicesAndEmptyEventsAreRefused)
{
    AnalyticsHarness harness;
    ASSERT_TRUE(harness.Start());
    ErrorLines errors;
    // Each of these two events names a single service, so each record below has to hold one event
    // and not the other's.
    harness.analytics->SendEvent("firebase_only", AnalyticsOptions::FirebaseEvent, false);
    harness.analytics->SendEvent("af_invite", AnalyticsOptions::AppsflyerEvent, true, {{"af_param_1", "x"}});
    harness.analytics->SendEvent("");
    // The clear flag matters: without it the common parameters would fill the empty list and the
    // event would go out.
    harness.analytics->SendEvent("bare", true, {});
    EXPECT_EQ(Names(harness.sdk.analytics.events), (std::vector<std::string>{"firebase_only"}));
    ASSERT_EQ(harness.attribution.events.size(), 1u);
    EXPECT_EQ(harness.attribution.events[0].name, "af_invite");
    // Only af_param_1 arrives, as a clear event gets no common parameters.
    EXPECT_EQ(harness.attribution.events[0].values.size(), 1u);
    // One line per refused event, in the order of the calls: first the missing name, then the
    // missing parameters.
    EXPECT_EQ(errors.On("AnalyticsController"),
              (std::vector<std::string>{"The event name cannot be empty while sending event.",
                                        "The parameters cannot be empty while sending event."}));
}

TEST(AnalyticsController, ConversionDataGivesOneAttributionEventWithItsKnownKeysInOrder)
{
    AnalyticsHarness harness;
    ASSERT_TRUE(harness.Start());
    harness.appsFlyerData.Arrive({{"media_source", "tiktok"},
                                  {"af_status", "Non-organic"},
                                  {"orig_cost", 0.35},
                                  {"install_time", "2025-01-01"},
                                  {"af_dp", nullptr}});
    // Produces no event, since the first arrival ended the subscription. The data source still
    // keeps this newer value, which the second half of the test reads.
    harness.appsFlyerData.Arrive({{"af_status", "Organic"}});
    ASSERT_EQ(Names(harness.sdk.analytics.events), (std::vector<std::string>{"appsflyer_att"}));
    const SdkEvent& event = harness.sdk.analytics.events[0];
    EXPECT_EQ(*Find(event, "af_status"), AnalyticsValue(std::string("Non-organic")));
    EXPECT_EQ(*Find(event, "orig_cost"), AnalyticsValue(0.35));
    // A known key with a null value is sent as empty text, unlike campaign, which was not in the
    // data and is left out.
    EXPECT_EQ(*Find(event, "af_dp"), AnalyticsValue(std::string()));
    // Was in the data but is not among the reported keys, so it is dropped.
    EXPECT_EQ(Find(event, "install_time"), nullptr);
    EXPECT_EQ(Find(event, "campaign"), nullptr);
    // The event is not a clear one, so the common parameters come with it.
    EXPECT_NE(Find(event, "user_id"), nullptr);

    // Conversion data already there when the next service starts: sent from the initialise callback.
    harness.Create();
    ASSERT_TRUE(harness.Start());
    // The record outlives the replaced controller, so the count is one event from each of the two.
    EXPECT_EQ(harness.sdk.analytics.events.size(), 2u);
    EXPECT_EQ(*Find(harness.sdk.analytics.events[1], "af_status"), AnalyticsValue(std::string("Organic")));
}

TEST(AnalyticsController, ASendBorrowsItsListsFromThePoolAndGivesThemBack)
{
    AnalyticsHarness harness;
    ASSERT_TRUE(harness.Start());
    // Leaves at least one list in the pool. Otherwise the next send might have to create one and
    // return it, and the free count would rise instead of staying equal.
    harness.analytics->SendEvent("warm");
    const std::size_t free = EventParameterListPool::FreeCount();
    EXPECT_GE(free, 1u);
    harness.analytics->SendEvent("screen_open", "screen_id", "newsletter");
    // An equal count means that each list borrowed during the send came back; one kept by the
    // controller would lower it.
    EXPECT_EQ(EventParameterListPool::FreeCount(), free);
}

} // namespace
} // namespace Orvane::Analytics::Testing
