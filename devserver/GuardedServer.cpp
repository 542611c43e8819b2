/*
 * Serves one request per connection and limits the time and bytes a peer can take up. httplib's
 * accept loop queues a job that parks the socket in the pool's waiting room; once bytes arrive,
 * the watcher queues a second job, in which Serve runs httplib over a metered stream. The socket
 * then goes back to the room to linger until it is closed. The pool guards its job queue and its
 * room with separate mutexes that are never held together. RefuseBody has to run between the head
 * and the body, because it switches the stream's metering.
 */
#include "devserver/GuardedServer.h"

#include "devserver/HttpHelpers.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Quillora::DevServer {

using Clock = std::chrono::steady_clock;

namespace {

// Rounds up, so that 0.3 ms left polls for 1 ms instead of spinning on 0, and gives 0 for a time
// already past. Longer waits are cut to a minute; callers check the clock and poll again.
int MillisecondsUntil(Clock::time_point until)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

void CloseSocket(int sock)
{
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
}

} // namespace

// The workers (started as needed, up to a bound) and the waiting room: one thread polling the
// connections that have sent nothing yet and those whose answer has gone out.
class ConnectionPool final : public httplib::TaskQueue {
public:
    ConnectionPool(std::size_t workers, std::size_t waiting)
        : _maxWorkers(std::max<std::size_t>(workers, 1)), _maxWaiting(waiting), _stopFd(::eventfd(0, EFD_CLOEXEC)),
          _wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    {
        _watcher = std::thread([this] { Watch(); });
    }
    ~ConnectionPool() override
    {
        // Every thread that polls the descriptors must have ended before they are closed; if
        // httplib already called shutdown, this returns at once.
        shutdown();
        ::close(_stopFd);
        ::close(_wakeFd);
    }
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;

    void enqueue(std::function<void()> fn) override
    {
        std::unique_lock lock(_jobsMutex);
        if (_stopping) {
            // Too late for a worker: the job sees the stop and closes its connection.
            lock.unlock();
            fn();
            return;
        }
        _jobs.push_back(std::move(fn));
        // The queue is measured against the idle workers because one that was notified still
        // counts as idle until it wakes: with one idle and one job already queued, a second job
        // makes 2 > 1 and starts another thread.
        if (_jobs.size() > _idleWorkers && _workers.size() < _maxWorkers)
            _workers.emplace_back([this] { Work(); });
        _jobsChanged.notify_one();
    }

    void shutdown() override
    {
        if (_stopSignalled.exchange(true))
            return;
        const std::uint64_t one = 1;
        // Nothing reads this descriptor, so it stays readable and ends every poll that includes
        // it, whether already waiting or begun later.
        [[maybe_unused]] const auto written = ::write(_stopFd, &one, sizeof one);
        // The waiting room hands no more connections to the workers once it has stopped; the
        // queued ones still run, each closing at once.
        if (_watcher.joinable())
            _watcher.join();
        std::vector<std::thread> workers;
        {
            // _stopping is set after the watcher has ended, so that jobs from its last round still
            // reach the queue. The threads are moved out because joining them under the lock would
            // deadlock: each needs it to leave Work.
            std::lock_guard lock(_jobsMutex);
            _stopping = true;
            workers.swap(_workers);
        }
        _jobsChanged.notify_all();
        for (std::thread& worker : workers)
            worker.join();
    }

    bool Stopping() const { return _stopSignalled; }
    // Readable once the pool stops, so that every wait on a peer ends.
    int StopFd() const { return _stopFd; }

    // Keeps `sock` without a worker until it is readable (then `ready` runs on a worker) or
    // `until` passes (then it is closed).
    void Park(int sock, Clock::time_point until, std::function<void()> ready) { Add({sock, until, std::move(ready)}); }
    // Reads and drops what the peer still sends until it closes or `until` passes, then closes.
    void Linger(int sock, Clock::time_point until) { Add({sock, until, nullptr}); }

private:
    // The entry owns its socket: whoever removes it from the room either closes the socket or
    // passes it on with `ready`.
    struct Waiting {
        int sock;
        Clock::time_point until;
        std::function<void()> ready; // empty while lingering
    };

