/*
 * Runs a development server inside the test process and steers it over HTTP. The control methods
 * turn their arguments into a path and a JSON body and hand them to Call, which sends one blocking
 * request and throws when the answer is missing or has the wrong status. Control paths start with
 * "/_control", while GetJson and PostJson take any path and a bearer token. The last remote
 * configuration a test asked for is kept, so that offering the onboarding can serve it again in
 * another form.
 */
#include "tests/e2e/BackEnd_testsupport.h"

#include <httplib.h>

#include <stdexcept>

namespace Orvane::E2e {

namespace {
constexpr const char* OnboardingConfigKey = "onboarding_config_v3";
} // namespace

// The server has to be started before the configuration is set, because that is itself an HTTP
// call to the server's port. The empty object still matters: it makes the server serve the record
// that turns the onboarding off.
BackEnd::BackEnd() : _server(std::make_unique<Quillora::DevServer::DevServer>(Quillora::DevServer::DevServerOptions{}))
{
    _server->Start();
    SetRemoteConfig(nlohmann::json::object());
}

BackEnd::~BackEnd()
{
    _server->Stop();
}

// An expectedStatus of 0 accepts any 2xx answer, since integer division turns 204 / 100 into 2;
// another value, such as 201, must match exactly. A method other than GET, POST or PUT goes out as
// DELETE, and the body is sent with POST and PUT alone.
std::string BackEnd::Call(const std::string& method, const std::string& path, const std::string& body,
                          const std::string& bearerToken, int expectedStatus) const
{
    httplib::Client client("127.0.0.1", _server->Port());
    httplib::Headers headers;
    if (!bearerToken.empty())
        headers.emplace("Authorization", "Bearer " + bearerToken);
    httplib::Result result = method == "GET"    ? client.Get(path, headers)
                             : method == "POST" ? client.Post(path, headers, body, "application/json")
                             : method == "PUT"  ? client.Put(path, headers, body, "application/json")
                                                : client.Delete(path, headers);
    // The result is empty when no HTTP answer arrived, so this check must come before the status
    // is read.
    if (!result)
        throw std::runtime_error("no answer from the back end for " + method + " " + path);
    if (expectedStatus != 0 ? result->status != expectedStatus : result->status / 100 != 2)
        throw std::runtime_error(method + " " + path + " answered " + std::to_string(result->status) + ": " +
                                 result->body);
    return result->body;
}

nlohmann::json BackEnd::Requests() const
{
    return nlohmann::json::parse(Call("GET", "/_control/requests", {}))["data"];
}

// Filters the whole log by exact equality of method and path. With no match it returns an empty
// array, not null, so a caller can compare its size with 0.
nlohmann::json BackEnd::RequestsTo(const std::string& method, const std::string& path) const
{
    nlohmann::json matching = nlohmann::json::array();
    for (const nlohmann::json& request : Requests())
        if (request["method"] == method && request["path"] == path)
            matching.push_back(request);
    return matching;
}

void BackEnd::ClearRequests() const
{
    Call("DELETE", "/_control/requests", {});
}

// Insists on 201, so a rule that was answered with another status stops the test here.
void BackEnd::AddFault(const nlohmann::json& rule) const
{
    Call("POST", "/_control/faults", rule.dump(), {}, 201);
}

void BackEnd::ScriptValidation(const nlohmann::json& answer) const
{
    Call("POST", "/_control/pvs", answer.dump(), {}, 201);
}

nlohmann::json BackEnd::ValidationForms() const
{
    return nlohmann::json::parse(Call("GET", "/_control/pvs", ""))["forms"];
}

void BackEnd::SettleStoreOrder(const std::string& orderId, const std::string& state) const
{
    Call("POST", "/_control/store/orders/" + orderId, nlohmann::json{{"state", state}}.dump());
}

// Stores the values as given and adds the onboarding record to a copy. An empty object is
// therefore served with one key at first, and as an empty object once OfferOnboarding has set its
// flag. A record supplied by the test itself is left alone.
void BackEnd::SetRemoteConfig(const nlohmann::json& values) const
{
    _remoteConfig = values;
    nlohmann::json served = values;
    // A fresh data folder would open on the onboarding: tests start past it unless they offer it.
    if (!_onboardingOffered && !served.contains(OnboardingConfigKey))
        served[OnboardingConfigKey] = nlohmann::json{
            {"version", {{"major", 99}, {"minor", 0}, {"patch", 0}}},
            {"isOnboardingEnabled",
             false}}.dump();
    Call("PUT", "/_control/remote-config", served.dump());
}

// The flag must be set before the values are sent again, because SetRemoteConfig reads it. Nothing
// sets it back, so it holds for the rest of this object's life.
void BackEnd::OfferOnboarding()
{
    _onboardingOffered = true;
    SetRemoteConfig(_remoteConfig);
}

void BackEnd::SetEpisodesPageSize(int perPage) const
{
    Call("PUT", "/_control/episodes-page-size", nlohmann::json{{"per_page", perPage}}.dump());
}

void BackEnd::SetToonFields(int toonId, const nlohmann::json& fields) const
{
    Call("PUT", "/_control/toons/" + std::to_string(toonId), fields.dump());
}

void BackEnd::SetBlocks(const nlohmann::json& data) const
{
    Call("PUT", "/_control/blocks", nlohmann::json{{"data", data}}.dump());
}

void BackEnd::SetAttributionConversion(const nlohmann::json& data) const
{
    Call("PUT", "/_control/attribution-conversion", data.dump());
}

void BackEnd::ClearFaults() const
{
    Call("DELETE", "/_control/faults", {});
}

void BackEnd::ReleaseHeld() const
{
    Call("POST", "/_control/faults/release", {});
}

void BackEnd::SetLocalization(const nlohmann::json& document) const
{
    Call("PUT", "/_control/localization", document.dump());
}

void BackEnd::AddBalances(int accountId, int coins, int adPassTokens) const
{
    const nlohmann::json body{{"coins", coins}, {"ad_pass_tokens", adPassTokens}};
    Call("POST", "/_control/accounts/" + std::to_string(accountId) + "/balances", body.dump());
}

void BackEnd::SetSubscription(int accountId, std::int64_t expiresAtMs, bool isActive) const
{
    const nlohmann::json body{{"expires_at", expiresAtMs}, {"is_active", isActive}};
    Call("POST", "/_control/accounts/" + std::to_string(accountId) + "/subscriptions", body.dump());
}

void BackEnd::VerifyMailerAddress(int accountId) const
{
    Call("POST", "/_control/accounts/" + std::to_string(accountId) + "/mailer-verified", "");
}

// Throws through Call when the status is not 2xx, and from the parser when the body is not JSON.
nlohmann::json BackEnd::GetJson(const std::string& pathAndQuery, const std::string& bearerToken) const
{
    return nlohmann::json::parse(Call("GET", pathAndQuery, {}, bearerToken));
}

nlohmann::json BackEnd::PostJson(const std::string& pathAndQuery, const std::string& bearerToken) const
{
    return nlohmann::json::parse(Call("POST", pathAndQuery, {}, bearerToken));
}

} // namespace Orvane::E2e
