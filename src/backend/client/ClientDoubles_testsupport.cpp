/*
 * Runs a real client against a loopback HTTP server and checks the log of the whole test run for
 * secrets. The harness constructor installs one handler for four HTTP verbs; it records each
 * request and answers with the current reply function, both guarded by a mutex because the server
 * works outside the test's thread. A client exists only after Start, so Send must come later. Log
 * entries gather from the start of the run and are compared with the registered secrets when it
 * ends.
 */
#include "src/backend/client/ClientDoubles_testsupport.h"

#include "platform/runtime/EngineLog.h"

#include <gtest/gtest.h>

namespace Orvane::Testing {

namespace {

// Collects every log entry of the run and fails the run when a registered secret appears.
class SecretLogWatch : public ::testing::Environment {
public:
    void SetUp() override
    {
        _subscription =
            Platform::EngineLog::AddCallback([this](const std::string& message, const std::string&, Platform::LogType) {
                std::lock_guard lock(_mutex);
                _entries.push_back(message);
            });
    }
    void TearDown() override
    {
        // Unsubscribing first fixes the set of entries to compare. Checking at the end also finds
        // a secret that was logged before it was registered.
        _subscription.Reset();
        std::lock_guard lock(_mutex);
        for (const std::string& secret : _secrets)
            for (const std::string& entry : _entries)
                EXPECT_EQ(entry.find(secret), std::string::npos) << "a secret reached the log: " << entry;
    }
    void Add(const std::string& secret)
    {
        std::lock_guard lock(_mutex);
        _secrets.push_back(secret);
    }

private:
    std::mutex _mutex;
    std::vector<std::string> _entries;
    std::vector<std::string> _secrets;
    Platform::Subscription _subscription;
};

SecretLogWatch* Watch()
{
    // GoogleTest takes ownership of the environment, so nothing deletes it here; the static keeps
    // registration to one time.
    static SecretLogWatch* watch =
        static_cast<SecretLogWatch*>(::testing::AddGlobalTestEnvironment(new SecretLogWatch));
    return watch;
}

// Runs Watch during static initialisation. A first call from inside a test would register the
// environment after the set-up phase, and its log callback would not be installed.
[[maybe_unused]] const bool registered = (Watch(), true);

Platform::DeviceInfoOptions DeviceOptions()
{
    Platform::DeviceInfoOptions options;
    options.appVersion = "1.4.2";
    options.locale = "en_US.UTF-8";
    return options;
}

} // namespace

void RegisterSecret(const std::string& secret)
{
    Watch()->Add(secret);
}

std::size_t ReceivedRequest::Count(const std::string& name) const
{
    // The map compares names by case, so "X-Locale" and "x-locale" are counted apart.
    return headers.count(name);
}

std::optional<std::string> ReceivedRequest::Header(const std::string& name) const
{
    auto it = headers.find(name);
    if (it == headers.end())
        return std::nullopt;
    return it->second;
}

ClientHarness::ClientHarness()
    : folders(folder.Path()), device(folders, DeviceOptions()), loop(Platform::ClockMode::Manual), http(loop)
{
    auth.token = "tok-ghost-5b1e77d0-secret";
    RegisterSecret(*auth.token);
    RegisterSecret(auth.deviceId);
    _reply = [](const std::string&) { return Reply{}; };
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        ReceivedRequest received;
        received.method = req.method;
        received.path = req.target;
        received.body = req.body;
        for (const auto& [name, value] : req.headers)
            received.headers.emplace(name, value);
        // The reply function is copied under the lock and called after its release, so a slow
        // reply does not hold up SetReply or Received.
        std::function<Reply(const std::string&)> reply;
        {
            std::lock_guard lock(_mutex);
            _received.push_back(received);
            reply = _reply;
        }
        Reply answer = reply(req.path);
        res.status = answer.status;
        for (const auto& [name, value] : answer.headers)
            res.set_header(name, value);
        res.set_content(answer.body, "application/json");
    };
    server.Routes().Get(".*", handler);
    server.Routes().Post(".*", handler);
    server.Routes().Put(".*", handler);
    server.Routes().Delete(".*", handler);
    server.Start();
}

ClientHarness::~ClientHarness()
{
    // The client goes first, while the server and the services it refers to still exist. The
    // server stops next because its handler uses the mutex and the recorded requests, which are
    // destroyed before the server member.
    client.reset();
    server.Stop();
}

void ClientHarness::Start(bool initialize, std::string apiRoot)
{
    // The client keeps a reference to the endpoints, so they are built first.
    endpoints =
        std::make_unique<ServerEndpointsConfig>(settings, gameBalance, apiRoot.empty() ? server.Url("") : apiRoot);
    client = std::make_unique<Network::Client>(http, device, localization, auth, analytics, profile, *endpoints,
                                               appsFlyer, advertisingId);
    if (initialize)
        client->Initialize();
}

void ClientHarness::DestroyClient()
{
    if (client)
        client->Dispose();
    client.reset();
}

void ClientHarness::SetReply(std::function<Reply(const std::string&)> reply)
{
    std::lock_guard lock(_mutex);
    _reply = std::move(reply);
}

std::vector<ReceivedRequest> ClientHarness::Received() const
{
    std::lock_guard lock(_mutex);
    return _received;
}

Platform::Task<Protocol::NetworkResponse> ClientHarness::Send(std::string url, Protocol::RequestHeaders headers,
                                                              std::optional<std::string> tokenOverride,
                                                              std::optional<std::string> body, bool showPopup,
                                                              Platform::CancellationToken token)
{
    return client->SendRequest(Network::HttpMethod::Get, std::move(url), std::move(headers), showPopup, token,
                               std::move(tokenOverride), std::move(body));
}

} // namespace Orvane::Testing