    void Add(Waiting waiting)
    {
        {
            std::lock_guard lock(_roomMutex);
            // A full or closed room takes nothing more, and the socket is closed below; for Linger
            // this means closing without the wait.
            if (!_roomClosed && _room.size() < _maxWaiting) {
                _room.push_back(std::move(waiting));
                const std::uint64_t one = 1;
                // Wakes the watcher, whose current poll knows neither this socket nor its
                // deadline.
                [[maybe_unused]] const auto written = ::write(_wakeFd, &one, sizeof one);
                return;
            }
        }
        CloseSocket(waiting.sock);
    }

    void Work()
    {
        std::unique_lock lock(_jobsMutex);
        for (;;) {
            ++_idleWorkers;
            _jobsChanged.wait(lock, [this] { return !_jobs.empty() || _stopping; });
            --_idleWorkers;
            // Ending here on an empty queue, not as soon as _stopping is set, lets jobs that are
            // already queued run and close their sockets.
            if (_jobs.empty())
                return;
            std::function<void()> job = std::move(_jobs.front());
            _jobs.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }

    // True when the peer closed or failed; what it sent is dropped.
    static bool Drain(int sock)
    {
        std::array<char, std::size_t{64} * 1024> scratch{};
        for (;;) {
            const ssize_t n = ::recv(sock, scratch.data(), scratch.size(), MSG_DONTWAIT);
            if (n > 0)
                continue;
            return n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
        }
    }

    // Each round polls a snapshot of the room without holding the lock. Entry i of the room is
    // fds[i + 2], which stays true during the poll because Add appends and only this thread
    // removes.
    void Watch()
    {
        std::vector<pollfd> fds;
        for (;;) {
            Clock::time_point next = Clock::time_point::max();
            std::size_t watched = 0;
            {
                std::lock_guard lock(_roomMutex);
                fds.assign({{_stopFd, POLLIN, 0}, {_wakeFd, POLLIN, 0}});
                for (const Waiting& waiting : _room) {
                    fds.push_back({waiting.sock, POLLIN, 0});
                    next = std::min(next, waiting.until);
                }
                watched = _room.size();
            }
            const int timeout = next == Clock::time_point::max() ? -1 : MillisecondsUntil(next);
            if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR)
                break;
            if ((fds[0].revents & POLLIN) != 0)
                break;
            std::uint64_t count = 0;
            // Resets the counter, or the next poll would return at once. The descriptor is
            // non-blocking because a round may also start from a socket or a time-out, with
            // nothing to read here.
            [[maybe_unused]] const auto read = ::read(_wakeFd, &count, sizeof count);

            const Clock::time_point now = Clock::now();
            std::vector<std::function<void()>> ready;
            {
                std::lock_guard lock(_roomMutex);
                // Entries added since the poll started sit after `watched` and wait for the next round.
                std::vector<Waiting> kept;
                kept.reserve(_room.size());
                for (std::size_t i = 0; i < _room.size(); ++i) {
                    Waiting& waiting = _room[i];
                    const bool readable = i < watched && fds[i + 2].revents != 0;
                    if (readable && waiting.ready) {
                        ready.push_back(std::move(waiting.ready));
                    } else if ((readable && Drain(waiting.sock)) || now >= waiting.until) {
                        CloseSocket(waiting.sock);
                    } else {
                        kept.push_back(std::move(waiting));
                    }
                }
                _room.swap(kept);
            }
            for (auto& job : ready)
                enqueue(std::move(job));
        }
        std::lock_guard lock(_roomMutex);
        // Set under the same lock that empties the room: a worker finishing later finds it closed,
        // and Add closes that socket itself.
        _roomClosed = true;
        for (const Waiting& waiting : _room)
            CloseSocket(waiting.sock);
        _room.clear();
    }

    const std::size_t _maxWorkers;
    const std::size_t _maxWaiting;
    const int _stopFd;
    const int _wakeFd;

    std::mutex _jobsMutex;
    std::condition_variable _jobsChanged;
    std::deque<std::function<void()>> _jobs;
    std::vector<std::thread> _workers;
    std::size_t _idleWorkers = 0;
    bool _stopping = false; // the workers end once the queue is empty
    // Tells jobs to give up at once; _stopping follows later, when the watcher can add no more.
    std::atomic<bool> _stopSignalled{false};

