/*
 * Drives the HTTP client against servers on the loopback interface, so that what goes out on the
 * wire and what comes back can both be checked without an outside network. A test usually
 * registers routes, starts the fixture's server, sends a request and steps the event loop by hand
 * until the task completes. Where a full HTTP library would hide the bytes or the timing, two
 * small socket servers take its place: one records a raw request, the other counts requests on a
 * single open connection. Timeouts, size limits and the user agent are static settings of the
 * client, so the fixture sets them before a test and puts them back afterwards.
 */
#include "platform/net/HttpClient.h"

#include "platform/net/HttpResponseCache.h"
#include "platform/net/LoopbackServer_testsupport.h"
#include "platform/device/TempFolder_testsupport.h"
#include "platform/runtime/EngineLog.h"
#include "platform/runtime/Loop.h"

#include <arpa/inet.h>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Platform;
using namespace std::chrono_literals;
using Platform::Testing::LoopbackServer;

namespace {

// Member order matters in this fixture, because members are destroyed in reverse: the client goes
// first, then the server, then the flag its handlers read, and the loop the client refers to goes
// last.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Shorter than the defaults of 5 s and 20 s, so a request that gets stuck ends as a
        // timeout before the 10 s bound in Wait reports a hang.
        HttpClient::SetConnectTimeout(2000ms);
        HttpClient::SetRequestTimeout(5000ms);
        HttpClient::SetUserAgent("QuilloraTest/1.0");
    }
    void TearDown() override
    {
        // These settings are static and outlive the test, so leaving one changed would alter the
        // tests that run after it in the same process. The two size limits are restored as well,
        // although SetUp does not touch them, because single tests lower them.
        HttpClient::SetConnectTimeout(HttpClient::DefaultConnectTimeout);
        HttpClient::SetRequestTimeout(HttpClient::DefaultRequestTimeout);
        HttpClient::SetUserAgent({});
        HttpClient::SetMaxAnswerBytes(HttpClient::DefaultMaxAnswerBytes);
        HttpClient::SetMaxDownloadBytes(HttpClient::DefaultMaxDownloadBytes);
        // Runs before the members are destroyed. A slow handler still sleeping sees the flag
        // within about 10 ms and returns, so stopping the server does not have to wait out the 3
        // s.
        released = true;
    }

    // Steps the loop until the task has ended in any way, including by fault or cancellation. The
    // fatal assertion needs a void function and leaves only Wait, so a caller carries on after a
    // hang and has to check the task itself.
    template <typename T>
    void Wait(const Task<T>& task, double realTimeoutMs = 10000)
    {
        ASSERT_TRUE(loop.RunUntil([&] { return task.IsCompleted(); }, realTimeoutMs)) << "the request hung";
    }

    // Sends and waits in one go. A task that faulted, was cancelled or hung yields a default
    // HttpResponse instead of a call to GetResult, so callers see the failure through their own
    // checks on status or result.
    HttpResponse Fetch(HttpRequest request)
    {
        Task<HttpResponse> task = client.Send(std::move(request));
        Wait(task);
        return task.IsCompletedSuccessfully() ? task.GetResult() : HttpResponse{};
    }

    // "/slow" answers after 3 s, or as soon as the test ends.
    void AddSlowRoute()
    {
        // 300 rounds of 10 ms make the 3 s. Sleeping in small steps is what lets the flag cut the
        // wait short.
        server.Routes().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            for (int i = 0; i < 300 && !released; ++i)
                std::this_thread::sleep_for(10ms);
            res.set_content("late", "text/plain");
        });
    }

    Loop loop{ClockMode::Manual};
    // Atomic because the test thread sets it while server threads poll it.
    std::atomic<bool> released{false};
    LoopbackServer server;
    HttpClient client{loop}; // destroyed first: its closed connections let the server stop at once
};

// The view carries its own length, so zero bytes inside the text are kept if the caller passes the
// length along with a literal.
std::vector<std::uint8_t> Bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

