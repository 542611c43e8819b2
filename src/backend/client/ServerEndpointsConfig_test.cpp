/*
 * Checks which base addresses come out of the built-in values, the command-line options and the
 * remote override. Each test gets freshly initialized settings and a fake configuration source,
 * whose record and initialized state it sets before building the config, since the constructor
 * reads them straight away.
 */
#include "src/backend/client/ServerEndpointsConfig.h"

#include "platform/device/LogCapture_testsupport.h"
#include "src/backend/client/ClientDoubles_testsupport.h"

#include <gtest/gtest.h>

namespace Orvane::Testing {
namespace {

class ServerEndpointsConfigTest : public ::testing::Test {
protected:
    void SetUp() override { settings.Initialize(); }
    AppSettings settings;
    FakeServerUrlConfig gameBalance;
};

TEST_F(ServerEndpointsConfigTest, SettingsAssetGivesItsBuiltInValues)
{
    EXPECT_FALSE(settings.Data().appsflyerSettings.devKey.empty());
    EXPECT_EQ(settings.Data().paymentValidationSettings.ProjectId(), "quillora-android");
    EXPECT_FALSE(settings.Data().externalsSettings.AppStoreLink().empty());
    ServerEndpointsConfig config(settings, gameBalance);
    EXPECT_EQ(config.PvsProjectId(), "quillora-android");
    EXPECT_EQ(config.ApiUrl(), ServerEndpointsConfig::DefaultProdApiUrl);
    EXPECT_EQ(config.UgmcUrl(), ServerEndpointsConfig::ProdUgmcUrl);
    EXPECT_EQ(config.PvsUrl(), ServerEndpointsConfig::ProdPvsUrl);
}

TEST_F(ServerEndpointsConfigTest, TheCommunityOptionReplacesTheBuiltInCommunityRoot)
{
    // The first root has no trailing slash and the second has one; both must come out without it.
    ServerEndpointsConfig config(settings, gameBalance, "http://127.0.0.1:9", "http://127.0.0.1:10/");
    EXPECT_EQ(config.ApiUrl(), "http://127.0.0.1:9");
    EXPECT_EQ(config.UgmcUrl(), "http://127.0.0.1:10");
    // Empty strings count as not set, so only the validation address is replaced here.
    ServerEndpointsConfig withPvs(settings, gameBalance, "", "", "http://127.0.0.1:11/");
    EXPECT_EQ(withPvs.PvsUrl(), "http://127.0.0.1:11") << "the --pvs option";
}

TEST_F(ServerEndpointsConfigTest, AcceptsARemoteRootOnlyAsHttpsOnAnAllowedHost)
{
    const std::string builtIn(ServerEndpointsConfig::DefaultProdApiUrl);
    struct Case {
        std::optional<ServerUrlOverride> record;
        std::string expected;
        bool errorLogged;
    };
    // The first three records offer nothing to apply and must stay silent. The next two are
    // accepted: the slash is cut, while letter case and port are kept as written although the host
    // comparison ignores both. The rest are refused with one error each: plain http, a foreign
    // host, an allowed name as user info, an allowed name as prefix, and no scheme.
    const std::vector<Case> cases = {
        {std::nullopt, builtIn, false},
        {ServerUrlOverride{false, "https://api-staging.quillora.com"}, builtIn, false},
        {ServerUrlOverride{true, ""}, builtIn, false},
        {ServerUrlOverride{true, "https://api-staging.quillora.com/"}, "https://api-staging.quillora.com", false},
        {ServerUrlOverride{true, "https://API.quillora.com:8443"}, "https://API.quillora.com:8443", false},
        {ServerUrlOverride{true, "http://api-staging.quillora.com"}, builtIn, true},
        {ServerUrlOverride{true, "https://evil.example.com"}, builtIn, true},
        {ServerUrlOverride{true, "https://api.quillora.com@evil.example.com"}, builtIn, true},
        {ServerUrlOverride{true, "https://api.quillora.com.evil.example.com"}, builtIn, true},
        {ServerUrlOverride{true, "api.quillora.com"}, builtIn, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record ? c.record->backendApiUrl : "<none>");
        gameBalance.record = c.record;
        // Made anew for each case, before the config, because the constructor itself may log the
        // error.
        Platform::Testing::LogCapture log;
        ServerEndpointsConfig config(settings, gameBalance);
        EXPECT_EQ(config.ApiUrl(), c.expected);
        EXPECT_EQ(log.Errors().size(), c.errorLogged ? 1u : 0u);
    }
}

TEST_F(ServerEndpointsConfigTest, AppliesTheOverrideOnceTheGameBalanceHasStarted)
{
    // Makes the constructor subscribe to the event instead of applying the record at once.
    gameBalance.initialized = false;
    gameBalance.record = ServerUrlOverride{true, "https://api-staging.quillora.com"};
    ServerEndpointsConfig config(settings, gameBalance, "http://127.0.0.1:8080/");
    EXPECT_EQ(config.ApiUrl(), "http://127.0.0.1:8080");
    gameBalance.initializedEvent.Invoke();
    EXPECT_EQ(config.ApiUrl(), "https://api-staging.quillora.com");
    // This host would be accepted too, so an unchanged address after the second event shows that
    // the override is applied once.
    gameBalance.record = ServerUrlOverride{true, "https://api.quillora.com"};
    gameBalance.initializedEvent.Invoke();
    EXPECT_EQ(config.ApiUrl(), "https://api-staging.quillora.com");
}

} // namespace
} // namespace Orvane::Testing