    std::mutex _roomMutex;
    std::vector<Waiting> _room;
    bool _roomClosed = false;
    std::thread _watcher;
};

namespace {

// One request's socket as httplib reads and writes it: every wait ends at the request's (or
// the answer's) deadline or when the server stops, and the bytes handed over are metered so
// that the head and the body stop at their limits.
class GuardedStream final : public httplib::Stream {
public:
    enum class Body { Sized, Chunked };

    // The request deadline runs from here, when a worker takes the connection, and covers head and
    // body together.
    GuardedStream(int sock, int stopFd, const ConnectionLimits& limits)
        : _sock(sock), _stopFd(stopFd), _limits(limits), _requestDeadline(Clock::now() + limits.request)
    {
    }

    // Bytes already taken from the socket no longer show in a poll, so the buffer is checked
    // first.
    bool is_readable() const override { return _begin < _end || Wait(POLLIN, _requestDeadline); }
    bool is_writable() const override { return Wait(POLLOUT, ResponseDeadline()); }

    ssize_t read(char* ptr, size_t size) override
    {
        if (_refused)
            return -1;
        if (_begin == _end) {
            const ssize_t filled = Fill();
            if (filled <= 0)
                return filled;
        }
        // Counted on hand-over, not on arrival: one recv can bring the end of the head and the
        // start of the body, and ExpectBody comes between the two.
        const std::size_t admitted = Admit(_buffer.data() + _begin, std::min(size, _end - _begin));
        if (admitted == 0) {
            _refused = true;
            return -1;
        }
        std::memcpy(ptr, _buffer.data() + _begin, admitted);
        _begin += admitted;
        return static_cast<ssize_t>(admitted);
    }

