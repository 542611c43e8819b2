/*
 * Sets up the real AuthService and UserProfile for tests, with recording or scriptable fakes for
 * the collaborators around them. IdentityHarness starts the loopback client first and then builds
 * the service and the profile on top of it through Create. Tests steer the fakes through their
 * public fields and read back what was recorded, such as deleted postfixes, user ids and link
 * tokens. The fakes are members of the harness, so they outlive both objects under test.
 */
#pragma once

#include "platform/device/PreferenceStore.h"
#include "platform/device/ProtectedKeyStore.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "src/backend/client/ClientDoubles_testsupport.h"
#include "src/backend/identity/AuthService.h"
#include "src/backend/identity/LoginServiceSelector.h"
#include "src/backend/identity/UserProfile.h"
#include "src/backend/requests/catalogue/LoginGoogleRequest.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/core/storage/AppPreferences.h"
#include "src/core/time/TimeDoubles_testsupport.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Orvane::Testing {

// Notes which save postfixes were asked to be deleted, whether or not anything was stored under
// them.
class RecordingStorage : public StorageSystem::IStorage {
public:
    std::vector<std::string> deleted;
    void DeleteSaveIfContains(std::string_view postfix) override { deleted.emplace_back(postfix); }
    void Save() override { }

protected:
    // No record is handed out: a caller gets null together with an error text.
    void* GetOrNewRecord(const StorageSystem::StorageRecordType&, std::string_view, std::string& error) override
    {
        error = "not used";
        return nullptr;
    }
    void RemoveRecord(const StorageSystem::StorageRecordType&, std::string_view) override { }
};

class FakeCurrentUser : public StorageSystem::ICurrentUserIdProvider {
public:
    int id = 77;
    int GetCurrentUserId() const override { return id; }
};

class FakeGdpr : public Analytics::IGdprController {
public:
    // The task stays pending until a test completes this source, which lets a test hold back
    // whatever waits for it.
    Platform::TaskCompletionSource<> applied;
    Platform::Task<> GdprApplyTask() const override { return applied.GetTask(); }
    std::string GetDocumentUrl(Protocol::LegalDocumentType) const override { return {}; }
};

class RecordingUserIdService : public IUserIdDependentService {
public:
    std::vector<std::string> ids;
    void SetUserId(const std::string& userId) override { ids.push_back(userId); }
};

class FakeLoginService : public Login::ILoginService {
public:
    int logOuts = 0;
    // The call is counted before the throw, so a failing log-out still shows up in logOuts.
    bool throwOnLogOut = false;
    std::vector<std::string> linkTokens;
    Platform::Task<std::optional<std::string>> LoginAsync() override
    {
        // Completes at once without a token.
        return Platform::Task<std::optional<std::string>>::FromResult(std::nullopt);
    }
    void LogOut() override
    {
        ++logOuts;
        if (throwOnLogOut)
            throw std::runtime_error("Google login service isn't initialized");
    }
    std::unique_ptr<Protocol::ClientRequest<Protocol::LoginResponse>> GetLinkRequest(const std::string& token) override
    {
        linkTokens.push_back(token);
        auto request = std::make_unique<Protocol::LoginGoogleRequest>();
        request->idToken = token;
        return request;
    }
};

// AuthService and UserProfile over a real client talking to a loopback server.
// The client reads its bearer token from the harness's fake, which SyncToken copies over.
struct IdentityHarness {
    explicit IdentityHarness(bool withToken = false)
    {
        // Clears the fake's bearer token, so the client starts out as it would before an account
        // exists.
        if (!withToken)
            h.auth.token.reset();
        h.Start();
        Create();
    }

    // Can be called again to replace both objects; the key store and preferences stay, so the new
    // service sees what the old one saved there.
    void Create()
    {
        // The profile's destructor calls into its AuthService, so it has to go before that service
        // is replaced.
        profile.reset();
        auth = std::make_unique<Login::AuthService>(Login::AuthService::Dependencies{
            *h.client, {&userIds}, h.analytics, accountStorage, selector, gdpr, keyStore, preferences, h.device});
        profile = std::make_unique<Login::UserProfile>(*auth, *h.client, nullptr);
    }
    void SyncToken() { h.auth.token = auth->Token(); }

    // Declaration order matters: the stores below take their paths from this harness's folder, and
    // the profile, declared last, is destroyed before the auth service it refers to.
    ClientHarness h;
    Platform::ProtectedKeyStore keyStore{h.folder.Path() / "keys.json"};
    Platform::PreferenceStore store{h.folder.Path() / "prefs.json"};
    StorageSystem::AppPreferences preferences{store};
    RecordingStorage storage;
    FakeCurrentUser currentUser;
    StorageSystem::AccountSpecificStorage accountStorage{currentUser, storage};
    FakeLoginService google, facebook;
    Login::LoginServiceSelector selector{&google, nullptr, &facebook};
    FakeGdpr gdpr;
    RecordingUserIdService userIds;
    std::unique_ptr<Login::AuthService> auth;
    std::unique_ptr<Login::UserProfile> profile;
};

} // namespace Orvane::Testing
