/*
 * Checks the ghost and linked credentials through their whole life: creation at start, linking,
 * reconciling with an account answer, local removal, restore, deletion and the move out of plain
 * preferences. A typical test builds an IdentityHarness, scripts the back end with SetReply,
 * starts a task and runs it with WaitFor before it looks at the task, the recorded requests and
 * the stores. Tests that set a ghost token directly and then send requests call SyncToken first.
 * Calling t.Create() plays the next app start over the same stores. The last test covers the
 * choice of login service by method.
 */
#include "src/backend/identity/AuthService.h"

#include "src/backend/identity/IdentityHarness_testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

using namespace Orvane;
using namespace Orvane::Testing;
using Login::AuthService;
using Login::LoginMethod;
using Platform::Task;

namespace {

// The two tokens differ so that an assertion can tell which one is in use, and the ghost one is
// distinctive enough to be searched for in the raw preference file.
const std::string GhostToken = "ghost-token-91c4e2-secret";
const std::string LinkedToken = "linked-token-3f0a7b-secret";

// The user id is text at the top level but a number inside the account, and the 5 coins are the
// balance the profile must report later.
std::string GhostAnswer()
{
    return R"({"user_id":"77","token":")" + GhostToken +
           R"(","accountInfo":{"id":77,"is_ghost":true,"name":"Guest","balances":{"coins":5}}})";
}

// Reads the bytes on disk instead of asking the store, so a value still held only in memory does
// not show up. A file that cannot be opened gives an empty string.
std::string FileText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Contains(const std::string& path, const char* part)
{
    return path.find(part) != std::string::npos;
}

// Builds an account with the fixed id 77. Each pair is a provider and its link time, where nullopt
// leaves the time absent; without pairs the social account list stays unset instead of being
// present and empty.
Protocol::AccountInfoResource Info(bool ghost,
                                   std::vector<std::pair<std::string, std::optional<std::int64_t>>> socials = {})
{
    Protocol::AccountInfoResource info;
    info.id = 77;
    info.isGhost = ghost;
    if (!socials.empty()) {
        info.socialAccounts.emplace();
        for (auto& [provider, at] : socials) {
            Protocol::SocialAccountResource account;
            account.provider = provider;
            account.linkedAt = at;
            info.socialAccounts->push_back(account);
        }
    }
    return info;
}

} // namespace

