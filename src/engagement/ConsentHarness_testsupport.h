/*
 * Wires the GDPR, ATT and CMP controllers and the authentication service to one fake client, one
 * temporary folder and one cancellation source, so that a test can step through start-up by hand.
 * A test starts the chain, the authentication or both, runs frames, finds the requests in the
 * client's call list and answers them. The preferences and the consent SDK work on the same store,
 * and the started tasks are kept as members for the test to look at.
 */
#pragma once

#include "platform/device/DeviceFolders.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/PreferenceStore.h"
#include "platform/device/ProtectedKeyStore.h"
#include "platform/device/TempFolder_testsupport.h"
#include "platform/sdk/LocalConsentManagement.h"
#include "src/backend/identity/AuthService.h"
#include "src/backend/identity/IdentityHarness_testsupport.h"
#include "src/backend/requests/FakeGameClient_testsupport.h"
#include "src/engagement/AttController.h"
#include "src/engagement/CmpManager.h"
#include "src/engagement/GdprController.h"
#include "src/screens/ScreenStackFixture_testsupport.h"
#include "src/screens/UniversalPopup.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace Orvane::Testing {

// The consent chain over the real early stack and credentials service, with the content
// client answered by hand and the local consent-management SDK on the device preferences.
struct ConsentHarness {
    static constexpr const char* ConsentPath = "/v2/legal-documents/consent";
    static constexpr const char* GhostPath = "/v2/account/mobile/create-ghost";

    ConsentHarness()
    {
        UniversalPopup::RegisterTemplate(t.templates);
        // The constructor of auth takes gdpr, so the link back can only be made here, once both
        // exist.
        gdpr.SetAuthService(auth);
    }

    // A stored account, as on a device that started before.
    void StoreToken()
    {
        ASSERT_TRUE(keyStore.Write(Login::AuthService::AuthServiceGhostTokenKey, "ghost-token"));
        ASSERT_TRUE(keyStore.Write(Login::AuthService::AuthServiceInitialGhostUserId, "41"));
    }

    // Starts all three without waiting in between. att is built on gdpr, and cmp on both, so a
    // later task may still be pending when this returns.
    void StartChain()
    {
        gdprStart = gdpr.StartInitializationAsync(cancellation.Token());
        attStart = att.StartInitializationAsync(cancellation.Token());
        cmpStart = cmp.StartInitializationAsync(cancellation.Token());
    }
    // Kept apart from StartChain so that a test can start authentication before the chain, after
    // it or not at all.
    void StartAuth() { authStart = auth.StartInitializationAsync(cancellation.Token()); }

    // The index of the first call to the path (query left out) with the method; -1 when none.
    int CallTo(Network::HttpMethod method, const std::string& path) const
    {
        for (std::size_t i = 0; i < client.calls.size(); ++i) {
            const std::string& url = client.calls[i].url;
            // Without a query, find gives npos and substr keeps the whole url, so "/a?x=1" and
            // "/a" both compare as "/a".
            if (client.calls[i].method == method && url.substr(0, url.find('?')) == path)
                return static_cast<int>(i);
        }
        return -1;
    }
    int CallCount() const { return static_cast<int>(client.calls.size()); }

    // Answers the consent status request.
    void AnswerStatus(const nlohmann::json& answer)
    {
        // This is the first status request, even when a later one went to the same path.
        const int index = CallTo(Network::HttpMethod::Get, ConsentPath);
        // Guards the cast below, where -1 would turn into a huge index. A failed assertion leaves
        // only this method, so the calling test goes on.
        ASSERT_GE(index, 0);
        client.Answer(static_cast<std::size_t>(index), 200, answer.dump());
        // Gives the code that waits for the answer frames to continue in before the test checks
        // its effects.
        Frames();
    }
    void Frames(int n = 3) { t.loop.RunFrames(n); }

    // The terms popup when it is the early stack's top screen.
    UniversalPopup* Popup() const { return dynamic_cast<UniversalPopup*>(t.earlyScreens.GetTopScreen()); }

    static nlohmann::json Status(bool shouldShow, bool gdprApplies, std::optional<int> userId)
    {
        nlohmann::json answer{{"gdpr_applies", gdprApplies},
                              {"should_show_consent_screen", shouldShow},
                              {"consents", nlohmann::json::array()},
                              {"documents",
                               {{{"id", 1}, {"type", "privacy"}, {"url", "https://legal.example/privacy"}},
                                {{"id", 2}, {"type", "terms"}, {"url", "https://legal.example/terms"}}}},
                              {"country_code", "DE"}};
        // Without an id the key is left out altogether; it is not sent as null.
        if (userId)
            answer["user_id"] = *userId;
        return answer;
    }

    // Members are built in this order and destroyed in reverse, and later ones use earlier ones:
    // folder comes before the stores with files in it, store before preferences and cmpSdk, gdpr
    // before auth and att. Moving one above what it uses would hand over an object that is not
    // built yet.
    ScreenStackFixture t;
    Platform::Testing::TempFolder folder;
    Platform::DeviceFolders folders{folder.Path()};
    Platform::DeviceInfo device{folders, Platform::DeviceInfoOptions{}};
    Platform::ProtectedKeyStore keyStore{folder.Path() / "keys.json"};
    Platform::PreferenceStore store{folder.Path() / "prefs.json"};
    StorageSystem::AppPreferences preferences{store};
    RecordingStorage storage;
    FakeCurrentUser currentUser;
    StorageSystem::AccountSpecificStorage accountStorage{currentUser, storage};
    Login::LoginServiceSelector selector{nullptr, nullptr, nullptr};
    FakeGameClient client;
    RecordingUserIdService userIds;

    Analytics::GdprController gdpr{t.earlyScreens, client, device};
    Login::AuthService auth{Login::AuthService::Dependencies{
        client, {&userIds}, t.analytics, accountStorage, selector, gdpr, keyStore, preferences, device}};
    Analytics::AttController att{gdpr};
    Platform::Sdk::LocalConsentManagement cmpSdk{store};
    Analytics::CmpManager cmp{Analytics::CmpManager::Dependencies{att, t.analytics, gdpr, cmpSdk}};

    Platform::CancellationTokenSource cancellation;
    // Declared last, so the tasks are destroyed before the cancellation source and the services
    // they were started on.
    Platform::Task<> gdprStart, attStart, cmpStart, authStart;
};

} // namespace Orvane::Testing
