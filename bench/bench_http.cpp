// 1 000 small GETs against a loopback server: our HTTP client (one at a time, and all at
// once) next to curl's command-line tool fetching the same URLs (sequentially, and with
// --parallel at our per-host connection limit). Then the latency of one request inside the
// running loop at 120 fps, from Send in Update to its completion, against an answer that
// takes 0.1 ms, in frames.
#include "platform/net/HttpClient.h"
#include "platform/runtime/Loop.h"

#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <algorithm>
#include <vector>

using namespace Platform;

namespace {

constexpr int RequestCount = 1000;

// Keep-alive HTTP/1.1 server answering every request with a small JSON body, one thread per
// connection; small enough that the client side dominates the figures.
class TinyServer {
public:
    // With the default of zero, the spin in Serve ends at its first check and the reply goes out
    // at once.
    explicit TinyServer(std::chrono::microseconds answerTime = {}) : _answerTime(answerTime)
    {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(_fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        // The port stays zero, so the system picks a free one; getsockname below reads back which.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(_fd, 128);
        socklen_t length = sizeof address;
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        // Started last, because the thread uses the listening socket set up above.
        _acceptor = std::thread([this] { Accept(); });
    }
    // Shutting down the listening socket wakes the blocked accept, which then fails and ends its
    // loop. Each Serve thread ends only when its connection does, so clients must have closed
    // theirs or the joins below keep waiting.
    ~TinyServer()
    {
        _stopping = true;
        ::shutdown(_fd, SHUT_RDWR);
        ::close(_fd);
        // Only the acceptor adds to _connections, so once it has been joined the list can be
        // walked without a lock.
        _acceptor.join();
        for (auto& t : _connections)
            t.join();
    }
    std::string Url(int i) const
    {
        return "http://127.0.0.1:" + std::to_string(_port) + "/api/item/" + std::to_string(i);
    }

private:
    void Accept()
    {
        while (!_stopping) {
            const int client = ::accept(_fd, nullptr, nullptr);
            if (client < 0)
                break;
            _connections.emplace_back([this, client] { Serve(client); });
        }
    }
    // Runs on a thread of its own for one connection until the peer closes it or recv fails. The
    // reply has no Connection header, so under HTTP/1.1 the connection stays open for the next
    // request.
    void Serve(int client) const
    {
        // Content-Length must equal the body's size: {"ok":true} is 11 bytes. Change both
        // together, or the client will misread where the reply ends.
        static const std::string reply =
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 11\r\n\r\n{\"ok\":true}";
        // Holds bytes not yet answered, since one read may bring part of a request or several at
        // once.
        std::string pending;
        char buffer[4096];
        while (true) {
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            pending.append(buffer, static_cast<std::size_t>(got));
            // A GET has no body, so the blank line ends the request. Two complete requests in one
            // read give two replies, and an unfinished third stays in pending.
            for (std::size_t end; (end = pending.find("\r\n\r\n")) != std::string::npos;) {
                pending.erase(0, end + 4);
                // Spin rather than sleep: a sleep this short overshoots by tens of microseconds.
                for (const auto start = std::chrono::steady_clock::now();
                     std::chrono::steady_clock::now() - start < _answerTime;)
                    ;
                // MSG_NOSIGNAL turns a send to a closed peer into an error; without it, SIGPIPE
                // would kill the process.
                if (::send(client, reply.data(), reply.size(), MSG_NOSIGNAL) < 0)
                    break;
            }
        }
        ::close(client);
    }

    std::chrono::microseconds _answerTime;
    int _fd = -1;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::thread _acceptor;
    std::vector<std::thread> _connections;
};

// Started at first use and shared by the client and curl benchmarks, so both fetch from the same
// server.
TinyServer& Server()
{
    static TinyServer server;
    return server;
}

// Sends one GET from Update whenever none is in flight, so the next goes out in the frame
// the last one completed in.
void BM_RequestLatencyInRunningLoop(benchmark::State& state)
{
    using namespace std::chrono;
    constexpr int Fps = 120;
    constexpr std::size_t Requests = 600;
    // Separate from the shared server because this one takes 100 microseconds over each answer.
    static TinyServer server(microseconds(100));
    std::vector<double> latencies;
    std::vector<std::int64_t> frameSteps;
    double frameMs = 1000.0 / Fps;
    for (auto _ : state) {
        Loop loop{ClockMode::Real};
        loop.SetTargetFrameRate(Fps);
        HttpClient client{loop};
        // Cleared for each iteration, so the figures describe the last run only.
        latencies.clear();
        frameSteps.clear();
        bool inFlight = false;
        // The handlers capture this and the other locals by reference, so they are declared
        // outside the handler and outlive the loop's run.
        Task<HttpResponse> task;
        steady_clock::time_point sent;
        std::int64_t sentFrame = 0;
        Subscription update = loop.AddPhaseHandler(FramePhase::Update, [&] {
            if (inFlight)
                return;
            if (latencies.size() >= Requests) {
                loop.Quit();
                return;
            }
            // Set before sending: if the completion ran at once, setting it afterwards would leave
            // it true and no further request would go out.
            inFlight = true;
            sent = steady_clock::now();
            sentFrame = loop.FrameCount();
            task = client.Send(HttpRequest::Get(server.Url(1)));
            task.OnCompleted([&] {
                latencies.push_back(duration<double, std::milli>(steady_clock::now() - sent).count());
                // Zero means the answer completed in the same frame it was sent in.
                frameSteps.push_back(loop.FrameCount() - sentFrame);
                inFlight = false;
                if (!task.IsCompletedSuccessfully() || task.GetResult().status != 200)
                    state.SkipWithError("request failed");
            });
        });
        const auto start = steady_clock::now();
        loop.Run();
        // The frames as paced, a little longer than 1/120 s: each wait ends a little late.
        frameMs = duration<double, std::milli>(steady_clock::now() - start).count() / loop.FrameCount();
    }
    std::sort(latencies.begin(), latencies.end());
    std::sort(frameSteps.begin(), frameSteps.end());
    // Picks from the sorted list without interpolating. For 600 samples q = 0.5 reads index 300; q
    // = 1 would give 600 and is held to 599.
    const auto at = [&](double q) {
        return latencies[std::min(latencies.size() - 1, std::size_t(q * latencies.size()))];
    };
    state.counters["p50_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = latencies.back();
    state.counters["frame_ms"] = frameMs;
    state.counters["p50_frames"] = at(0.5) / frameMs;
    state.counters["p99_frames"] = at(0.99) / frameMs;
    // Uses the ideal 120 fps frame where p99_frames uses the measured one: 8.5 ms is 8.5 * 120 /
    // 1000 = 1.02 nominal frames.
    state.counters["p99_nominal_frames"] = at(0.99) * Fps / 1000.0;
    state.counters["frames_to_complete_max"] = static_cast<double>(frameSteps.back());
    state.counters["frames_to_complete_p99"] =
        static_cast<double>(frameSteps[std::min(frameSteps.size() - 1, frameSteps.size() * 99 / 100)]);
}

// Waits between frames for the sockets, as the app's loop does, instead of spinning frames.
void RunUntilDone(Loop& loop, const std::vector<Task<HttpResponse>>& tasks)
{
    // Checked over again while the loop runs; all_of stops at the first unfinished task, and an
    // empty list counts as done.
    const auto done = [&tasks] {
        return std::all_of(tasks.begin(), tasks.end(), [](const auto& task) { return task.IsCompleted(); });
    };
    loop.RunUntil(done, 60000);
}

void BM_HttpClient_Sequential(benchmark::State& state)
{
    Loop loop{ClockMode::Real};
    HttpClient client{loop};
    for (auto _ : state) {
        for (int i = 0; i < RequestCount; ++i) {
            // A list of one lets the same waiting helper serve both benchmarks; the next request
            // is sent only after this wait returns.
            std::vector<Task<HttpResponse>> one{client.Send(HttpRequest::Get(Server().Url(i)))};
            RunUntilDone(loop, one);
            if (one[0].GetResult().status != 200)
                state.SkipWithError("request failed");
        }
    }
    // The library multiplies this by the iterations and divides by the time: 3 iterations in 0.5 s
    // give 1000 * 3 / 0.5 = 6000 per second.
    state.counters["requests_per_s"] = benchmark::Counter(RequestCount, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_HttpClient_Concurrent(benchmark::State& state)
{
    Loop loop{ClockMode::Real};
    HttpClient client{loop};
    for (auto _ : state) {
        std::vector<Task<HttpResponse>> tasks;
        tasks.reserve(RequestCount);
        // Every request is handed to the client before the loop is run to wait for them.
        for (int i = 0; i < RequestCount; ++i)
            tasks.push_back(client.Send(HttpRequest::Get(Server().Url(i))));
        RunUntilDone(loop, tasks);
        for (const auto& task : tasks)
            if (task.GetResult().status != 200)
                state.SkipWithError("request failed");
    }
    state.counters["requests_per_s"] = benchmark::Counter(RequestCount, benchmark::Counter::kIsIterationInvariantRate);
}

// curl's own tool over the same URLs, given as a config file; timed around the subprocess.
void RunCurl(benchmark::State& state, const std::string& extraOptions)
{
    // Checked before the list file is written, so this early return leaves nothing behind.
    if (std::system("curl --version > /dev/null 2>&1") != 0) {
        state.SkipWithError("curl is not installed");
        return;
    }
    // The process id keeps two runs at the same time from sharing a list.
    const std::filesystem::path list =
        std::filesystem::temp_directory_path() / ("bench_http_urls_" + std::to_string(::getpid()));
    {
        // The enclosing block closes the stream, which flushes the whole list to disk before curl
        // reads it.
        std::ofstream out(list);
        // curl pairs outputs with URLs in order, so each URL needs an output line of its own.
        for (int i = 0; i < RequestCount; ++i)
            out << "url = \"" << Server().Url(i) << "\"\noutput = \"/dev/null\"\n";
    }
    const std::string command = "curl -s " + extraOptions + " -K " + list.string() + " 2>/dev/null";
    for (auto _ : state) {
        // The time covers starting the shell and curl as well as the 1,000 transfers.
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("curl failed");
        // Given by hand in seconds, as the benchmarks that call this are registered with
        // UseManualTime.
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::filesystem::remove(list);
    state.counters["requests_per_s"] = benchmark::Counter(RequestCount, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_CurlCommandLine_Sequential(benchmark::State& state)
{
    RunCurl(state, "");
}
void BM_CurlCommandLine_Parallel6(benchmark::State& state)
{
    // The 6 is written out here, so it has to follow any change to the client's per-host limit.
    RunCurl(state, "--parallel --parallel-max 6");
}

} // namespace

// One iteration is enough, as it already collects 600 latencies.
BENCHMARK(BM_RequestLatencyInRunningLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_HttpClient_Sequential)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CurlCommandLine_Sequential)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_HttpClient_Concurrent)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CurlCommandLine_Parallel6)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK_MAIN();