TEST(AuthService, GhostIsCreatedAfterConsentWithoutAuthorizationAndKeptProtected)
{
    RegisterSecret(GhostToken);
    IdentityHarness t;
    // Only the ghost request gets a usable answer; a request to another path would get a 500 and
    // show up in the count below.
    t.h.SetReply([](const std::string& path) {
        return Contains(path, "create-ghost") ? Reply{200, GhostAnswer(), {}} : Reply{500, "{}", {}};
    });
    // Both starts are launched before consent, and the three frames give them the chance to send
    // something too early.
    Task<> start = t.auth->StartInitializationAsync({});
    Task<> profileStart = t.profile->StartInitializationAsync({});
    t.h.loop.RunFrames(3);
    EXPECT_TRUE(t.h.Received().empty()) << "nothing is sent before the consent step";

    // Completing the consent step releases the waiting start. The profile waits for the
    // credentials, so waiting for its task covers both.
    t.gdpr.applied.TrySetResult();
    ASSERT_TRUE(t.h.WaitFor(profileStart));
    ASSERT_TRUE(start.IsCompletedSuccessfully());
    EXPECT_TRUE(profileStart.IsCompletedSuccessfully()) << "the ghost answer's account serves the profile";
    ASSERT_EQ(t.h.Received().size(), 1u);
    const ReceivedRequest sent = t.h.Received()[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_TRUE(Contains(sent.path, "/v2/account/mobile/create-ghost?ghost_id=")) << sent.path;
    EXPECT_TRUE(Contains(sent.path, t.auth->GetDeviceUniqueId().c_str()));
    // No token exists yet at this point, so the request has to go out without the header.
    EXPECT_EQ(sent.Count("Authorization"), 0u);

    EXPECT_EQ(t.auth->Token(), GhostToken);
    EXPECT_EQ(t.auth->Id(), "77");
    EXPECT_EQ(t.keyStore.Read(AuthService::AuthServiceGhostTokenKey), GhostToken);
    // The mask keeps the owner, group and others bits, so equality means read and write for the
    // owner and nothing for anyone else, 0600 in octal.
    EXPECT_EQ(std::filesystem::status(t.keyStore.FilePath()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Saving first matters: without it the search could pass merely because pending preferences
    // had not reached the file.
    t.store.Save();
    EXPECT_EQ(FileText(t.store.FilePath()).find(GhostToken), std::string::npos);
    EXPECT_EQ(t.h.analytics.events, std::vector<std::string>{"ghost_user_created"});
    EXPECT_EQ(t.userIds.ids, std::vector<std::string>{"77"});
    EXPECT_EQ(t.profile->Balance(), 5);

    // The next start reuses the stored ghost.
    t.Create();
    Task<> again = t.auth->StartInitializationAsync({});
    // With a stored ghost the start finishes without a single frame being run and without a second
    // request. The user id is still handed over again, which is why the list grows to two entries.
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_EQ(t.h.Received().size(), 1u);
    EXPECT_EQ(t.userIds.ids, (std::vector<std::string>{"77", "77"}));
}

TEST(AuthService, FailedGhostCreationFailsTheStartAndStoresNothing)
{
    IdentityHarness t;
    t.h.SetReply([](const std::string&) { return Reply{500, R"({"message":"down"})", {}}; });
    // Consent is already given here, so the 500 is what makes the start fail.
    t.gdpr.applied.TrySetResult();
    Task<> start = t.auth->StartInitializationAsync({});
    Task<> profileStart = t.profile->StartInitializationAsync({});
    ASSERT_TRUE(t.h.WaitFor(profileStart));
    EXPECT_TRUE(start.IsFaulted());
    EXPECT_TRUE(t.auth->InitializationTask().IsFaulted());
    EXPECT_TRUE(profileStart.IsFaulted()) << "the profile waits for the credentials";
    EXPECT_EQ(t.h.Received().size(), 1u) << "the profile sends nothing of its own";
    EXPECT_FALSE(t.auth->IsAuthorized());
    EXPECT_TRUE(t.h.analytics.events.empty());
}

// A 200 status is not enough. The answer carries a user id but no token, and the id must not be
// stored on its own, or a ghost id would exist without a token to go with it.
TEST(AuthService, GhostAnswerWithoutTokenIsAFailure)
{
    IdentityHarness t;
    t.h.SetReply([](const std::string&) { return Reply{200, R"({"user_id":"77","accountInfo":{"id":77}})", {}}; });
    t.gdpr.applied.TrySetResult();
    Task<> start = t.auth->StartInitializationAsync({});
    ASSERT_TRUE(t.h.WaitFor(start));
    EXPECT_TRUE(start.IsFaulted());
    EXPECT_FALSE(t.auth->GhostId().has_value());
}

TEST(AuthService, LinkingStoresTheLinkedLoginAndRaisesTheEvent)
{
    RegisterSecret(LinkedToken);
    IdentityHarness t;
    t.auth->SetGhostToken(GhostToken);
    t.auth->SetGhostId("77");
    t.SyncToken();
    int linked = 0;
    Platform::Subscription s = t.auth->OnAccountLinked().Subscribe([&] { ++linked; });
    ASSERT_TRUE(t.auth->CanStartLogin());

    // The rejected attempt comes first to show that it leaves neither a link nor a login method
    // behind, so the user can simply try again.
    t.h.SetReply([](const std::string&) { return Reply{401, R"({"message":"Bad token."})", {}}; });
    Task<std::shared_ptr<Protocol::AccountInfoResource>> failing =
        t.auth->LinkAccountAsync(LoginMethod::Google, "id-token");
    ASSERT_TRUE(t.h.WaitFor(failing));
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_FALSE(t.auth->IsAccountLinked());
    EXPECT_FALSE(t.auth->CurrentLoginMethod().has_value());

    // The linked user id 900 differs from the ghost's 77, which lets the checks below see which of
    // the two is in effect.
    t.h.SetReply([](const std::string&) {
        return Reply{
            200, R"({"user_id":"900","token":")" + LinkedToken + R"(","account_info":{"id":900,"name":"Ann"}})", {}};
    });
    Task<std::shared_ptr<Protocol::AccountInfoResource>> linking =
        t.auth->LinkAccountAsync(LoginMethod::Google, "id-token");
    ASSERT_TRUE(t.h.WaitFor(linking));
    ASSERT_TRUE(linking.IsCompletedSuccessfully());
    EXPECT_EQ(linking.GetResult()->name, "Ann");
    EXPECT_EQ(t.h.Received().back().Header("Authorization"), "Bearer " + GhostToken) << "sent with the ghost token";
    // Once linked, the linked token and id take precedence, while the ghost token stays stored
    // beside them.
    EXPECT_EQ(t.auth->Token(), LinkedToken);
    EXPECT_EQ(t.auth->Id(), "900");
    EXPECT_EQ(t.auth->GhostToken(), GhostToken);
    EXPECT_EQ(t.auth->CurrentLoginMethod(), LoginMethod::Google);
    EXPECT_EQ(linked, 1);
    EXPECT_EQ(t.userIds.ids.back(), "900");
    EXPECT_FALSE(t.auth->CanStartLogin());

    Task<std::shared_ptr<Protocol::AccountInfoResource>> apple = t.auth->LinkAccountAsync(LoginMethod::Apple, "x");
    // The task is already faulted when it is returned, so no frames need to run.
    EXPECT_TRUE(apple.IsFaulted()) << "no Apple sign-in here";
}

// A ghost answer while linked drops the link, a linked answer for a ghost creates one, and the
// remaining cases leave the state alone. The return value says whether anything changed.
TEST(AuthService, ReconcilesTheLoginMethodWithTheAccount)
{
    IdentityHarness t;
    ErrorLines errors{true};
    struct Case {
        const char* name;
        bool storedLink;
        Protocol::AccountInfoResource info;
        bool changed;
        std::optional<int> method; // stored int after the call
        bool linked;
    };
    // The method column holds 0 for Google, 1 for Apple and 2 for Facebook; -1 is the default
    // given to GetInt for a missing key. In the third case an existing Facebook link stays 2
    // although the account lists google. With times 100 and 200 the later one, google, wins. An
    // absent time counts as 0 and so loses to apple's 1. An unknown provider still links the
    // account but leaves no method.
    std::vector<Case> cases = {
        {"ghost answer while linked", true, Info(true), true, -1, false},
        {"ghost answer, no link", false, Info(true), false, -1, false},
        {"linked answer while linked", true, Info(false, {{"google", 5}}), false, 2, true},
        {"no social accounts", false, Info(false), false, -1, false},
        {"newest social account wins", false, Info(false, {{"facebook", 100}, {"google", 200}}), true, 0, true},
        {"absent time counts as zero", false, Info(false, {{"facebook", std::nullopt}, {"apple", 1}}), true, 1, true},
        {"provider text is case-sensitive", false, Info(false, {{"Google", 1}}), true, -1, true},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing credentials can keep the ghost, so its token and id are written again to give
        // each case the same starting point.
        t.auth->DeleteLocalUserCredentials();
        t.auth->SetGhostToken(GhostToken);
        t.auth->SetGhostId("77");
        if (c.storedLink) {
            t.auth->SetBackendToken(LinkedToken);
            t.auth->SetBackendId("900");
            t.auth->SetCurrentLoginMethod(LoginMethod::Facebook);
        }
        // Taken after the reset and setup, so that only log-outs made by the check itself are
        // counted.
        const int logOuts = t.facebook.logOuts;
        EXPECT_EQ(t.auth->CheckBackendLoginChange(c.info), c.changed);
        EXPECT_EQ(t.preferences.GetInt(AuthService::LoginMethodKey, -1), c.method);
        EXPECT_EQ(t.auth->IsAccountLinked(), c.linked);
        if (c.storedLink && c.info.isGhost) {
            EXPECT_EQ(t.facebook.logOuts, logOuts + 1);
            EXPECT_EQ(t.auth->GhostToken(), LinkedToken) << "the linked token becomes the ghost token";
            EXPECT_EQ(t.auth->GhostId(), "900");
        }
        // A ghost that turns out to be linked keeps working with its own credentials: its token
        // and id are now expected under the linked keys.
        if (c.changed && !c.info.isGhost) {
            EXPECT_EQ(t.auth->BackendToken(), GhostToken);
            EXPECT_EQ(t.auth->BackendId(), "77");
        }
    }
    // One line for the whole table: the capitalised provider is reported, and the other cases must
    // log no error.
    EXPECT_EQ(errors.Lines(), std::vector<std::string>{"[AuthService] Unknown provider string value: Google"});
}

TEST(AuthService, LogOutFailureDuringReconciliationIsIgnored)
{
    IdentityHarness t;
    t.auth->SetGhostToken(GhostToken);
    t.auth->SetBackendToken(LinkedToken);
    t.auth->SetBackendId("900");
    t.auth->SetCurrentLoginMethod(LoginMethod::Google);
    // The social log-out is best effort. It is attempted once, and its exception must not stop the
    // link from being dropped, or a ghost account would still be treated as linked.
    t.google.throwOnLogOut = true;
    EXPECT_TRUE(t.auth->CheckBackendLoginChange(Info(true)));
    EXPECT_EQ(t.google.logOuts, 1);
    EXPECT_FALSE(t.auth->IsAccountLinked());
}

TEST(AuthService, RemovingLocalCredentials)
{
    IdentityHarness t;
    int removed = 0;
    Platform::Subscription s = t.auth->OnLocalCredentialsRemoved().Subscribe([&] { ++removed; });
    struct Case {
        const char* name;
        std::optional<std::string> backendId;
        bool ghostKept;
    };
    // The ghost survives only when the linked id differs from it: 900 against 77 removes just the
    // link, while 77 against 77, or no linked id, removes the ghost as well.
    for (const Case& c : {Case{"ghost only", std::nullopt, false}, Case{"separate ghost id", "900", true},
                          Case{"same ids", "77", false}}) {
        SCOPED_TRACE(c.name);
        t.auth->SetGhostToken(GhostToken);
        t.auth->SetGhostId("77");
        if (c.backendId) {
            t.auth->SetBackendToken(LinkedToken);
            t.auth->SetBackendId(c.backendId);
            t.auth->SetCurrentLoginMethod(LoginMethod::Facebook);
        }
        // Cleared after the setup, so the list holds only what the removal itself hands over.
        t.userIds.ids.clear();
        t.auth->DeleteLocalUserCredentials();
        EXPECT_FALSE(t.auth->IsAccountLinked());
        EXPECT_FALSE(t.auth->CurrentLoginMethod().has_value());
        EXPECT_EQ(t.auth->IsGhostAccountExists(), c.ghostKept);
        EXPECT_EQ(t.auth->Id(), c.ghostKept ? std::optional<std::string>("77") : std::nullopt);
        if (c.ghostKept) {
            EXPECT_EQ(t.userIds.ids, std::vector<std::string>{"77"}) << "the remaining ghost id is handed over";
        }
    }
    // The event is raised once per removal, including the one that keeps the ghost.
    EXPECT_EQ(removed, 3);
}

TEST(AuthService, RestoreReplacesTheCredentials)
{
    IdentityHarness t;
    t.auth->SetGhostToken(GhostToken);
    t.auth->SetGhostId("77");
    // A login method is stored without a linked token, which is enough for the restore to log out
    // of Facebook before it takes over Google from the account.
    t.auth->SetCurrentLoginMethod(LoginMethod::Facebook);

    Protocol::LoginResponse linkedAnswer;
    linkedAnswer.userId = "900";
    linkedAnswer.token = LinkedToken;
    linkedAnswer.accountInfo = std::make_shared<Protocol::AccountInfoResource>(Info(false, {{"google", 3}}));
    t.auth->RecoverUser(linkedAnswer);
    EXPECT_EQ(t.facebook.logOuts, 1);
    EXPECT_EQ(t.auth->Token(), LinkedToken);
    EXPECT_EQ(t.auth->GhostToken(), GhostToken) << "the ghost stays";
    EXPECT_EQ(t.auth->CurrentLoginMethod(), LoginMethod::Google);
    // The profile takes its id from the account in the answer, 77, and not from the answer's user
    // id 900.
    EXPECT_EQ(t.profile->Id(), 77);

    int removed = 0;
    // Subscribed only now, so the count covers the ghost restore alone.
    Platform::Subscription s = t.auth->OnLocalCredentialsRemoved().Subscribe([&] { ++removed; });
    Protocol::LoginResponse ghostAnswer;
    ghostAnswer.userId = "555";
    ghostAnswer.token = "restored-ghost";
    ghostAnswer.accountInfo = std::make_shared<Protocol::AccountInfoResource>(Info(true));
    // Restoring a ghost drops the link and replaces the old ghost too, so both token and id come
    // from the new answer.
    t.auth->RecoverUser(ghostAnswer);
    EXPECT_EQ(t.google.logOuts, 1);
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(t.auth->IsAccountLinked());
    EXPECT_EQ(t.auth->Token(), "restored-ghost");
    EXPECT_EQ(t.auth->Id(), "555");

    // Has neither token nor account. The exception must come before anything is changed, so the
    // token from the previous restore is still in effect.
    Protocol::LoginResponse empty;
    EXPECT_THROW(t.auth->RecoverUser(empty), std::invalid_argument);
    EXPECT_EQ(t.auth->Token(), "restored-ghost");
}

TEST(AuthService, AccountDeletion)
{
    IdentityHarness t;
    t.auth->SetGhostToken(GhostToken);
    t.auth->SetGhostId("77");
    t.SyncToken();

    // The back end has to agree first. After a failure the local storage and credentials stay, so
    // the user remains signed in and can ask again.
    t.h.SetReply([](const std::string&) { return Reply{500, "{}", {}}; });
    Task<> failing = t.auth->DeleteAccountThrowsAsync();
    ASSERT_TRUE(t.h.WaitFor(failing));
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_TRUE(t.storage.deleted.empty());
    EXPECT_TRUE(t.auth->IsAuthorized());

    // An empty body counts as success here.
    t.h.SetReply([](const std::string&) { return Reply{200, "", {}}; });
    Task<> deleting = t.auth->DeleteAccountThrowsAsync();
    ASSERT_TRUE(t.h.WaitFor(deleting));
    EXPECT_TRUE(deleting.IsCompletedSuccessfully());
    EXPECT_TRUE(Contains(t.h.Received().back().path, "/v1/account/self-destroy"));
    EXPECT_EQ(t.h.Received().back().method, "POST");
    // The storage name contains the user id, so the id has to be read before the credentials are
    // removed.
    EXPECT_EQ(t.storage.deleted, std::vector<std::string>{".user_77"});
    EXPECT_FALSE(t.auth->IsAuthorized());
}

TEST(AuthService, LegacyPreferenceValuesMoveToTheProtectedStore)
{
    IdentityHarness t;
    t.store.SetString(AuthService::AuthServiceGhostTokenKey, "legacy-ghost-token");
    t.store.SetString(AuthService::AuthServiceInitialGhostUserId, "41");
    // Puts the plain values on disk first, so the later search of the file proves that the move
    // also rewrote it.
    t.store.Save();
    t.Create();
    EXPECT_EQ(t.auth->Token(), "legacy-ghost-token");
    EXPECT_EQ(t.auth->Id(), "41");
    EXPECT_EQ(t.keyStore.Read(AuthService::AuthServiceGhostTokenKey), "legacy-ghost-token");
    EXPECT_FALSE(t.store.HasKey(AuthService::AuthServiceGhostTokenKey));
    EXPECT_EQ(FileText(t.store.FilePath()).find("legacy-ghost-token"), std::string::npos) << "saved at once";

    // Clearing a value also drops a plain copy, so it cannot come back.
    t.store.SetString(AuthService::AuthServiceLinkedTokenKey, "legacy-linked");
    t.auth->SetBackendToken(std::nullopt);
    EXPECT_FALSE(t.auth->BackendToken().has_value());
}

TEST(AuthService, EveryLegacyCredentialLeavesThePreferenceFileOnFirstRead)
{
    using Getter = std::optional<std::string> (AuthService::*)() const;
    // Each row pairs a key with its getter and a value of its own, so a getter that read another
    // row's key would be noticed.
    struct Case {
        const char* key;
        Getter read;
        std::string legacy;
    };
    const Case cases[] = {
        {AuthService::AuthServiceGhostTokenKey, &AuthService::GhostToken, "legacy-ghost-token-5e1"},
        {AuthService::AuthServiceInitialGhostUserId, &AuthService::GhostId, "legacy-ghost-id-4113"},
        {AuthService::AuthServiceLinkedTokenKey, &AuthService::BackendToken, "legacy-linked-token-9ac"},
        {AuthService::AuthServiceLinkedUserId, &AuthService::BackendId, "legacy-linked-id-7702"},
    };
    IdentityHarness t;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        t.store.SetString(c.key, c.legacy);
        t.store.Save();
        // A fresh service each round makes the next read the first one for that key.
        t.Create();
        // The outer parentheses are needed because a call binds tighter than the member pointer
        // operator.
        EXPECT_EQ(((*t.auth).*c.read)(), c.legacy);
        EXPECT_EQ(t.keyStore.Read(c.key), c.legacy);
        EXPECT_FALSE(t.store.HasKey(c.key));
        EXPECT_EQ(FileText(t.store.FilePath()).find(c.legacy), std::string::npos) << "saved at once";
        EXPECT_EQ(((*t.auth).*c.read)(), c.legacy) << "read back from the protected store";
    }
}

TEST(AuthService, DeviceIdFallsBackToAStoredUuid)
{
    IdentityHarness t;
    EXPECT_EQ(AuthService::GetDeviceUniqueId("engine-id", t.preferences), "engine-id");
    const std::string generated = AuthService::GetDeviceUniqueId("", t.preferences);
    // Checks only the grouping 8-4-4-4-12 and lower-case hex digits, since the value itself is
    // random.
    EXPECT_TRUE(std::regex_match(generated, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")))
        << generated;
    EXPECT_EQ(AuthService::GetDeviceUniqueId("", t.preferences), generated);
    // A second preferences object over the same store shows that the id was written there and not
    // just remembered by the first object.
    StorageSystem::AppPreferences nextRun(t.store);
    EXPECT_EQ(AuthService::GetDeviceUniqueId("", nextRun), generated);
}

TEST(AuthService, LinkedTokenWithoutGhost)
{
    IdentityHarness t;
    ErrorLines errors{true};
    // Sets up a link with no ghost beneath it. The token still works for requests, but a login
    // cannot start, and the state is reported in the log instead of by an exception.
    t.auth->SetBackendToken(LinkedToken);
    EXPECT_EQ(t.auth->Token(), LinkedToken);
    EXPECT_FALSE(t.auth->CanStartLogin());
    EXPECT_EQ(errors.Lines(),
              std::vector<std::string>{"[AuthService] You need to create a ghost account first, check your logic!!!"});
}

TEST(LoginServiceSelector, GivesTheServiceOfEachMethod)
{
    FakeLoginService google, facebook;
    Login::LoginServiceSelector selector(&google, &google, &facebook);
    ErrorLines errors{true};
    EXPECT_EQ(selector.GetLoginService(LoginMethod::Google), &google);
    EXPECT_EQ(selector.GetLoginService(LoginMethod::Facebook), &facebook);
    EXPECT_EQ(selector.GetLoginService(LoginMethod::Apple), nullptr);
    // Checked before the next call on purpose: a known method without a service gives null
    // silently, while the value 5, which matches no method, gives null and an error line.
    EXPECT_TRUE(errors.Lines().empty());
    EXPECT_EQ(selector.GetLoginService(static_cast<LoginMethod>(5)), nullptr);
    EXPECT_EQ(errors.Lines(), std::vector<std::string>{"[LoginServiceSelector] Unknown login method 5"});
}
