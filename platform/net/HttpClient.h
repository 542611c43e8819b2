#pragma once

#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Task.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace Platform {

class Loop;
class HttpResponseCache;

// HTTP over libcurl's multi interface, driven by a thread of the client's own: a transfer
// moves as soon as its sockets are ready, however long the main thread's frames take. Send
// puts the request on the wire at once; its answer completes the task on the main thread in
// the Input phase of a later frame than the one that sent it (a waiting loop wakes for it).
// It never throws for transport trouble: a refused, reset or dropped connection, a time-out or
// an answer over the size limits gives a response with status 0 (see HttpResponse). Cancelling
// the token aborts the transfer and cancels the task. HTTPS uses the system's certificate
// store; redirects are followed. Send and the destructor are main thread only.
class HttpClient {
public:
    // The cache, when given, must outlive the client.
    explicit HttpClient(Loop& loop, HttpResponseCache* cache = nullptr);
    ~HttpClient(); // aborts what is still running; those tasks end cancelled

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    Task<HttpResponse> Send(HttpRequest request, CancellationToken token = {});

    std::size_t ActiveRequestCount() const;
    HttpResponseCache* Cache() const { return _cache; }

    // Process-wide settings, read when a request starts (main thread).
    static void SetConnectTimeout(std::chrono::milliseconds value);
    static std::chrono::milliseconds ConnectTimeout();
    static void SetRequestTimeout(std::chrono::milliseconds value);
    static std::chrono::milliseconds RequestTimeout();
    static void SetUserAgent(std::string value);
    static std::string UserAgent();
    // The largest decoded answer kept in memory, and the largest body a download may write to
    // its file; a larger one fails the request with HttpResult::TooLarge and an error line.
    static void SetMaxAnswerBytes(std::uint64_t value);
    static std::uint64_t MaxAnswerBytes();
    static void SetMaxDownloadBytes(std::uint64_t value);
    static std::uint64_t MaxDownloadBytes();
    // The transport's own name and version for user agents: "libcurl/8 v8.1.2".
    static std::string ProductToken();

    static constexpr std::chrono::milliseconds DefaultConnectTimeout{5000};
    static constexpr std::chrono::milliseconds DefaultRequestTimeout{20000};
    static constexpr std::uint64_t DefaultMaxAnswerBytes = std::uint64_t{64} << 20;
    static constexpr std::uint64_t DefaultMaxDownloadBytes = std::uint64_t{4} << 30;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    HttpResponseCache* _cache;
};

} // namespace Platform
