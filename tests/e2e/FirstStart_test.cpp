#include "tests/e2e/E2eTest_testsupport.h"

#include "src/backend/client/NetworkException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Orvane::E2e {
namespace {

constexpr const char* CreateGhostPath = "/api/v2/account/mobile/create-ghost";
constexpr const char* AccountInfoPath = "/api/v2/account/info";

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Contains(const std::vector<std::string>& list, const std::string& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

using FirstStartTest = E2eTest;

TEST_F(FirstStartTest, GhostIsCreatedOnlyAfterConsentAndItsTokenLivesInTheProtectedStoreAlone)
{
    AppRun& app = Start();
    app.StartIdentity();
    Barrier();
    EXPECT_TRUE(backEnd.RequestsTo("POST", CreateGhostPath).empty());
    EXPECT_FALSE(app.profileStart.IsCompleted());

    app.consent.applied.TrySetResult();
    ASSERT_TRUE(app.WaitForIdentity());
    ASSERT_TRUE(app.authStart.IsCompletedSuccessfully());
    ASSERT_TRUE(app.profileStart.IsCompletedSuccessfully());
    const std::optional<std::string> token = app.auth.GhostToken();
    ASSERT_TRUE(token.has_value());
    Secret(*token);

    const nlohmann::json ghostCalls = backEnd.RequestsTo("POST", CreateGhostPath);
    ASSERT_EQ(ghostCalls.size(), 1u);
    EXPECT_FALSE(HasHeader(ghostCalls[0], "Authorization"));
    EXPECT_EQ(Header(ghostCalls[0], "X-Device-ID"), app.auth.GetDeviceUniqueId());
    // The ghost creation delivered the account: no separate info call.
    EXPECT_TRUE(backEnd.RequestsTo("GET", AccountInfoPath).empty());

    const nlohmann::json account = ServerAccount();
    EXPECT_EQ(app.profile.Id(), account.at("id").get<int>());
    EXPECT_EQ(app.auth.Id(), std::to_string(account.at("id").get<int>()));
    EXPECT_TRUE(app.profile.IsGhost());
    EXPECT_EQ(app.profile.GhostId(), account.at("ghost_id").get<std::string>());
    EXPECT_EQ(app.profile.Balance(), account.at("balances").at("coins").get<int>());
    EXPECT_EQ(app.profile.AdPassBalance(), account.at("balances").at("ad_pass_tokens").get<int>());
    EXPECT_EQ(app.profile.Balance(), 50);
    EXPECT_EQ(app.profile.AdPassBalance(), 3);
    EXPECT_TRUE(Contains(app.analytics.events, "ghost_user_created"));

    EXPECT_EQ(app.keyStore.Read(Login::AuthService::AuthServiceGhostTokenKey), token);
    const auto permissions = std::filesystem::status(app.keyStore.FilePath()).permissions();
    EXPECT_EQ(permissions & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // No other file of the data folder holds the token.
    app.preferenceStore.Save();
    app.storage.Save();
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir.Path())) {
        if (!entry.is_regular_file() || entry.path() == app.keyStore.FilePath())
            continue;
        ++files;
        EXPECT_EQ(ReadFile(entry.path()).find(*token), std::string::npos) << entry.path().filename();
    }
    EXPECT_GT(files, 0);
    EXPECT_TRUE(std::filesystem::exists(app.preferenceStore.FilePath()));
}

TEST_F(FirstStartTest, SecondStartOnTheSameDataReusesTheTokenAndCreatesNothing)
{
    AppRun& first = StartSignedIn();
    const std::optional<std::string> token = first.auth.Token();
    const int accountId = first.profile.Id();
    const std::string deviceId = first.auth.GetDeviceUniqueId();
    ASSERT_TRUE(token.has_value());
    run.reset();
    backEnd.ClearRequests();

    // The consent step is never applied: a stored token does not wait for it.
    AppRun& second = Start();
    second.StartIdentity();
    ASSERT_TRUE(second.WaitForIdentity());
    ASSERT_TRUE(second.authStart.IsCompletedSuccessfully());
    ASSERT_TRUE(second.profileStart.IsCompletedSuccessfully());

    EXPECT_TRUE(backEnd.RequestsTo("POST", CreateGhostPath).empty());
    const nlohmann::json infoCalls = backEnd.RequestsTo("GET", AccountInfoPath);
    ASSERT_EQ(infoCalls.size(), 1u);
    EXPECT_EQ(Header(infoCalls[0], "Authorization"), "Bearer " + *token);
    EXPECT_EQ(Header(infoCalls[0], "X-Device-ID"), deviceId);
    EXPECT_EQ(second.auth.Token(), token);
    EXPECT_EQ(second.profile.Id(), accountId);
    EXPECT_EQ(second.profile.Balance(), 50);
    EXPECT_FALSE(Contains(second.analytics.events, "ghost_user_created"));
}

TEST_F(FirstStartTest, FailedGhostCreationFailsTheStartAndStoresNothing)
{
    backEnd.AddFault({{"path", CreateGhostPath}, {"status", 503}, {"times", 1}});
    AppRun& app = Start();
    app.StartIdentity();
    app.consent.applied.TrySetResult();
    ASSERT_TRUE(app.WaitForIdentity());

    ASSERT_TRUE(app.authStart.IsFaulted());
    EXPECT_TRUE(app.profileStart.IsFaulted());
    try {
        std::rethrow_exception(app.authStart.Exception());
    } catch (const Network::NetworkException& e) {
        EXPECT_EQ(e.statusCode, 503);
    }
    EXPECT_FALSE(app.auth.Token().has_value());
    EXPECT_FALSE(app.profile.IsInitialized());
}

} // namespace
} // namespace Orvane::E2e