// A listening socket that reads one request per connection, keeps its bytes, and answers
// with a fixed reply, or resets the connection when the reply is empty.
class RawServer {
public:
    // Does the binding and listening before the thread starts, so a test may connect as soon as
    // the constructor returns: the connection waits in the listen queue until it is accepted. The
    // port in the address stays zero, which asks the system for a free one.
    explicit RawServer(std::string reply = {}) : _reply(std::move(reply))
    {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        (void)::bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(_fd, 8);
        // Reads the address back to learn which port the system picked.
        socklen_t length = sizeof address;
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        _thread = std::thread([this] {
            while (true) {
                // Connections are handled one after another on this single thread.
                const int client = ::accept(_fd, nullptr, nullptr);
                // Shutting down the listening socket in the destructor makes the blocked accept
                // return with an error. The flag also ends the loop if a connection slips in at
                // that moment.
                if (client < 0 || _stopping)
                    break;
                char buffer[4096];
                // A single read of at most 4096 bytes is taken as the whole request, so this
                // server suits small requests only.
                const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
                {
                    // The bytes are stored before the reply goes out, so a test that has its
                    // answer will also find the request in Received. Each connection replaces what
                    // the one before it left, and a failed read stores an empty string.
                    std::lock_guard lock(_mutex);
                    _received.assign(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
                }
                if (_reply.empty()) {
                    linger reset{1, 0}; // the close becomes a reset
                    ::setsockopt(client, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
                } else {
                    (void)::send(client, _reply.data(), _reply.size(), MSG_NOSIGNAL);
                }
                ::close(client);
            }
        });
    }
    ~RawServer()
    {
        // Set before the shutdown, so the thread already sees it when it wakes from accept.
        _stopping = true;
        ::shutdown(_fd, SHUT_RDWR);
        ::close(_fd);
        // The thread uses the members of this object, so it has to end before they are destroyed.
        _thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }
    std::string Received() const
    {
        std::lock_guard lock(_mutex);
        return _received;
    }

private:
    std::string _reply;
    int _fd = -1;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    mutable std::mutex _mutex;
    std::string _received;
    // Started in the constructor body, after the mutex and the string the thread uses have been
    // initialised.
    std::thread _thread;
};

// One kept-alive connection answering every request with the same reply; counts the requests
// that arrived, so a test can wait for one without running frames.
class KeepAliveServer {
public:
    // Binds to a free port in the same way as RawServer, but accepts exactly one connection and
    // stays on it. A client that opened a second connection would get no answer there, which is
    // how a test can rely on the first one being reused.
    explicit KeepAliveServer(std::string reply) : _reply(std::move(reply))
    {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        (void)::bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(_fd, 8);
        socklen_t length = sizeof address;
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        _thread = std::thread([this] {
            const int client = ::accept(_fd, nullptr, nullptr);
            // Reached when the server is destroyed before anyone has connected.
            if (client < 0)
                return;
            // Published for the destructor, which needs the descriptor to wake a blocked read.
            _client = client;
            // Collects bytes across reads, since one request may arrive in pieces and one read may
            // hold several requests.
            std::string pending;
            char buffer[4096];
            for (ssize_t got; (got = ::recv(client, buffer, sizeof buffer, 0)) > 0;) {
                pending.append(buffer, static_cast<std::size_t>(got));
                // A blank line ends a request here, and the 4 bytes of the marker are cut off with
                // it. No body is read, so requests to this server must not have one. Two requests
                // arriving together are counted and answered separately, and an unfinished one
                // stays in the buffer for the next read.
                for (std::size_t end; (end = pending.find("\r\n\r\n")) != std::string::npos;) {
                    pending.erase(0, end + 4);
                    {
                        // Counted and signalled before the reply is sent, so a waiting test learns
                        // that the request arrived whether or not the answer has been received.
                        std::lock_guard lock(_mutex);
                        ++_requests;
                    }
                    _arrived.notify_all();
                    (void)::send(client, _reply.data(), _reply.size(), MSG_NOSIGNAL);
                }
            }
        });
    }
    ~KeepAliveServer()
    {
        ::shutdown(_fd, SHUT_RDWR);
        // Shutting down the listener wakes a thread waiting in accept, and shutting down the
        // connection wakes one waiting in recv. The descriptors are closed only after the join,
        // when the thread can no longer use them.
        if (_client >= 0)
            ::shutdown(_client, SHUT_RDWR);
        _thread.join();
        ::close(_fd);
        if (_client >= 0)
            ::close(_client);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }
    // True once `count` requests have arrived (false after a long safety bound).
    bool WaitForRequests(int count)
    {
        std::unique_lock lock(_mutex);
        // The predicate is tested before waiting, so a request that arrived earlier is not missed.
        // On a timeout the result is the predicate's value at that moment.
        return _arrived.wait_for(lock, std::chrono::seconds(10), [&] { return _requests >= count; });
    }

private:
    std::string _reply;
    int _fd = -1;
    std::atomic<int> _client{-1};
    int _port = 0;
    std::mutex _mutex;
    std::condition_variable _arrived;
    int _requests = 0;
    std::thread _thread;
};

// Lets the system assign a free port and gives it up again, so that a connection to it is refused.
// The socket was never put into listening state.
int UnusedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    (void)::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd); // nothing listens there any more
    return ntohs(address.sin_port);
}

} // namespace

// The body and the answer each contain a zero byte, which shows that lengths are carried through
// and nothing stops at the end of a C string.
TEST_F(HttpClientTest, HeadersAndBodyAreSentAsGivenAndTheAnswerComesBackWhole)
{
    // Written on a server thread and read by the test only after Fetch has returned, when the
    // handler has finished with it.
    httplib::Request seen;
    server.Routes().Post("/echo", [&](const httplib::Request& req, httplib::Response& res) {
        seen = req;
        res.status = 201;
        res.set_header("X-Answer", "42");
        res.set_header("Set-Cookie", "a=1");
        // Spelled in lower case on purpose: GetAll below must find both cookies under one name, in
        // the order in which they were set.
        res.set_header("set-cookie", "b=2");
        // The explicit length of 7 keeps the zero byte and the three letters after it.
        res.set_content(std::string("bin\0ary", 7), "application/octet-stream");
    });
    server.Start();

    HttpRequest request;
    request.method = "POST";
    request.url = server.Url("/echo");
    request.headers.Add("Content-Type", "application/json");
    request.headers.Add("X-Locale", "en");
    request.headers.Add("X-AppsFlyer-ID", "");
    request.body = Bytes(std::string_view("{\"a\":\0\"b\"}", 10));
    const HttpResponse response = Fetch(request);

    EXPECT_EQ(seen.get_header_value("Content-Type"), "application/json");
    EXPECT_EQ(seen.get_header_value("X-Locale"), "en");
    EXPECT_EQ(seen.get_header_value("User-Agent"), "QuilloraTest/1.0");
    EXPECT_EQ(seen.body, std::string("{\"a\":\0\"b\"}", 10));

    EXPECT_TRUE(response.HasResponse());
    EXPECT_EQ(response.status, 201);
    EXPECT_EQ(response.result, HttpResult::Success);
    EXPECT_EQ(response.headers.Get("x-answer"), "42");
    EXPECT_EQ(response.headers.Get("X-ANSWER"), "42");
    EXPECT_EQ(response.headers.GetAll("Set-Cookie"), (std::vector<std::string>{"a=1", "b=2"}));
    EXPECT_EQ(response.body, Bytes(std::string_view("bin\0ary", 7)));
}

