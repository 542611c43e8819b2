// The page of 20 titles on loopback: requests per second and latency percentiles of the
// development back end, and the same request with the app's headers (gzip accepted) against
// the back end and against a minimal cpp-httplib server answering the very bytes the back end
// sent, in the same run. The ratio is the back end's own cost per answer.
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include "devserver/DevServer.h"

namespace {

// Both benchmarks request this same page. The part before the question mark has to match the route
// registered on the minimal server below; the query takes no part in that match.
constexpr const char* TitlePage =
    "/api/v2/toons/toons?filter[type]=comic,novel,show,audio&include=media,tags&sort=-views&page=1&per_page=20";

// One client sends one request at a time, so the rate reported here is the inverse of the latency
// and not the throughput under parallel load.
void BM_DevServerTitlePage(benchmark::State& state)
{
    Quillora::DevServer::DevServer server(Quillora::DevServer::DevServerOptions{0, ":memory:", 1});
    const int port = server.Start();
    httplib::Client client("127.0.0.1", port);
    std::vector<double> latenciesMs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto res = client.Get(TitlePage);
        latenciesMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!res || res->status != 200) {
            state.SkipWithError("request failed");
            break;
        }
        benchmark::DoNotOptimize(res->body.size());
    }
    // An empty list must not get here: size() - 1 would wrap around and the lookups would read
    // past the end. With 200 samples, p50 is index 100 and p99 is index 198.
    if (!latenciesMs.empty()) {
        std::sort(latenciesMs.begin(), latenciesMs.end());
        state.counters["p50_ms"] = latenciesMs[latenciesMs.size() / 2];
        state.counters["p99_ms"] = latenciesMs[std::min(latenciesMs.size() - 1, latenciesMs.size() * 99 / 100)];
    }
    state.counters["requests_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Wall time matters for the rate: this thread mostly waits on the socket, so its processor time
// would make the requests per second far too high.
BENCHMARK(BM_DevServerTitlePage)->UseRealTime()->MinTime(2.0);

// libcurl may deliver one answer in several pieces, so each is appended. Returning anything but
// size * count would make it abort the transfer.
size_t Collect(char* data, size_t size, size_t count, void* user)
{
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

size_t CollectHeader(char* data, size_t size, size_t count, void* user)
{
    // libcurl passes one header line per call without a terminating zero, so the length has to be
    // given.
    const std::string line(data, size * count);
    // The name and its colon take 17 characters and one space is expected after them, so the value
    // starts at 18. For "Content-Encoding: gzip" plus the line end, the last kept index is 21, and
    // 21 - 17 gives the 4 characters of "gzip".
    if (line.rfind("Content-Encoding:", 0) == 0 || line.rfind("content-encoding:", 0) == 0)
        *static_cast<std::string*>(user) = line.substr(18, line.find_last_not_of("\r\n") - 17);
    return size * count;
}

// A GET as the app's transport sends it.
class AppRequest {
public:
    // Both modes ask for gzip. With decode the body holds the unpacked JSON, without it the bytes
    // exactly as they came over the wire.
    explicit AppRequest(bool decode)
    {
        // A name ending in a semicolon makes curl send that header with an empty value, while
        // "Expect:" with nothing after it keeps curl from sending that header.
        for (const char* header :
             {"Accept: application/json", "X-Locale: en", "X-Device-ID: bench-device", "X-AppsFlyer-ID;", "Expect:"})
            _headers = curl_slist_append(_headers, header);
        curl_easy_setopt(_easy, CURLOPT_HTTPHEADER, _headers);
        curl_easy_setopt(_easy, CURLOPT_USERAGENT, "QUILLORA/1.0.0 (bench)");
        curl_easy_setopt(_easy, CURLOPT_ACCEPT_ENCODING, "gzip");
        curl_easy_setopt(_easy, CURLOPT_HTTP_CONTENT_DECODING, decode ? 1L : 0L);
        curl_easy_setopt(_easy, CURLOPT_WRITEFUNCTION, Collect);
        // The handle keeps the addresses of body and encoding, so the object must stay where it
        // was constructed.
        curl_easy_setopt(_easy, CURLOPT_WRITEDATA, &body);
        curl_easy_setopt(_easy, CURLOPT_HEADERFUNCTION, CollectHeader);
        curl_easy_setopt(_easy, CURLOPT_HEADERDATA, &encoding);
    }
    ~AppRequest()
    {
        // curl does not copy the header list, so the list is freed only after the handle that
        // points to it.
        curl_easy_cleanup(_easy);
        curl_slist_free_all(_headers);
    }
    // Milliseconds for the round trip; negative when it failed.
    double Get(int port)
    {
        body.clear();
        encoding.clear();
        const std::string url = "http://127.0.0.1:" + std::to_string(port) + TitlePage;
        curl_easy_setopt(_easy, CURLOPT_URL, url.c_str());
        const auto start = std::chrono::steady_clock::now();
        long status = 0;
        // curl reports success for an HTTP error status too, so the status is fetched and compared
        // separately; the comma operator does both in one condition.
        if (curl_easy_perform(_easy) != CURLE_OK ||
            (curl_easy_getinfo(_easy, CURLINFO_RESPONSE_CODE, &status), status != 200))
            return -1;
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

    std::string body;
    std::string encoding;

private:
    CURL* _easy = curl_easy_init();
    curl_slist* _headers = nullptr;
};

// Captures the back end's answer once as raw bytes, replays it from the minimal server, then asks
// both servers in turn in each iteration, so a change in machine load touches both series.
void BM_DevServerVsMinimalServer(benchmark::State& state)
{
    Quillora::DevServer::DevServer devServer(Quillora::DevServer::DevServerOptions{0, ":memory:", 1});
    const int devPort = devServer.Start();

    AppRequest capture(false);
    if (capture.Get(devPort) < 0) {
        state.SkipWithError("the back end did not answer");
        return;
    }
    const auto wire = std::make_shared<std::string>(capture.body);
    const std::string encoding = capture.encoding;

    // Same connection rule as the back end: one request per connection.
    httplib::Server minimal;
    minimal.set_keep_alive_max_count(1);
    minimal.Get("/api/v2/toons/toons", [&](const httplib::Request&, httplib::Response& res) {
        if (!encoding.empty())
            res.set_header("Content-Encoding", encoding);
        // A sized provider goes out as it is, not compressed again.
        res.set_content_provider(wire->size(), "application/json",
                                 [wire](size_t offset, size_t length, httplib::DataSink& sink) {
                                     return sink.write(wire->data() + offset, length);
                                 });
    });
    // Binding here makes the port known before the thread starts; listen_after_bind blocks until
    // stop, hence its own thread.
    const int minimalPort = minimal.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { minimal.listen_after_bind(); });
    while (!minimal.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    AppRequest request(true);
    std::vector<double> dev, bare;
    for (auto _ : state) {
        const double a = request.Get(devPort);
        // The next Get overwrites body, so the first answer is copied for the comparison.
        const std::string fromDev = request.body;
        const double b = request.Get(minimalPort);
        if (a < 0 || b < 0 || fromDev != request.body) {
            state.SkipWithError("the two answers differ or failed");
            break;
        }
        dev.push_back(a);
        bare.push_back(b);
    }
    // Failures in the loop break instead of returning, so that this point is reached: destroying a
    // thread that was not joined would end the process.
    minimal.stop();
    serving.join();
    if (dev.empty())
        return;
    std::sort(dev.begin(), dev.end());
    std::sort(bare.begin(), bare.end());
    const auto p50 = [](const std::vector<double>& v) { return v[v.size() / 2]; };
    state.counters["devserver_p50_ms"] = p50(dev);
    state.counters["minimal_p50_ms"] = p50(bare);
    // A ratio of medians, not a median of ratios: 0.6 ms against 0.4 ms gives 1.5.
    state.counters["ratio_p50"] = p50(dev) / p50(bare);
    state.counters["wire_bytes"] = static_cast<double>(wire->size());
    state.counters["gzip"] = encoding == "gzip" ? 1 : 0;
}
BENCHMARK(BM_DevServerVsMinimalServer)->UseRealTime()->MinTime(2.0)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
