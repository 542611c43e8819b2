/*
 * Checks which common parameters are appended to an event's list, in what order and with what
 * values, with and without a user profile. The three list tests each build their own harness, fill
 * a local vector through BuildStandardParameters and then inspect it by key order or by value.
 * Account, preferences and server headers are set up before that call, because the rows are taken
 * from them at that moment. The last test needs no harness, since the rounding is a static
 * function.
 */
#include "src/engagement/AnalyticsHarness_testsupport.h"

#include "src/core/localization/LocalizationNames.h"

#include <gtest/gtest.h>

namespace Orvane::Analytics::Testing {
namespace {

// Keeps the list's order and any repeated key, so a comparison with the result fails on a wrong
// order, a missing key and a duplicate alike.
std::vector<std::string> Keys(const std::vector<EventParameter>& parameters)
{
    std::vector<std::string> keys;
    keys.reserve(parameters.size());
    for (const EventParameter& parameter : parameters)
        keys.push_back(parameter.key);
    return keys;
}

// Returns the first match as a reference into the list, so the result must not be used once the
// vector has changed. An unknown key gives a shared default value instead of a failure, which is
// why the tests compare the key list as well.
const EventValue& ValueOf(const std::vector<EventParameter>& parameters, const std::string& key)
{
    static const EventValue none;
    for (const EventParameter& parameter : parameters)
        if (parameter.key == key)
            return parameter.value;
    return none;
}

TEST(CommonParameters, AllFourteenInTheirOrderOnceEveryHeaderWasSeen)
{
    AnalyticsHarness harness;
    harness.SetAccount(55);
    harness.identity.preferences.SetString(std::string(Localization::LocalizationNames::SavedLanguageCode), "de");
    harness.ReceiveHeaders({{"x-ipcountry", "NL"}, {"x-asession", "s-91"}, {"Cf-Ray", "8f1e2d3c4b5a-AMS"}});

    CommonParameters common(harness.identity.h.device, harness.identity.preferences);
    // The caller's own entry has to stay in front: the fourteen expected keys are this one plus
    // thirteen appended ones.
    std::vector<EventParameter> parameters{{"screen_id", "newsletter"}};
    common.BuildStandardParameters(harness.profile, *harness.identity.h.client, parameters);

    EXPECT_EQ(Keys(parameters),
              (std::vector<std::string>{"screen_id", "system_language", "app_language", "app_version", "platform",
                                        "user_id", "ghost_id", "registered_at", "linked_account", "coin_balance",
                                        "time_since_startup", "country", "session_id", "cf_ray_id"}));
    EXPECT_EQ(ValueOf(parameters, "app_language"), EventValue("de"));
    EXPECT_EQ(ValueOf(parameters, "platform"), EventValue("Android"));
    EXPECT_EQ(ValueOf(parameters, "user_id"), EventValue(4242));
    EXPECT_EQ(ValueOf(parameters, "ghost_id"), EventValue("ghost-4242"));
    // This text is the instant 1'700'000'000 seconds after the Unix epoch.
    EXPECT_EQ(ValueOf(parameters, "registered_at"), EventValue("2023-11-14 22:13:20 UTC"));
    // Unlike an absent time or header, a missing linked account keeps its row and carries null.
    EXPECT_TRUE(ValueOf(parameters, "linked_account").IsNull());
    EXPECT_EQ(ValueOf(parameters, "coin_balance"), EventValue(55));
    // Only the held type is checked, since the elapsed time differs from run to run.
    EXPECT_NE(ValueOf(parameters, "time_since_startup").Get<double>(), nullptr);
    EXPECT_NE(ValueOf(parameters, "system_language").Get<EnumValue>(), nullptr);
    EXPECT_EQ(ValueOf(parameters, "country"), EventValue("NL"));
    EXPECT_EQ(ValueOf(parameters, "session_id"), EventValue("s-91"));
    EXPECT_EQ(ValueOf(parameters, "cf_ray_id"), EventValue("8f1e2d3c4b5a-AMS"));
}

// With no account set and no headers received, nine rows remain: registered_at, country,
// session_id and cf_ray_id drop out, while app_language and linked_account stay.
TEST(CommonParameters, HeadersNeverSeenAndAbsentTimesAreLeftOutAndNoProfileGivesTheDeviceRowsOnly)
{
    AnalyticsHarness harness;
    CommonParameters common(harness.identity.h.device, harness.identity.preferences);
    std::vector<EventParameter> parameters;
    common.BuildStandardParameters(harness.profile, *harness.identity.h.client, parameters);
    EXPECT_EQ(Keys(parameters),
              (std::vector<std::string>{"system_language", "app_language", "app_version", "platform", "user_id",
                                        "ghost_id", "linked_account", "coin_balance", "time_since_startup"}));
    EXPECT_TRUE(ValueOf(parameters, "app_language").IsNull());
    EXPECT_EQ(ValueOf(parameters, "coin_balance"), EventValue(0));

    ErrorLines errors;
    // The builder appends, so without this the nine earlier rows would stand before the four
    // device rows.
    parameters.clear();
    common.BuildStandardParameters(nullptr, *harness.identity.h.client, parameters);
    EXPECT_EQ(Keys(parameters),
              (std::vector<std::string>{"system_language", "app_language", "app_version", "platform"}));
    EXPECT_EQ(errors.On("AnalyticsController"),
              (std::vector<std::string>{"Cannot build standard parameters for user as UserProfile is null. These "
                                        "parameters will not be attached!"}));
}

TEST(CommonParameters, NoValueCarriesTheAccountsTokenOrEmailAddress)
{
    AnalyticsHarness harness;
    harness.identity.h.auth.token = "secret-bearer-token-1f9";
    harness.SetAccount(5, "reader@example.com");
    harness.ReceiveHeaders({{"x-asession", "s-1"}});
    CommonParameters common(harness.identity.h.device, harness.identity.preferences);
    std::vector<EventParameter> parameters;
    common.BuildStandardParameters(harness.profile, *harness.identity.h.client, parameters);
    for (const EventParameter& parameter : parameters) {
        // A value without text is searched as an empty string, in which none of the three searches
        // can match.
        const std::string text = parameter.value.ToText().value_or("");
        EXPECT_EQ(text.find("reader@example.com"), std::string::npos) << parameter.key;
        EXPECT_EQ(text.find("secret-bearer-token-1f9"), std::string::npos) << parameter.key;
        EXPECT_EQ(text.find('@'), std::string::npos) << parameter.key;
    }
}

TEST(CommonParameters, SecondsSinceStartRoundToTwoDecimalsHalvesToEven)
{
    struct Case {
        double seconds;
        double rounded;
    };
    // 0.125 and 0.375 are exact in binary, so they are true ties: 12.5 hundredths goes to the even
    // 12 and 37.5 to the even 38. Rounding halves up would give 0.13 for the first.
    for (const Case& c : {Case{0.0, 0.0}, Case{1.234, 1.23}, Case{1.236, 1.24}, Case{0.125, 0.12}, Case{0.375, 0.38},
                          Case{12345.678, 12345.68}})
        EXPECT_DOUBLE_EQ(CommonParameters::RoundSeconds(c.seconds), c.rounded) << c.seconds;
}

} // namespace
} // namespace Orvane::Analytics::Testing