// libcurl takes a header line with nothing after the colon as an order to leave that header out,
// so an empty value needs its own form. The raw server is used because the check is on the exact
// bytes: the colon must be followed directly by the line end.
TEST_F(HttpClientTest, AHeaderWithAnEmptyValueIsStillSent)
{
    RawServer raw("HTTP/1.1 204 No Content\r\nContent-Length: 0\r\n\r\n");
    HttpRequest request = HttpRequest::Get(raw.Url());
    request.headers.Add("X-AppsFlyer-ID", "");
    EXPECT_EQ(Fetch(request).status, 204);
    EXPECT_NE(raw.Received().find("\r\nX-AppsFlyer-ID:\r\n"), std::string::npos) << raw.Received();
}

TEST_F(HttpClientTest, EveryMethodReachesTheServerWithItsBody)
{
    std::string method, body;
    // One handler serves the routes below, so what a case records depends only on the request that
    // was sent.
    const auto record = [&](const httplib::Request& req, httplib::Response& res) {
        method = req.method;
        body = req.body;
        res.set_content("ok", "text/plain");
    };
    server.Routes().Get("/m", record).Post("/m", record).Put("/m", record).Patch("/m", record).Delete("/m", record);
    server.Routes().Options("/m", record);
    server.Start();

    // POST and DELETE appear both with and without a body, because an empty body must not change
    // the verb or leave the request hanging.
    const std::pair<const char*, const char*> cases[] = {{"GET", ""},     {"POST", "p"},  {"POST", ""},
                                                         {"PUT", "u"},    {"PATCH", "x"}, {"DELETE", ""},
                                                         {"DELETE", "d"}, {"OPTIONS", ""}};
    for (const auto& [verb, content] : cases) {
        // Cleared so that a request which never arrives cannot pass on the verb recorded by the
        // case before it.
        method.clear();
        HttpRequest request;
        request.method = verb;
        request.url = server.Url("/m");
        request.SetBodyText(content);
        const HttpResponse response = Fetch(request);
        EXPECT_EQ(response.status, 200) << verb;
        EXPECT_EQ(method, verb);
        EXPECT_EQ(body, content) << verb;
    }
}

// Handles are reused: what one request set must not reach the next.
TEST_F(HttpClientTest, ARequestCarriesNothingOfTheOneBeforeIt)
{
    Platform::Testing::TempFolder folder;
    httplib::Request seen;
    const auto record = [&](const httplib::Request& req, httplib::Response& res) {
        seen = req;
        res.set_content("answer", "text/plain");
    };
    server.Routes().Get("/r", record).Post("/r", record).Put("/r", record);
    server.Start();

    HttpRequest withHeader = HttpRequest::Get(server.Url("/r"));
    withHeader.headers.Add("X-Once", "1");
    HttpRequest head = HttpRequest::Get(server.Url("/r"));
    // httplib answers HEAD through the GET route, so no route of its own is needed.
    head.method = "HEAD";
    HttpRequest form;
    form.method = "PUT";
    form.url = server.Url("/r");
    form.formParts.push_back(HttpFormPart::Field("a", "b"));
    HttpRequest download = HttpRequest::Get(server.Url("/r"));
    download.downloadFile = folder / "file";
    HttpRequest shortTimeout = HttpRequest::Get(server.Url("/r"));
    // Too short to count on an answer. Whether this request succeeds does not matter, only that
    // its limit does not stay on the handle for the next one.
    shortTimeout.requestTimeout = 1ms;
    // Each entry changes something different on a handle: extra headers, no answer body, a form, a
    // file as the target, a short time limit, and a body with its content type.
    const HttpRequest before[] = {withHeader, head,         form,
                                  download,   shortTimeout, HttpRequest::Post(server.Url("/r"), "body", "text/plain")};
    for (const HttpRequest& first : before) {
        (void)Fetch(first);
        // Emptied so that the checks below cannot read what the first request left.
        seen = {};
        // A plain GET is the probe: a leftover verb, body, header, file target or time limit would
        // show in its status, its text or what the server saw.
        const HttpResponse next = Fetch(HttpRequest::Get(server.Url("/r")));
        EXPECT_EQ(next.status, 200) << first.method;
        EXPECT_EQ(next.BodyText(), "answer") << first.method;
        EXPECT_EQ(seen.method, "GET") << first.method;
        EXPECT_TRUE(seen.body.empty()) << first.method;
        EXPECT_FALSE(seen.has_header("X-Once")) << first.method;
        EXPECT_FALSE(seen.has_header("Content-Type")) << first.method;
    }
}