    ssize_t write(const char* ptr, size_t size) override
    {
        for (;;) {
            if (!is_writable())
                return -1;
            const ssize_t n = ::send(_sock, ptr, size, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                return n;
        }
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { Address(false, ip, port); }
    socket_t socket() const override { return _sock; }

    // The head has been read; what follows is the body.
    void ExpectBody(Body body)
    {
        _inBody = true;
        _chunked = body == Body::Chunked;
    }
    // 0 also covers a closed connection, broken chunk framing, an oversized head and a server
    // stop.
    int FailureStatus() const { return _tooLarge ? 413 : _timedOut ? 408 : 0; }

private:
    enum class Chunk : std::uint8_t { Size, Extension, SizeEnd, Data, DataEnd, Trailer, Done };
    static constexpr std::size_t MaxFramingLine = 4096;

    Clock::time_point ResponseDeadline() const
    {
        // The answer's clock starts with the first check for writing, so the handler's own time
        // before that isn't taken from it.
        if (!_responseDeadline)
            _responseDeadline = Clock::now() + _limits.response;
        return *_responseDeadline;
    }

    // False when the deadline passed or the server stops.
    bool Wait(short events, Clock::time_point until) const
    {
        for (;;) {
            std::array<pollfd, 2> fds{{{_sock, events, 0}, {_stopFd, POLLIN, 0}}};
            const int ready = ::poll(fds.data(), fds.size(), MillisecondsUntil(until));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready > 0 && fds[1].revents == 0)
                return true;
            // MillisecondsUntil caps one poll at a minute: a 90 s deadline takes a second round of
            // 30 s.
            if (ready == 0 && Clock::now() < until)
                continue;
            if (ready == 0 && events == POLLIN)
                _timedOut = true;
            return false;
        }
    }

    ssize_t Fill()
    {
        for (;;) {
            if (!Wait(POLLIN, _requestDeadline))
                return -1;
            const ssize_t n = ::recv(_sock, _buffer.data(), _buffer.size(), MSG_DONTWAIT);
            if (n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                _begin = 0;
                _end = n > 0 ? static_cast<std::size_t>(n) : 0;
                return n;
            }
        }
    }

    // How many of these bytes may go to httplib; 0 refuses the read.
    std::size_t Admit(const char* data, std::size_t size)
    {
        if (!_inBody) {
            const std::size_t admitted = std::min(size, _limits.headBytes - _headCount);
            _headCount += admitted;
            return admitted;
        }
        if (!_chunked) {
            const std::size_t admitted = std::min(size, _limits.bodyBytes - _bodyCount);
            _bodyCount += admitted;
            // A body of exactly the limit passes; the flag is set when httplib asks for a byte
            // beyond it.
            _tooLarge = admitted == 0;
            return admitted;
        }
        std::size_t admitted = 0;
        // The bytes before a refused one are still handed over; the next read starts at that byte
        // and returns -1.
        while (admitted < size && AdmitChunked(data[admitted]))
            ++admitted;
        return admitted;
    }

    static int HexValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // Follows the chunked framing byte by byte; false refuses the byte (413 when a chunk would
    // take the body past the limit, else the framing is broken).
    bool AdmitChunked(char c)
    {
        switch (_state) {
        case Chunk::Size:
            if (const int digit = HexValue(c); digit >= 0) {
                _chunkSize = _chunkSize * 16 + static_cast<std::size_t>(digit);
                ++_lineLength;
                // Checked at each digit, before the data arrives: with a limit of 1048576,
                // "200000" reaches 131072 after five digits and 2097152 at the sixth, which is
                // refused.
                _tooLarge = _chunkSize > _limits.bodyBytes - _bodyCount;
                return !_tooLarge;
            }
            if (_lineLength == 0)
                return false;
            if (c == '\r' || c == '\n')
                return EndOfSizeLine(c);
            _state = Chunk::Extension;
            return true;
        case Chunk::Extension:
            if (c == '\r' || c == '\n')
                return EndOfSizeLine(c);
            return ++_lineLength <= MaxFramingLine;
        case Chunk::SizeEnd:
            return c == '\n' && EndOfSizeLine(c);
        case Chunk::Data:
            ++_bodyCount;
            if (--_chunkLeft == 0)
                _state = Chunk::DataEnd;
            return true;
        case Chunk::DataEnd:
            if (c == '\n')
                _state = Chunk::Size;
            return c == '\r' || c == '\n';
        case Chunk::Trailer:
            if (++_trailerBytes > MaxFramingLine * 4)
                return false;
            if (c == '\n') {
                if (_lineLength == 0)
                    _state = Chunk::Done;
                _lineLength = 0;
            } else if (c != '\r') {
                ++_lineLength;
            }
            return true;
        case Chunk::Done:
            return false;
        }
        return false;
    }

    // Takes CRLF or a bare LF. For a size of 5, the CR moves to SizeEnd, and the LF sets
    // _chunkLeft to 5 and clears the size for the next line. Size 0 leads to the trailer, so
    // _chunkLeft starts at 1 or more.
    bool EndOfSizeLine(char c)
    {
        if (c == '\r') {
            _state = Chunk::SizeEnd;
            return true;
        }
        if (_chunkSize == 0) {
            _state = Chunk::Trailer;
        } else {
            _state = Chunk::Data;
            _chunkLeft = _chunkSize;
        }
        _chunkSize = 0;
        _lineLength = 0;
        return true;
    }

    void Address(bool remote, std::string& ip, int& port) const
    {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        auto* raw = reinterpret_cast<sockaddr*>(&address);
        const int got = remote ? ::getpeername(_sock, raw, &length) : ::getsockname(_sock, raw, &length);
        std::array<char, NI_MAXHOST> host{};
        std::array<char, NI_MAXSERV> service{};
        // The numeric flags keep this from asking a name server; on failure ip and port stay as
        // the caller set them.
        if (got != 0 || ::getnameinfo(raw, length, host.data(), host.size(), service.data(), service.size(),
                                      NI_NUMERICHOST | NI_NUMERICSERV) != 0)
            return;
        ip = host.data();
        const std::string_view text(service.data());
        std::from_chars(text.data(), text.data() + text.size(), port);
    }

    const int _sock;
    const int _stopFd;
    const ConnectionLimits& _limits;
    const Clock::time_point _requestDeadline;
    mutable std::optional<Clock::time_point> _responseDeadline;
    std::array<char, 4096> _buffer{};
    std::size_t _begin = 0;
    std::size_t _end = 0;
    std::size_t _headCount = 0;
    std::size_t _bodyCount = 0;
    bool _inBody = false;
    bool _chunked = false;
    bool _refused = false;
    bool _tooLarge = false;
    mutable bool _timedOut = false;
    Chunk _state = Chunk::Size;
    std::size_t _chunkSize = 0;
    std::size_t _chunkLeft = 0;
    std::size_t _lineLength = 0;
    std::size_t _trailerBytes = 0;
};

// The stream of the request this thread is serving.
thread_local GuardedStream* t_stream = nullptr;

} // namespace

GuardedServer::GuardedServer(ConnectionLimits limits) : _limits(limits)
{
    set_payload_max_length(_limits.bodyBytes);
    // httplib calls this when it starts listening and owns the pool it gets; _pool is a borrowed
    // pointer for the methods below.
    new_task_queue = [this] {
        auto* pool = new ConnectionPool(_limits.workers, _limits.waiting);
        _pool = pool;
        return pool;
    };
}

void GuardedServer::WidenBacklog()
{
    ::listen(svr_sock_, SOMAXCONN);
}

// Runs as httplib's job for a new connection. It returns as soon as the socket is parked, so the
// worker is free while the peer is silent.
bool GuardedServer::process_and_close_socket(socket_t sock)
{
    ConnectionPool* pool = _pool;
    if (pool->Stopping()) {
        CloseSocket(sock);
        return false;
    }
    pool->Park(sock, Clock::now() + _limits.idle, [this, sock] { Serve(sock); });
    return true;
}

void GuardedServer::Serve(socket_t sock)
{
    ConnectionPool* pool = _pool;
    if (pool->Stopping()) {
        CloseSocket(sock);
        return;
    }
    {
        GuardedStream stream(sock, pool->StopFd(), _limits);
        // RefuseBody and ReadFailureStatus run inside process_request on this thread and find the
        // stream here.
        t_stream = &stream;
        bool closed = false;
        // An exception that left Serve would skip the hand-over of the socket and end the program
        // from the worker thread.
        try {
            process_request(stream, true, closed, nullptr);
        } catch (...) {
            // The connection ends either way.
        }
        // Cleared before the stream is destroyed, so the pointer can't dangle into this thread's
        // next job.
        t_stream = nullptr;
    }
    ::shutdown(sock, SHUT_WR);
    // Closing with unread data makes TCP send a reset, which can destroy the answer before the
    // peer reads it. Lingering drains that data first, as after a 413 sent mid-body.
    pool->Linger(sock, Clock::now() + _limits.linger);
}

bool GuardedServer::RefuseBody(const httplib::Request& req, httplib::Response& res) const
{
    GuardedStream* stream = t_stream;
    if (stream == nullptr)
        return false;
    const auto refuse = [&res](int status, const char* message) {
        HttpHelpers::SendError(res, status, message);
        return true;
    };
    const std::string encoding = req.get_header_value("Content-Encoding");
    if (!encoding.empty() && encoding != "identity")
        return refuse(415, "Encoded request bodies are not accepted.");
    // Checked before Content-Length, which doesn't apply to a chunked body.
    if (req.get_header_value("Transfer-Encoding").find("chunked") != std::string::npos) {
        stream->ExpectBody(GuardedStream::Body::Chunked);
        return false;
    }
    const std::string length = req.get_header_value("Content-Length");
    std::size_t declared = 0;
    const auto parsed = std::from_chars(length.data(), length.data() + length.size(), declared);
    // A number too large for size_t is refused as well. A missing or unreadable length passes, and
    // the metering cuts the body if it grows too long.
    if (!length.empty() &&
        (parsed.ec == std::errc::result_out_of_range || (parsed.ec == std::errc() && declared > _limits.bodyBytes)))
        return refuse(413, "Request body too large.");
    stream->ExpectBody(GuardedStream::Body::Sized);
    return false;
}

int GuardedServer::ReadFailureStatus()
{
    return t_stream != nullptr ? t_stream->FailureStatus() : 0;
}

} // namespace Quillora::DevServer
