// These tests talk to a real server over loopback sockets, so they use real time; every wait
// is bounded and the bounds are many times what a loaded machine needs.
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "devserver/DevServer.h"

namespace Quillora::DevServer {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A loopback connection that sends whatever it is told, as no HTTP library would.
class RawClient {
public:
    explicit RawClient(int port) : _fd(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        _connected = ::connect(_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { ::close(_fd); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool Connected() const { return _connected; }
    // False once the server no longer takes what is sent.
    bool Send(std::string_view data)
    {
        while (!data.empty()) {
            const ssize_t n = ::send(_fd, data.data(), data.size(), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            data.remove_prefix(static_cast<size_t>(n));
        }
        return true;
    }
    // Whether an answer or the close has arrived within `wait`.
    bool Readable(std::chrono::milliseconds wait) const
    {
        pollfd fd{_fd, POLLIN, 0};
        return ::poll(&fd, 1, static_cast<int>(wait.count())) > 0;
    }
    // What arrives until the server closes, or `wait` passes.
    std::string ReadAll(std::chrono::milliseconds wait)
    {
        std::string received;
        const auto until = Clock::now() + wait;
        char buffer[16384];
        while (Clock::now() < until &&
               Readable(std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()))) {
            const ssize_t n = ::recv(_fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            received.append(buffer, static_cast<size_t>(n));
        }
        return received;
    }

private:
    int _fd;
    bool _connected = false;
};

int StatusOf(const std::string& answer)
{
    return answer.rfind("HTTP/1.1 ", 0) == 0 ? std::stoi(answer.substr(9, 3)) : -1;
}

class GuardedServerTest : public ::testing::Test {
protected:
    void Start(ConnectionLimits limits)
    {
        _server = std::make_unique<DevServer>(DevServerOptions{0, ":memory:", 1}, limits);
        _port = _server->Start();
    }
    // The time a ping takes to be answered, or a failure.
    Clock::duration TimePing() const
    {
        httplib::Client client("127.0.0.1", _port);
        client.set_connection_timeout(10, 0);
        client.set_read_timeout(30, 0);
        const auto start = Clock::now();
        const auto res = client.Get("/api/v1/system/ping");
        EXPECT_TRUE(res);
        if (res) {
            EXPECT_EQ(res->status, 200);
        }
        return Clock::now() - start;
    }

    std::unique_ptr<DevServer> _server;
    int _port = 0;
};

TEST_F(GuardedServerTest, IdleConnectionsTakeNoWorker)
{
    ConnectionLimits limits;
    limits.workers = 4;
    Start(limits);
    std::vector<std::unique_ptr<RawClient>> idle;
    for (int i = 0; i < 200; ++i) {
        idle.push_back(std::make_unique<RawClient>(_port));
        ASSERT_TRUE(idle.back()->Connected());
    }
    // Well before the idle time closes any of them.
    EXPECT_LT(TimePing(), 5s) << "200 idle connections, 4 workers";
}

TEST_F(GuardedServerTest, AConnectionThatSendsNothingIsClosedAfterTheIdleTime)
{
    ConnectionLimits limits;
    limits.idle = 200ms;
    Start(limits);
    RawClient idle(_port);
    ASSERT_TRUE(idle.Readable(20s));
    EXPECT_EQ(idle.ReadAll(5s), "") << "closed without an answer";
}

TEST_F(GuardedServerTest, ARequestTricklingInIsCutAtItsDeadlineAndNeverHoldsOthers)
{
    ConnectionLimits limits;
    limits.request = 1000ms;
    Start(limits);
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < 20; ++i) {
        slow.push_back(std::make_unique<RawClient>(_port));
        ASSERT_TRUE(slow.back()->Send("GET /api/v1/system/ping HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: "));
    }
    // Each keeps sending a byte every 50 ms, which no time-out per read ever stops, until the
    // server closes it.
    size_t closed = 0;
    std::thread trickle([&] {
        std::vector<bool> done(slow.size(), false);
        for (const auto until = Clock::now() + 20s; closed < slow.size() && Clock::now() < until;) {
            for (size_t i = 0; i < slow.size(); ++i) {
                if (!done[i] && (slow[i]->Readable(0ms) || !slow[i]->Send("a"))) {
                    done[i] = true;
                    ++closed;
                }
            }
            ::poll(nullptr, 0, 50);
        }
    });
    EXPECT_LT(TimePing(), 5s) << "20 clients sending a byte at a time";
    trickle.join();
    EXPECT_EQ(closed, slow.size());
}

// Past the limit the answer is 413 while the body still arrives: the server never takes it
// whole. Within the limit a chunked body reaches its route intact.
TEST_F(GuardedServerTest, BodiesPastTheLimitAreRefusedAsTheyArrive)
{
    ConnectionLimits limits;
    limits.bodyBytes = 1 << 20;
    Start(limits);
    const std::string head = "POST /_control/faults HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n";
    struct Case {
        const char* name;
        std::string head;
        std::string chunk; // sent again and again until the answer comes
        std::string closing; // then, when the body is all sent
        int status;
    };
    const std::string kib64(std::size_t{64} * 1024, ' ');
    const std::string chunk64 = "10000\r\n" + kib64 + "\r\n";
    std::string within = "[" + std::string((1 << 20) - 2, ' ') + "]";
    const std::vector<Case> cases = {
        {"chunked, 256 MiB in 64 KiB chunks", head + "Transfer-Encoding: chunked\r\n\r\n", chunk64, "", 413},
        {"chunked, one chunk larger than the limit", head + "Transfer-Encoding: chunked\r\n\r\n200000\r\n", "", "",
         413},
        {"announced length past the limit", head + "Content-Length: 2097152\r\n\r\n", "", "", 413},
        {"absurd announced length", head + "Content-Length: 99999999999999999999999\r\n\r\n", "", "", 413},
        {"no length, read to the end", head + "\r\n", kib64, "", 413},
        {"encoded", head + "Content-Encoding: gzip\r\nContent-Length: 10\r\n\r\n", "", "", 415},
        {"chunked within the limit", head + "Transfer-Encoding: chunked\r\n\r\n", "",
         "100000\r\n" + within + "\r\n0\r\n\r\n", 201},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawClient client(_port);
        ASSERT_TRUE(client.Send(c.head));
        size_t sent = 0;
        bool open = true;
        while (!c.chunk.empty() && open && sent < (256u << 20) && !client.Readable(0ms)) {
            open = client.Send(c.chunk);
            sent += c.chunk.size();
        }
        EXPECT_LT(sent, 32u << 20) << "the server read the body far past the limit";
        if (open && !c.closing.empty()) {
            EXPECT_TRUE(client.Send(c.closing));
        }
        const std::string answer = client.ReadAll(20s);
        EXPECT_EQ(StatusOf(answer), c.status) << answer.substr(0, 200);
    }
}

TEST_F(GuardedServerTest, StoppingEndsRequestsStillArriving)
{
    ConnectionLimits limits;
    limits.request = 60s;
    Start(limits);
    RawClient slow(_port);
    ASSERT_TRUE(slow.Send("GET /api/v1/system/ping HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    RawClient idle(_port);
    EXPECT_LT(TimePing(), 5s);
    const auto start = Clock::now();
    _server->Stop();
    EXPECT_LT(Clock::now() - start, 5s);
    EXPECT_TRUE(slow.Readable(5s));
    EXPECT_TRUE(idle.Readable(5s));
}

} // namespace
} // namespace Quillora::DevServer