TEST_F(HttpClientTest, MultipartFormFieldsAndFilesArrive)
{
    httplib::Request seen;
    // The handler sets no status, and httplib then answers 200 for a route that matched.
    server.Routes().Post("/upload", [&](const httplib::Request& req, httplib::Response&) { seen = req; });
    server.Start();

    HttpRequest request;
    request.method = "POST";
    request.url = server.Url("/upload");
    request.formParts.push_back(HttpFormPart::Field("email", "reader@example.com"));
    // The content has a line break in it, so the part must be split at its boundary and not at the
    // end of a line.
    request.formParts.push_back(HttpFormPart::File("chat", "chat.txt", Bytes("line 1\nline 2"), "text/plain"));
    const HttpResponse response = Fetch(request);

    EXPECT_EQ(response.status, 200);
    ASSERT_TRUE(seen.has_file("email"));
    EXPECT_EQ(seen.get_file_value("email").content, "reader@example.com");
    ASSERT_TRUE(seen.has_file("chat"));
    EXPECT_EQ(seen.get_file_value("chat").filename, "chat.txt");
    EXPECT_EQ(seen.get_file_value("chat").content_type, "text/plain");
    EXPECT_EQ(seen.get_file_value("chat").content, "line 1\nline 2");
}

// Two answers arrive for one request. The header set by the first hop must be gone from the
// result, and the effective URL names the address that gave the final answer.
TEST_F(HttpClientTest, RedirectsAreFollowedAndOnlyTheFinalHeadersKept)
{
    server.Routes().Get("/old", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("X-Hop", "first");
        res.set_redirect("/new");
    });
    server.Routes().Get(
        "/new", [](const httplib::Request&, httplib::Response& res) { res.set_content("moved", "text/plain"); });
    server.Start();

    const HttpResponse response = Fetch(HttpRequest::Get(server.Url("/old")));
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.BodyText(), "moved");
    EXPECT_EQ(response.effectiveUrl, server.Url("/new"));
    EXPECT_FALSE(response.headers.Has("X-Hop"));
}

// HasResponse tells whether a server answered at all, not whether it was pleased: a 404 keeps its
// status and its body for the caller to read.
TEST_F(HttpClientTest, AnErrorStatusIsAResponse)
{
    server.Routes().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("{\"message\":\"Not found\"}", "application/json");
    });
    server.Start();
    const HttpResponse response = Fetch(HttpRequest::Get(server.Url("/missing")));
    EXPECT_TRUE(response.HasResponse());
    EXPECT_EQ(response.status, 404);
    EXPECT_EQ(response.BodyText(), "{\"message\":\"Not found\"}");
}

TEST_F(HttpClientTest, ATimeOutARefusalAndADroppedConnectionGiveNoResponse)
{
    AddSlowRoute();
    server.Start();
    // With no reply given, this server resets each connection after reading from it.
    RawServer dropping;

    struct Case {
        const char* name;
        std::string url;
        bool shortGlobalTimeout;
        // Without a value the request falls under the global limit.
        std::optional<std::chrono::milliseconds> ownTimeout;
        HttpResult expected;
    };
    const Case cases[] = {
        {"global request time-out", server.Url("/slow"), true, std::nullopt, HttpResult::TimedOut},
        {"own request time-out", server.Url("/slow"), false, 200ms, HttpResult::TimedOut},
        {"refused", "http://127.0.0.1:" + std::to_string(UnusedPort()) + "/", false, std::nullopt,
         HttpResult::ConnectionError},
        {"dropped", dropping.Url(), false, std::nullopt, HttpResult::ConnectionError},
    };
    for (const Case& c : cases) {
        // Set anew for each case, so the 200 ms of the first does not reach the others. The second
        // case keeps 5 s here, and so shows that the request's own 200 ms takes precedence.
        HttpClient::SetRequestTimeout(c.shortGlobalTimeout ? 200ms : 5000ms);
        HttpRequest request = HttpRequest::Get(c.url);
        request.requestTimeout = c.ownTimeout;
        const auto started = std::chrono::steady_clock::now();
        const HttpResponse response = Fetch(request);
        const auto took = std::chrono::steady_clock::now() - started;
        EXPECT_FALSE(response.HasResponse()) << c.name;
        EXPECT_EQ(response.status, HttpResponse::NoStatus) << c.name;
        EXPECT_EQ(response.result, c.expected) << c.name;
        EXPECT_FALSE(response.error.empty()) << c.name;
        EXPECT_TRUE(response.body.empty()) << c.name;
        // The slow route needs 3 s to answer, so ending sooner proves that the time limit stopped
        // the request and not the late answer.
        EXPECT_LT(took, 2500ms) << c.name;
    }
    EXPECT_EQ(client.ActiveRequestCount(), 0u);
}

