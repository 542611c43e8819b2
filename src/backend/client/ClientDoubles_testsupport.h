/*
 * Lets tests run a Client over local HTTP while they control what its services return. The doubles
 * hold plain public fields that are read at each query, so a test can change a token or id between
 * calls. The harness owns the loop, server, doubles and client; a test sets the fields and the
 * reply, calls Start, sends, then pumps the loop with a wait method and inspects the recorded
 * requests.
 */
#pragma once

#include "platform/device/DeviceFolders.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/TempFolder_testsupport.h"
#include "platform/net/HttpClient.h"
#include "platform/net/LoopbackServer_testsupport.h"
#include "platform/runtime/Loop.h"
#include "src/backend/client/AppSettings.h"
#include "src/backend/client/Client.h"
#include "src/backend/client/FakeLocalizationManager_testsupport.h"
#include "src/core/config/IServerUrlConfigProvider.h"
#include "src/backend/client/ServerEndpointsConfig.h"
#include "src/community/IUgmcClient.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Testing {

// Texts that must never reach the log in clear; checked over the whole test run.
void RegisterSecret(const std::string& secret);

class FakeAuthService : public Login::IAuthService {
public:
    std::optional<std::string> token;
    std::optional<std::string> id;
    std::string deviceId = "device-7f3a9c21-secret";
    std::optional<std::string> Token() const override { return token; }
    std::optional<std::string> Id() const override { return id; }
    std::string GetDeviceUniqueId() const override { return deviceId; }
};

class FakeUserProfile : public Login::IUserProfile {
public:
    Platform::Event<> userChanged;
    Platform::Event<>& OnUserChanged() override { return userChanged; }
};

// Keeps event names in call order and drops options and parameters. The using-declaration keeps
// the base class's other SendEvent overloads visible, which the override would otherwise hide.
class FakeAnalytics : public Analytics::IAnalyticsController {
public:
    std::vector<std::string> events;
    using Analytics::IAnalyticsController::SendEvent;
    void SendEvent(std::string_view name, Analytics::AnalyticsOptions, bool,
                   const std::vector<Analytics::EventParameter>&) override
    {
        events.emplace_back(name);
    }
};

class FakeAppsFlyer : public Analytics::IAppsFlyerManager {
public:
    std::string id;
    std::string AppsflyerId() const override { return id; }
};

class FakeAdvertisingId : public Analytics::IAdvertisingIdController {
public:
    std::string id;
    // An empty id means none is available: the output is still overwritten with the empty text,
    // but the result is false.
    bool TryGetAdvertisingId(std::string& advertisingId) override
    {
        advertisingId = id;
        return !id.empty();
    }
};

class FakeServerUrlConfig : public IServerUrlConfigProvider {
public:
    bool initialized = true;
    std::optional<ServerUrlOverride> record;
    Platform::Event<> initializedEvent;
    bool IsInitializedSuccessfully() const override { return initialized; }
    Platform::Event<>& OnInitialized() override { return initializedEvent; }
    std::optional<ServerUrlOverride> GetServerUrlConfig() override { return record; }
};

// Answers each request at once with status 200 and an empty body, without using the network.
class FakeUgmcClient : public Ugmc::IUgmcClient {
public:
    Platform::Event<int> showPopup;
    Platform::Event<> reload;
    std::function<void()> onReload;
    Platform::Event<int>& OnShowRequestErrorPopup() override { return showPopup; }
    Platform::Event<>& OnReloadFailedRequests() override { return reload; }
    // Runs the test's hook before the subscribers, so the hook sees the state before they react.
    // An unset hook is skipped.
    void InvokeOnReloadFailedRequests() override
    {
        if (onReload)
            onReload();
        reload.Invoke();
    }
    Platform::Task<Protocol::NetworkResponse> SendRequest(Network::HttpMethod, std::string, Protocol::RequestHeaders,
                                                          bool, Platform::CancellationToken, std::optional<std::string>,
                                                          std::optional<std::string>) override
    {
        return Platform::Task<Protocol::NetworkResponse>::FromResult(Protocol::NetworkResponse{200, ""});
    }

protected:
    // Both directions share one registry, so a listener added for requests is also found among
    // those for responses.
    Utils::GenericListeners& GlobalRequestListeners() override { return listeners; }
    Utils::GenericListeners& GlobalResponseListeners() override { return listeners; }
    Utils::GenericListeners listeners;
};

// What the loopback server saw of one request.
struct ReceivedRequest {
    std::string method;
    std::string path; // with the query, as sent
    std::multimap<std::string, std::string> headers; // names as sent
    std::string body;

    std::size_t Count(const std::string& name) const;
    std::optional<std::string> Header(const std::string& name) const;
};

// What the loopback server answers.
struct Reply {
    int status = 200;
    std::string body = "{}";
    std::vector<std::pair<std::string, std::string>> headers;
};

// A Client over real HTTP to a loopback server, with recording doubles for its services.
class ClientHarness {
public:
    // Starts the server but builds no client, so a test can still change the doubles before Start.
    ClientHarness();
    ~ClientHarness();

    // Builds the client; initialize runs its initialise callback as the container would.
    // apiRoot: the content API root; empty for the loopback server.
    void Start(bool initialize = true, std::string apiRoot = {});
    // Disposes and then frees the client, leaving the server and loop running so a test can pump
    // frames and look at what teardown did. Without a client it does nothing.
    void DestroyClient();

    // Answers every request by path (without the query); unknown paths get reply().
    void SetReply(std::function<Reply(const std::string& path)> reply);
    std::vector<ReceivedRequest> Received() const;

    // True means that the task ended, whether with a result or an error; false means that the time
    // ran out first. Callers check the outcome separately.
    template <class T>
    bool WaitFor(const Platform::Task<T>& task, double ms = 5000)
    {
        return loop.RunUntil([&] { return task.IsCompleted(); }, ms);
    }
    bool WaitUntil(const std::function<bool()>& pred, double ms = 5000) { return loop.RunUntil(pred, ms); }

    // Sends a GET. An absent token override uses the stored token, while an empty one sends no
    // authorization.
    Platform::Task<Protocol::NetworkResponse> Send(std::string url, Protocol::RequestHeaders headers = {},
                                                   std::optional<std::string> tokenOverride = std::nullopt,
                                                   std::optional<std::string> body = std::nullopt,
                                                   bool showPopup = true, Platform::CancellationToken token = {});

    // Declaration order matters: the device is built from the folders and the HTTP client from the
    // loop. Destruction runs in reverse, so the client and its endpoints go before the doubles
    // they refer to.
    Platform::Testing::TempFolder folder;
    Platform::DeviceFolders folders;
    Platform::DeviceInfo device;
    Platform::Loop loop;
    Platform::HttpClient http;
    Platform::Testing::LoopbackServer server;
    FakeLocalizationManager localization;
    FakeAuthService auth;
    FakeUserProfile profile;
    FakeAnalytics analytics;
    FakeAppsFlyer appsFlyer;
    FakeAdvertisingId advertisingId;
    FakeServerUrlConfig gameBalance;
    AppSettings settings;
    std::unique_ptr<ServerEndpointsConfig> endpoints;
    std::unique_ptr<Network::Client> client;

private:
    // Guards the two members below, which the server's handler and the test's thread share;
    // mutable because Received is const.
    mutable std::mutex _mutex;
    std::function<Reply(const std::string&)> _reply;
    std::vector<ReceivedRequest> _received;
};

} // namespace Orvane::Testing
