#pragma once

#include "devserver/DevServer.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <cstdint>
#include <string>

namespace Orvane::E2e {

// The development back end on a free loopback port with an in-memory database, and its
// test controls. Control calls block the test thread; the server answers on its own thread.
class BackEnd {
public:
    BackEnd();
    ~BackEnd();
    BackEnd(const BackEnd&) = delete;
    BackEnd& operator=(const BackEnd&) = delete;

    // The root the app is started with (as with --api).
    std::string Root() const { return _server->BaseUrl(); }
    // The community root, on a port of its own (as with --community).
    std::string CommunityRoot() const { return _server->CommunityBaseUrl(); }

    // The non-control requests seen so far, oldest first.
    nlohmann::json Requests() const;
    // The logged requests whose path is the given one (without the query).
    nlohmann::json RequestsTo(const std::string& method, const std::string& path) const;
    void ClearRequests() const;

    void AddFault(const nlohmann::json& rule) const;
    void ClearFaults() const;
    // Lets the requests a "hold" fault keeps waiting go on.
    void ReleaseHeld() const;
    void SetLocalization(const nlohmann::json& document) const;
    // The remote-configuration values served from now on: key -> record as JSON text. Unless
    // the values or OfferOnboarding say otherwise, they turn the first-run onboarding off.
    void SetRemoteConfig(const nlohmann::json& values) const;
    // From now on the app's own onboarding configuration holds, as on a real first start.
    void OfferOnboarding();
    // The conversion data the attribution stand-in fetches from now on.
    void SetAttributionConversion(const nlohmann::json& data) const;
    void AddBalances(int accountId, int coins, int adPassTokens) const;
    // Confirms the address the account subscribed to the newsletter, as its mail's link does.
    void VerifyMailerAddress(int accountId) const;
    // The account's subscription's expiry (Unix ms) and activity.
    void SetSubscription(int accountId, std::int64_t expiresAtMs, bool isActive) const;
    // Settles a store order left pending: "purchased" or "failed".
    void SettleStoreOrder(const std::string& orderId, const std::string& state) const;
    // The validation service's next answers: {"paymentStatus", "error", "times"}.
    void ScriptValidation(const nlohmann::json& answer) const;
    // The validation forms received so far, each a list of [name, value] in arrival order.
    nlohmann::json ValidationForms() const;
    // The episode lists' page size when the app gives none.
    void SetEpisodesPageSize(int perPage) const;
    // Fields written over the title's JSON until the next reset.
    void SetToonFields(int toonId, const nlohmann::json& fields) const;
    // The lists "/v1/blocks" answers instead of its own, until the next reset.
    void SetBlocks(const nlohmann::json& data) const;

    // The server's own JSON for a GET, read apart from the app's records.
    nlohmann::json GetJson(const std::string& pathAndQuery, const std::string& bearerToken = {}) const;
    // A POST of another device of the same account.
    nlohmann::json PostJson(const std::string& pathAndQuery, const std::string& bearerToken) const;

private:
    std::string Call(const std::string& method, const std::string& path, const std::string& body,
                     const std::string& bearerToken = {}, int expectedStatus = 0) const;

    std::unique_ptr<Quillora::DevServer::DevServer> _server;
    mutable nlohmann::json _remoteConfig = nlohmann::json::object();
    bool _onboardingOffered = false;
};

} // namespace Orvane::E2e