// Covers both moments a token can be cancelled: with the transfer running, and before Send is
// called.
TEST_F(HttpClientTest, CancellingTheTokenAbortsTheRequest)
{
    AddSlowRoute();
    server.Start();

    CancellationTokenSource source;
    Task<HttpResponse> task = client.Send(HttpRequest::Get(server.Url("/slow")), source.Token());
    // A few frames give the transfer time in the loop first, so the cancel meets a request in
    // progress.
    loop.RunFrames(3);
    EXPECT_FALSE(task.IsCompleted());
    source.Cancel();
    // The bound of 1 s is well below the 3 s of the route, so waiting for the late answer would
    // fail here.
    Wait(task, 1000);
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(client.ActiveRequestCount(), 0u);

    // A token cancelled before sending never starts a transfer.
    Task<HttpResponse> late = client.Send(HttpRequest::Get(server.Url("/slow")), source.Token());
    // The source is still cancelled from above. The task is checked without running a frame, so it
    // has to be cancelled by the time Send returns.
    EXPECT_TRUE(late.IsCanceled());
    EXPECT_EQ(client.ActiveRequestCount(), 0u);
}

TEST_F(HttpClientTest, FiftyConcurrentRequestsAllCompleteOnTheMainThread)
{
    server.Routes().Get(R"(/item/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        std::this_thread::sleep_for(5ms);
        // The number from the path comes back in the text, which lets the test match each answer
        // to its request.
        res.set_content("item " + req.matches[1].str(), "text/plain");
    });
    server.Start();

    const auto mainThread = std::this_thread::get_id();
    std::vector<Task<HttpResponse>> tasks;
    // Atomic because a callback on a wrong thread, the very thing being counted, would race with
    // the others.
    std::atomic<int> offMainThread{0};
    for (int i = 0; i < 50; ++i) {
        tasks.push_back(client.Send(HttpRequest::Get(server.Url("/item/" + std::to_string(i)))));
        tasks.back().OnCompleted([&] {
            if (std::this_thread::get_id() != mainThread)
                ++offMainThread;
        });
    }
    // No frame has run yet, so none of the 50 can have completed, however quickly the server
    // answered.
    EXPECT_EQ(client.ActiveRequestCount(), 50u);
    ASSERT_TRUE(loop.RunUntil(
        [&] { return std::all_of(tasks.begin(), tasks.end(), [](const auto& t) { return t.IsCompleted(); }); }, 15000));
    EXPECT_EQ(offMainThread, 0);
    // The tasks are in the order they were sent, so an answer delivered to the wrong task shows up
    // as a wrong number.
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(tasks[i].IsCompletedSuccessfully());
        EXPECT_EQ(tasks[i].GetResult().status, 200);
        EXPECT_EQ(tasks[i].GetResult().BodyText(), "item " + std::to_string(i));
    }
}

// A request that is refused gives a task that has already faulted when Send returns, with
// std::invalid_argument inside. The loop is never run here.
TEST_F(HttpClientTest, UnsafeOrUnsupportedRequestsAreRefused)
{
    const auto withHeader = [](std::string name, std::string value) {
        HttpRequest request = HttpRequest::Get("http://127.0.0.1:1/");
        request.headers.Add(std::move(name), std::move(value));
        return request;
    };
    HttpRequest badMethod = HttpRequest::Get("http://127.0.0.1:1/");
    badMethod.method = "GET /x HTTP/1.1\r\n";
    // The cases are two schemes other than HTTP, a space in the URL, a line break in a header
    // value, a space in a header name, and line breaks in the method. A line break passed through
    // would end its line early and let the rest count as another header.
    const HttpRequest cases[] = {
        HttpRequest::Get("file:///etc/passwd"),
        HttpRequest::Get("ftp://127.0.0.1/"),
        HttpRequest::Get("http://127.0.0.1:1/a b"),
        withHeader("X-Token", "a\r\nX-Injected: 1"),
        withHeader("Bad Name", "v"),
        badMethod,
    };
    for (const HttpRequest& request : cases) {
        Task<HttpResponse> task = client.Send(request);
        ASSERT_TRUE(task.IsFaulted()) << request.url;
        EXPECT_THROW(std::rethrow_exception(task.Exception()), std::invalid_argument);
    }
    EXPECT_EQ(client.ActiveRequestCount(), 0u);
}

TEST_F(HttpClientTest, CachedGetsAreServedWithoutARequest)
{
    Platform::Testing::TempFolder folder;
    // Declared before the client that holds a pointer to it, so it is destroyed after that client.
    HttpResponseCache cache(folder / "http");
    HttpClient cachingClient(loop, &cache);
    // The handlers run on server threads while the test thread reads the count.
    std::atomic<int> hits{0};
    server.Routes().Get("/cover.webp", [&](const httplib::Request&, httplib::Response& res) {
        ++hits;
        res.set_content("image bytes", "image/webp");
    });
    server.Routes().Get("/private", [&](const httplib::Request&, httplib::Response& res) {
        ++hits;
        res.set_header("Cache-Control", "no-store");
        res.set_content("secret", "text/plain");
    });
    server.Start();

    for (const char* path : {"/cover.webp", "/private"}) {
        // The second round is the one that matters: it reaches the server only if the first answer
        // was not kept.
        for (int round = 0; round < 2; ++round) {
            HttpRequest request = HttpRequest::Get(server.Url(path));
            request.cachePolicy = HttpCachePolicy::UseCache;
            Task<HttpResponse> task = cachingClient.Send(request);
            Wait(task);
            EXPECT_EQ(task.GetResult().status, 200);
            // Checked in both rounds, so an answer from the cache must bring its headers along
            // with its body.
            EXPECT_EQ(task.GetResult().headers.Get("content-type").has_value(), true);
        }
    }
    EXPECT_EQ(hits, 3); // the cover once, the no-store answer twice
    HttpRequest again = HttpRequest::Get(server.Url("/cover.webp"));
    again.cachePolicy = HttpCachePolicy::UseCache;
    Task<HttpResponse> cached = cachingClient.Send(again);
    // No frame runs between Send and this check, so a cached answer has to be complete when Send
    // returns.
    ASSERT_TRUE(cached.IsCompleted());
    EXPECT_TRUE(cached.GetResult().fromCache);
    EXPECT_EQ(cached.GetResult().BodyText(), "image bytes");
}

