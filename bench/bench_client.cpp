// One small GET round trip on loopback: through a request object and the back-end Client
// (headers, user agent, completion, JSON parse) next to a bare libcurl easy request to the
// same server in the same run. The ratio of the two is the client's overhead. Both ask for
// gzip, so the server does the same work for each. The loop waits between frames for the
// sockets, as the app's loop does; curl_easy_perform waits in its own poll.
#include "bench/BenchRig.h"
#include "platform/device/DeviceFolders.h"
#include "platform/device/DeviceInfo.h"
#include "platform/net/HttpClient.h"
#include "platform/net/LoopbackServer_testsupport.h"
#include "platform/runtime/Loop.h"
#include "src/backend/client/AppSettings.h"
#include "src/backend/client/Client.h"
#include "src/backend/requests/ClientRequest.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <filesystem>
#include <unistd.h>

using namespace Orvane;

namespace {

constexpr const char* Body = R"({"timestamp":1700000000,"title":"Ping"})";

struct PingRecord {
    long long timestamp = 0;
    std::string title;
    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&PingRecord::timestamp, "timestamp"), Json::Field(&PingRecord::title, "title"));
    }
};

class PingRequest : public Protocol::ClientRequest<PingRecord> {
public:
    PingRequest() { _endpoint = "/v1/system/ping"; }
    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }
    Protocol::UrlParameters GetUrlParameters() const override { return {{"platform", "android"}, {"q", "a b"}}; }
};

Platform::Testing::LoopbackServer& Server()
{
    static Platform::Testing::LoopbackServer* server = [] {
        auto* s = new Platform::Testing::LoopbackServer();
        s->Routes().Get(
            ".*", [](const httplib::Request&, httplib::Response& res) { res.set_content(Body, "application/json"); });
        s->Start();
        return s;
    }();
    return *server;
}

void BM_ClientRoundTrip(benchmark::State& state)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quillora-bench-client-" + std::to_string(::getpid()));
    {
        Platform::DeviceFolders folders(folder);
        Platform::DeviceInfo device(folders, {});
        Platform::Loop loop;
        Platform::HttpClient http(loop);
        BenchRig::ClientServices services;
        AppSettings settings;
        ServerEndpointsConfig endpoints(settings, services, Server().Url(""));
        Network::Client client(http, device, services, services, services, services, endpoints, services, services);
        client.Initialize();
        PingRequest request;
        for (auto _ : state) {
            auto task = request.SendAsync(client);
            const auto completed = [&task] { return task.IsCompleted(); };
            loop.RunUntil(completed, 5000);
            if (!task.IsCompletedSuccessfully() || task.GetResult()->timestamp != 1700000000)
                state.SkipWithError("round trip failed");
            benchmark::DoNotOptimize(task);
        }
        client.Dispose();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ClientRoundTrip)->Unit(benchmark::kMicrosecond);

size_t Collect(char* data, size_t size, size_t count, void* user)
{
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

void BM_BareCurlRoundTrip(benchmark::State& state)
{
    CURL* easy = curl_easy_init();
    const std::string url = Server().Url("/api/v1/system/ping?platform=android&q=a%20b");
    std::string body;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip"); // what our transport asks for
    for (auto _ : state) {
        body.clear();
        if (curl_easy_perform(easy) != CURLE_OK || body != Body)
            state.SkipWithError("curl failed");
    }
    curl_easy_cleanup(easy);
}
BENCHMARK(BM_BareCurlRoundTrip)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
