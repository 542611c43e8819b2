// 1 000 small GETs against a loopback server: our HTTP client (one at a time, and all at
// once) next to curl's command-line tool fetching the same URLs (sequentially, and with
// --parallel at our per-host connection limit).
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
#include <vector>

using namespace Platform;

namespace {

constexpr int RequestCount = 1000;

// Keep-alive HTTP/1.1 server answering every request with a small JSON body, one thread per
// connection; small enough that the client side dominates the figures.
class TinyServer {
public:
    TinyServer()
    {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(_fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(_fd, 128);
        socklen_t length = sizeof address;
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        _acceptor = std::thread([this] { Accept(); });
    }
    ~TinyServer()
    {
        _stopping = true;
        ::shutdown(_fd, SHUT_RDWR);
        ::close(_fd);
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
            _connections.emplace_back([client] { Serve(client); });
        }
    }
    static void Serve(int client)
    {
        static const std::string reply =
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 11\r\n\r\n{\"ok\":true}";
        std::string pending;
        char buffer[4096];
        while (true) {
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            pending.append(buffer, static_cast<std::size_t>(got));
            for (std::size_t end; (end = pending.find("\r\n\r\n")) != std::string::npos;) {
                pending.erase(0, end + 4);
                if (::send(client, reply.data(), reply.size(), MSG_NOSIGNAL) < 0)
                    break;
            }
        }
        ::close(client);
    }

    int _fd = -1;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::thread _acceptor;
    std::vector<std::thread> _connections;
};

TinyServer& Server()
{
    static TinyServer server;
    return server;
}

void RunUntilDone(Loop& loop, const std::vector<Task<HttpResponse>>& tasks)
{
    for (const auto& task : tasks)
        while (!task.IsCompleted())
            loop.RunFrame();
}

void BM_HttpClient_Sequential(benchmark::State& state)
{
    Loop loop{ClockMode::Real};
    HttpClient client{loop};
    for (auto _ : state) {
        for (int i = 0; i < RequestCount; ++i) {
            std::vector<Task<HttpResponse>> one{client.Send(HttpRequest::Get(Server().Url(i)))};
            RunUntilDone(loop, one);
            if (one[0].GetResult().status != 200)
                state.SkipWithError("request failed");
        }
    }
    state.counters["requests_per_s"] = benchmark::Counter(RequestCount, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_HttpClient_Concurrent(benchmark::State& state)
{
    Loop loop{ClockMode::Real};
    HttpClient client{loop};
    for (auto _ : state) {
        std::vector<Task<HttpResponse>> tasks;
        tasks.reserve(RequestCount);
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
    if (std::system("curl --version > /dev/null 2>&1") != 0) {
        state.SkipWithError("curl is not installed");
        return;
    }
    const std::filesystem::path list =
        std::filesystem::temp_directory_path() / ("bench_http_urls_" + std::to_string(::getpid()));
    {
        std::ofstream out(list);
        for (int i = 0; i < RequestCount; ++i)
            out << "url = \"" << Server().Url(i) << "\"\noutput = \"/dev/null\"\n";
    }
    const std::string command = "curl -s " + extraOptions + " -K " + list.string() + " 2>/dev/null";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("curl failed");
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
    RunCurl(state, "--parallel --parallel-max 6");
}

} // namespace

BENCHMARK(BM_HttpClient_Sequential)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CurlCommandLine_Sequential)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_HttpClient_Concurrent)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CurlCommandLine_Parallel6)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK_MAIN();