TEST_F(HttpClientTest, DestroyingTheClientCancelsWhatIsStillRunning)
{
    AddSlowRoute();
    server.Start();
    // Declared outside the block so that it outlives the client and can be examined afterwards.
    Task<HttpResponse> task;
    {
        HttpClient shortLived(loop);
        task = shortLived.Send(HttpRequest::Get(server.Url("/slow")));
        loop.RunFrames(2);
    }
    EXPECT_TRUE(task.IsCanceled());
    // Runs the loop once more after the client is gone, so that any work still queued for it would
    // come up here.
    loop.RunFrames(2);
}

TEST_F(HttpClientTest, SendPutsTheRequestOnTheWireBeforeAnyFrameRuns)
{
    KeepAliveServer keepAlive("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    // With the connection already open, the second request needs no connection setup, which leaves
    // only the sending itself to be observed.
    EXPECT_EQ(Fetch(HttpRequest::Get(keepAlive.Url())).status, 200); // opens the connection

    Task<HttpResponse> task = client.Send(HttpRequest::Get(keepAlive.Url()));
    // Blocks the main thread without stepping the loop. The count of 2 includes the request that
    // opened the connection.
    ASSERT_TRUE(keepAlive.WaitForRequests(2)) << "the request waited for a frame";
    EXPECT_FALSE(task.IsCompleted()); // the answer is handed out by the loop, which has not run
    Wait(task);
    EXPECT_EQ(task.GetResult().BodyText(), "ok");
}

TEST_F(HttpClientTest, AnAnswerArrivesWhileNoFrameRunsAndCompletesInTheNextOne)
{
    // Far more than the loopback socket buffers hold: the server gets it all out only if the
    // client reads while the main thread is busy elsewhere.
    constexpr std::size_t Size = std::size_t{32} << 20;
    // 64 KiB, so the 32 MiB answer takes 512 writes.
    const std::string chunk(1 << 16, 'b');
    std::mutex mutex;
    std::condition_variable allSent;
    bool sent = false;
    server.Routes().Get("/big", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(
            Size, "application/octet-stream",
            [&chunk](std::size_t, std::size_t length, httplib::DataSink& sink) {
                // The length is what remains to be sent, so taking the smaller value keeps the
                // last write from going past the announced size.
                return sink.write(chunk.data(), std::min(length, chunk.size()));
            },
            [&](bool success) {
                // Called by httplib when the provider is done. A broken transfer reports false,
                // which leaves the waiting test to run into its time limit.
                std::lock_guard lock(mutex);
                sent = success;
                allSent.notify_all();
            });
    });
    server.Start();
    auto progress = std::make_shared<HttpTransferProgress>();
    HttpRequest request = HttpRequest::Get(server.Url("/big"));
    request.progress = progress;
    Task<HttpResponse> task = client.Send(std::move(request));
    {
        std::unique_lock lock(mutex);
        // Holds the main thread here without frames until the server has handed over its last
        // byte.
        ASSERT_TRUE(allSent.wait_for(lock, 20s, [&] { return sent; })) << "the transfer waited for frames";
    }
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_EQ(progress->received, 0u); // the caller's progress is only written on the main thread
    loop.RunUntil([&] { return task.IsCompleted(); }, 10000);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.GetResult().body.size(), Size);
    // By now the loop has run, so the totals must have reached the caller's object.
    EXPECT_EQ(progress->received, Size);
    EXPECT_EQ(progress->expected, Size);
}

// libcurl adds a form content type to a POST by itself, so a request that gave none must have it
// taken out again. The raw server shows the header lines as they were sent.
TEST_F(HttpClientTest, ABodyGoesOutWithOnlyTheContentTypeItsRequestGives)
{
    struct Case {
        const char* method;
        const char* body;
        const char* contentType; // empty: none given
    };
    const Case cases[] = {
        {"POST", "", ""},
        {"POST", "a=1", ""},
        {"PUT", "x", ""},
        {"POST", "{}", "application/json"},
    };
    for (const Case& c : cases) {
        RawServer raw("HTTP/1.1 204 No Content\r\nContent-Length: 0\r\n\r\n");
        HttpRequest request;
        request.method = c.method;
        request.url = raw.Url();
        request.SetBodyText(c.body);
        if (*c.contentType)
            request.headers.Add("Content-Type", c.contentType);
        EXPECT_EQ(Fetch(request).status, 204);

        const std::string wire = raw.Received();
        std::string lower = wire;
        // Header names may be written in any case, so the search runs on a lower-case copy. The
        // body is compared in the untouched text.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
        const std::string expectedType = *c.contentType ? "content-type: " + std::string(c.contentType) : "";
        const auto first = lower.find("content-type:");
        if (expectedType.empty()) {
            EXPECT_EQ(first, std::string::npos) << wire;
        } else {
            // The given type must be the first content type found, and the next check rules out a
            // second one.
            EXPECT_EQ(lower.find(expectedType + "\r\n"), first) << wire;
            EXPECT_EQ(lower.find("content-type:", first + 1), std::string::npos) << wire;
        }
        // An empty body must still announce its length, as "content-length: 0".
        EXPECT_NE(lower.find("content-length: " + std::to_string(std::strlen(c.body)) + "\r\n"), std::string::npos)
            << wire;
        // The body is the end of the request. For an empty one, substr starts exactly at the end
        // and gives an empty string, which is allowed.
        EXPECT_EQ(wire.substr(wire.size() - std::strlen(c.body)), c.body);
    }
}

