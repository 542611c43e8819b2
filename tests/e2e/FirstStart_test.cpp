/*
 * Follows the ghost account through three starts of the app: a first one that has to wait for the
 * terms, a second on the same data folder, and one whose ghost creation fails. The tests compare
 * the requests the back end saw with what the app then holds in its profile, its token and its
 * files. Order matters in the first two: consent comes before the creation call, and the first app
 * must be gone before the second starts.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "platform/device/PreferenceStore.h"
#include "platform/device/ProtectedKeyStore.h"
#include "src/backend/client/NetworkException.h"
#include "src/backend/identity/UserProfile.h"
#include "src/core/storage/LocalStorage.h"
#include "src/screens/UniversalPopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Orvane::E2e {
namespace {

constexpr const char* CreateGhostPath = "/api/v2/account/mobile/create-ghost";
constexpr const char* AccountInfoPath = "/api/v2/account/info";

// Read as binary, so the search for the token sees the bytes exactly as they lie on disk. A file
// that cannot be opened gives an empty string.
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
    AppStart& app = Start();
    ASSERT_TRUE(app.WaitUntil([&] { return app.TermsPopup() != nullptr; }));
    Barrier();
    // Checked while the terms are still open: a creation call sent before consent would already be
    // in the log.
    EXPECT_TRUE(backEnd.RequestsTo("POST", CreateGhostPath).empty());
    EXPECT_FALSE(app.StartTaskOf<Login::UserProfile>().IsCompleted());

    ASSERT_TRUE(app.AcceptTerms());
    ASSERT_TRUE(app.WaitForStart());
    ASSERT_TRUE(app.StartTaskOf<Login::AuthService>().IsCompletedSuccessfully());
    ASSERT_TRUE(app.StartTaskOf<Login::UserProfile>().IsCompletedSuccessfully());
    const std::optional<std::string> token = app.Auth().GhostToken();
    ASSERT_TRUE(token.has_value());
    Secret(*token);

    const nlohmann::json ghostCalls = backEnd.RequestsTo("POST", CreateGhostPath);
    ASSERT_EQ(ghostCalls.size(), 1u);
    // No token exists yet, so this call can identify itself only by the device id.
    EXPECT_FALSE(HasHeader(ghostCalls[0], "Authorization"));
    EXPECT_EQ(Header(ghostCalls[0], "X-Device-ID"), app.Auth().GetDeviceUniqueId());
    // The ghost creation delivered the account: no separate info call.
    EXPECT_TRUE(backEnd.RequestsTo("GET", AccountInfoPath).empty());

    const nlohmann::json account = ServerAccount();
    Login::UserProfile& profile = app.Profile();
    EXPECT_EQ(profile.Id(), account.at("id").get<int>());
    EXPECT_EQ(app.Auth().Id(), std::to_string(account.at("id").get<int>()));
    EXPECT_TRUE(profile.IsGhost());
    EXPECT_EQ(profile.GhostId(), account.at("ghost_id").get<std::string>());
    EXPECT_EQ(profile.Balance(), account.at("balances").at("coins").get<int>());
    EXPECT_EQ(profile.AdPassBalance(), account.at("balances").at("ad_pass_tokens").get<int>());
    // The fixed numbers back up the comparison with the server's account, which alone would also
    // hold if both sides were zero.
    EXPECT_EQ(profile.Balance(), 50);
    EXPECT_EQ(profile.AdPassBalance(), 3);
    EXPECT_TRUE(Contains(AnalyticsEvents(), "ghost_user_created"));

    auto& keyStore = app.Get<Platform::ProtectedKeyStore>();
    auto& preferenceStore = app.Get<Platform::PreferenceStore>();
    // The token was asserted to be present, so a store without the entry cannot compare equal.
    EXPECT_EQ(keyStore.Read(Login::AuthService::AuthServiceGhostTokenKey), token);
    const auto permissions = std::filesystem::status(keyStore.FilePath()).permissions();
    // The mask keeps the nine permission bits of owner, group and others; what remains must be
    // exactly 0600, read and write for the owner alone.
    EXPECT_EQ(permissions & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // No other file of the data folder holds the token.
    preferenceStore.Save();
    app.Get<StorageSystem::LocalStorage>().Save();
    app.FlushedAttributionFile();
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir.Path())) {
        // The key store's own file is passed over because it does hold the token.
        if (!entry.is_regular_file() || entry.path() == keyStore.FilePath())
            continue;
        ++files;
        EXPECT_EQ(ReadFile(entry.path()).find(*token), std::string::npos) << entry.path().filename();
    }
    // A scan that met no file would pass without having proved anything.
    EXPECT_GT(files, 0);
    EXPECT_TRUE(std::filesystem::exists(preferenceStore.FilePath()));
}

TEST_F(FirstStartTest, SecondStartOnTheSameDataReusesTheTokenAndCreatesNothing)
{
    AppStart& first = StartSignedIn();
    // Token, account id and device id are copied out here, because the first app is destroyed
    // before they are compared.
    const std::optional<std::string> token = first.Auth().Token();
    const int accountId = first.Profile().Id();
    const std::string deviceId = first.Auth().GetDeviceUniqueId();
    ASSERT_TRUE(token.has_value());
    // Reads the events afresh on each call, so the counts before and after the second start can be
    // compared.
    const auto created = [this] {
        const std::vector<std::string> events = AnalyticsEvents();
        return std::count(events.begin(), events.end(), "ghost_user_created");
    };
    const auto createdInFirstRun = created();
    // The first app has to be gone before another opens the same data folder. With the log cleared
    // as well, the requests checked below are the second start's alone.
    run.reset();
    backEnd.ClearRequests();

    // The terms are not asked again: a stored token does not wait for them.
    AppStart& second = Start();
    ASSERT_TRUE(second.WaitForStart());
    ASSERT_TRUE(second.StartTaskOf<Login::AuthService>().IsCompletedSuccessfully());
    ASSERT_TRUE(second.StartTaskOf<Login::UserProfile>().IsCompletedSuccessfully());

    EXPECT_TRUE(backEnd.RequestsTo("POST", CreateGhostPath).empty());
    const nlohmann::json infoCalls = backEnd.RequestsTo("GET", AccountInfoPath);
    // A stored token brings no account with it, so this start needs the one info call that the
    // first start could do without.
    ASSERT_EQ(infoCalls.size(), 1u);
    EXPECT_EQ(Header(infoCalls[0], "Authorization"), "Bearer " + *token);
    EXPECT_EQ(Header(infoCalls[0], "X-Device-ID"), deviceId);
    EXPECT_EQ(second.Auth().Token(), token);
    EXPECT_EQ(second.Profile().Id(), accountId);
    EXPECT_EQ(second.Profile().Balance(), 50);
    // The analytics file of the data folder holds the first run's events; this run adds none.
    EXPECT_EQ(created(), createdInFirstRun);
}

TEST_F(FirstStartTest, FailedGhostCreationFailsTheStartAndStoresNothing)
{
    // Only one creation call fails, yet the start must end as failed, so a later success cannot
    // hide it.
    backEnd.AddFault({{"path", CreateGhostPath}, {"status", 503}, {"times", 1}});
    AppStart& app = Start();
    ASSERT_TRUE(app.FinishStart());

    const Platform::Task<> authStart = app.StartTaskOf<Login::AuthService>();
    ASSERT_TRUE(authStart.IsFaulted());
    // The profile's start fails along with the token's, although the fault was set only for the
    // creation call.
    EXPECT_TRUE(app.StartTaskOf<Login::UserProfile>().IsFaulted());
    // Only a NetworkException is caught; any other type leaves the test body, and the framework
    // reports it as a failure.
    try {
        std::rethrow_exception(authStart.Exception());
    } catch (const Network::NetworkException& e) {
        EXPECT_EQ(e.statusCode, 503);
    }
    EXPECT_FALSE(app.Auth().Token().has_value());
    EXPECT_FALSE(app.Profile().IsInitialized());
    // The managers do not exist after a failed start, so code that uses them has to check for null
    // first.
    EXPECT_EQ(app.Managers(), nullptr);
    ASSERT_NE(app.StartPopup(), nullptr);
    EXPECT_EQ(app.StartPopup()->AnalyticsScreenId(), "service_unavailable_popup");
}

} // namespace
} // namespace Orvane::E2e