TEST_F(HttpClientTest, AnAnswerDecodingPastTheLimitFailsWithALogLine)
{
    // httplib gzips text for clients that ask for it: 1 MiB crosses the wire as about 1 KiB.
    server.Routes().Get("/big", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(1 << 20, 'a'), "text/plain");
    });
    server.Routes().Get("/fits", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(64 << 10, 'b'), "text/plain");
    });
    server.Start();
    std::vector<std::string> errors;
    // Collects error lines only. The list is declared before the subscription, so it is still
    // there for as long as the callback can be called.
    Subscription log = EngineLog::AddCallback([&](const std::string& message, const std::string&, LogType type) {
        if (type == LogType::Error)
            errors.push_back(message);
    });
    // 64 << 10 is 65536 bytes: exactly the size of the "/fits" answer and a sixteenth of the
    // "/big" one.
    HttpClient::SetMaxAnswerBytes(64 << 10);

    const HttpResponse fits = Fetch(HttpRequest::Get(server.Url("/fits")));
    EXPECT_EQ(fits.status, 200);
    // The header still says gzip although the body has been unpacked, so it cannot be used to tell
    // whether the body needs decoding.
    EXPECT_EQ(fits.headers.Get("Content-Encoding"), "gzip");
    // An answer of exactly the limit is accepted; only going past it fails.
    EXPECT_EQ(fits.body.size(), std::size_t{64 << 10});
    EXPECT_TRUE(errors.empty());

    // The compressed answer is far below the limit, so this fails only if decoded bytes are
    // counted. The query is there to check that it stays out of the log.
    const HttpResponse big = Fetch(HttpRequest::Get(server.Url("/big?token=secret")));
    EXPECT_FALSE(big.HasResponse());
    EXPECT_EQ(big.result, HttpResult::TooLarge);
    EXPECT_EQ(big.status, HttpResponse::NoStatus);
    EXPECT_TRUE(big.body.empty());
    // The message names the limit in bytes, so a reader can tell which setting was hit.
    EXPECT_NE(big.error.find("65536"), std::string::npos) << big.error;
    ASSERT_EQ(errors.size(), 1u);
    // The logged address ends before the question mark.
    EXPECT_NE(errors[0].find("GET " + server.Url("/big") + " failed"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find("secret"), std::string::npos) << errors[0];
    EXPECT_EQ(client.ActiveRequestCount(), 0u);
}

TEST_F(HttpClientTest, ARequestMayFollowItsBodyArrivingAndKeepALimitOfItsOwn)
{
    const std::string file(300000, '\x7f');
    server.Routes().Get("/file", [&file](const httplib::Request&, httplib::Response& res) {
        res.set_content(file, "application/octet-stream");
    });
    server.Start();
    auto progress = std::make_shared<HttpTransferProgress>();
    HttpRequest followed = HttpRequest::Get(server.Url("/file"));
    followed.progress = progress;
    EXPECT_EQ(Fetch(followed).body.size(), file.size());
    EXPECT_EQ(progress->received, file.size());
    EXPECT_EQ(progress->expected, file.size());

    // An announced length over the limit is refused before its body is read.
    HttpRequest limited = HttpRequest::Get(server.Url("/file"));
    // A third of the 300000 bytes the server announces, and it applies to this request only.
    limited.maxAnswerBytes = 100000;
    limited.progress = std::make_shared<HttpTransferProgress>();
    const HttpResponse refused = Fetch(limited);
    EXPECT_EQ(refused.result, HttpResult::TooLarge);
    // Nothing was counted as received, so the refusal came from the announced length.
    EXPECT_EQ(limited.progress->received, 0u);
    EXPECT_NE(refused.error.find("100000"), std::string::npos) << refused.error;
    // The client's own limit stays as it was.
    EXPECT_EQ(Fetch(HttpRequest::Get(server.Url("/file"))).body.size(), file.size());
}

// Success with a 2xx status puts the body in the file and leaves it empty in memory. An error
// status does the opposite: the message stays readable in the response and no file appears.
TEST_F(HttpClientTest, DownloadsStreamToTheirFileUnderTheirOwnLimit)
{
    server.Routes().Get("/clip", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(1 << 20, 'c'), "text/plain");
    });
    server.Routes().Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    server.Routes().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("{\"message\":\"Not found.\"}", "application/json");
    });
    server.Start();
    Platform::Testing::TempFolder folder;
    HttpClient::SetMaxAnswerBytes(64 << 10); // in memory the clip would not fit

    struct Case {
        const char* path;
        std::uint64_t downloadLimit;
        HttpResult result;
        long status;
        std::uintmax_t fileSize; // 0: no file
        const char* body;
    };
    // The clip is 1048576 bytes, so it fits under 2 << 20 but not under 512 << 10, which is
    // 524288.
    const Case cases[] = {
        {"/clip", 2 << 20, HttpResult::Success, 200, 1 << 20, ""},
        {"/empty", 2 << 20, HttpResult::Success, 204, 0, ""},
        {"/clip", 512 << 10, HttpResult::TooLarge, 0, 0, ""},
        {"/missing", 2 << 20, HttpResult::Success, 404, 0, "{\"message\":\"Not found.\"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.downloadLimit));
        const std::filesystem::path file = folder / "download.bin";
        // The cases share one path, so the file of an earlier one must not count as the result of
        // the next.
        std::filesystem::remove(file);
        HttpClient::SetMaxDownloadBytes(c.downloadLimit);
        HttpRequest request = HttpRequest::Get(server.Url(c.path));
        request.downloadFile = file;
        const HttpResponse response = Fetch(request);
        EXPECT_EQ(response.result, c.result);
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.BodyText(), c.body);
        // Dividing by 100 gives the status class: 200 and 204 give 2, while 404 gives 4. The 204
        // case therefore does expect a file, one of zero bytes.
        const bool wantFile = c.result == HttpResult::Success && c.status / 100 == 2;
        ASSERT_EQ(std::filesystem::exists(file), wantFile);
        if (wantFile) {
            EXPECT_EQ(std::filesystem::file_size(file), c.fileSize);
        }
        // Checked after failures as well as successes: no partial file may stay beside the target.
        EXPECT_FALSE(std::filesystem::exists(folder / "download.bin.part"));
    }

    // A download that cannot be written fails as such and leaves nothing behind.
    HttpRequest unwritable = HttpRequest::Get(server.Url("/clip"));
    // The parent folder does not exist, and the client is expected to fail instead of creating it.
    unwritable.downloadFile = folder / "no-such-folder" / "clip.bin";
    const HttpResponse failed = Fetch(unwritable);
    EXPECT_EQ(failed.result, HttpResult::FileError);
    EXPECT_FALSE(failed.HasResponse());
}

// Uses no fixture, so SetUp does not change the settings first. It sees the defaults even after
// other tests have run because their TearDown restores them.
TEST(HttpClientSettings, DefaultsAndProductToken)
{
    EXPECT_EQ(HttpClient::DefaultConnectTimeout, 5000ms);
    EXPECT_EQ(HttpClient::DefaultRequestTimeout, 20000ms);
    EXPECT_EQ(HttpClient::ConnectTimeout(), 5000ms);
    EXPECT_EQ(HttpClient::RequestTimeout(), 20000ms);
    EXPECT_EQ(HttpClient::MaxAnswerBytes(), std::uint64_t{64} << 20);
    // 4 GiB does not fit in 32 bits, so the value has to be widened before the shift.
    EXPECT_EQ(HttpClient::MaxDownloadBytes(), std::uint64_t{4} << 30);
    const std::string token = HttpClient::ProductToken();
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(token.rfind("libcurl/", 0), 0u) << token;
    EXPECT_NE(token.find(" v"), std::string::npos) << token;
}

TEST_F(HttpClientTest, HttpsRefusesACertificateTheSystemDoesNotTrust)
{
    Platform::Testing::TempFolder folder;
    const std::string cert = (folder / "cert.pem").string(), key = (folder / "key.pem").string();
    // Makes a self-signed certificate that names the loopback address, so what it lacks is an
    // issuer the system knows. The key is written without a passphrase, which lets the server load
    // it unattended.
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout " + key +
                             " -out " + cert + " > /dev/null 2>&1";
    // Without the tool the test cannot be set up, so it is skipped and not failed.
    if (std::system(make.c_str()) != 0)
        GTEST_SKIP() << "openssl is not available to make a certificate";
    httplib::SSLServer tls(cert.c_str(), key.c_str());
    tls.Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("trusted?", "text/plain"); });
    // Bound before the thread starts, so the port is known and the address can be built.
    const int port = tls.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { tls.listen_after_bind(); });
    // Waits until the server is really running, so that neither the request nor the later stop
    // comes too early.
    while (!tls.is_running())
        std::this_thread::sleep_for(1ms);

    const HttpResponse response = Fetch(HttpRequest::Get("https://127.0.0.1:" + std::to_string(port) + "/"));
    // The server is stopped and its thread joined before the checks, because destroying a thread
    // that is still joinable would end the whole process.
    tls.stop();
    serving.join();
    EXPECT_FALSE(response.HasResponse());
    // A rejected certificate counts as a failed connection: there is no status, and nothing of the
    // page reaches the caller. Only the error text tells it apart from a refused connection.
    EXPECT_EQ(response.result, HttpResult::ConnectionError);
    EXPECT_NE(response.error.find("certificate"), std::string::npos) << response.error;
    EXPECT_TRUE(response.body.empty());
}
