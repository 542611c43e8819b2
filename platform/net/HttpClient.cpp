#include "platform/net/HttpClient.h"

#include "platform/net/HttpResponseCache.h"
#include "platform/runtime/EngineLog.h"
#include "platform/runtime/Loop.h"
#include "platform/runtime/MainThread.h"
#include "platform/runtime/TaskCompletionSource.h"

#include <curl/curl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

namespace Platform {

namespace {

struct Settings {
    std::mutex mutex;
    std::chrono::milliseconds connectTimeout = HttpClient::DefaultConnectTimeout;
    std::chrono::milliseconds requestTimeout = HttpClient::DefaultRequestTimeout;
    std::string userAgent;
    std::uint64_t maxAnswerBytes = HttpClient::DefaultMaxAnswerBytes;
    std::uint64_t maxDownloadBytes = HttpClient::DefaultMaxDownloadBytes;
};

Settings& GlobalSettings()
{
    static Settings settings;
    return settings;
}

void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

constexpr long MaxConnectionsPerHost = 6;
// Finished easy handles kept for the next requests: making one costs more than the request's
// own work on a kept connection.
constexpr std::size_t IdleHandleLimit = 8;

std::int64_t MonotonicNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

bool HasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

bool IsToken(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return c > 32 && c < 127 && c != ':' && c != '(' && c != ')' && c != ',' && c != ';' && c != '"';
    });
}

std::string Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// "HTTP/1.1 404 Not Found" -> "Not Found".
std::string StatusMessage(std::string_view statusLine)
{
    const auto code = statusLine.find(' ');
    if (code == std::string_view::npos)
        return {};
    const auto phrase = statusLine.find(' ', code + 1);
    return phrase == std::string_view::npos ? std::string() : Trim(statusLine.substr(phrase + 1));
}

bool HasHttpScheme(const std::string& url)
{
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

// The address without its query, for log lines: queries may carry credentials.
std::string_view WithoutQuery(std::string_view url)
{
    return url.substr(0, url.find_first_of("?#"));
}

// Why a request cannot be sent as given; empty when it can.
std::string Validate(const HttpRequest& request)
{
    if (!HasHttpScheme(request.url))
        return "only http and https URLs are supported";
    if (HasLineBreak(request.url) || request.url.find(' ') != std::string::npos)
        return "the URL contains white space";
    if (!IsToken(request.method))
        return "invalid method";
    for (const auto& [name, value] : request.headers.Fields()) {
        // A line break would let a value smuggle in further header lines.
        if (!IsToken(name) || HasLineBreak(value))
            return "invalid header " + (IsToken(name) ? name : std::string("name"));
    }
    for (const HttpFormPart& part : request.formParts)
        if (part.name.empty() || HasLineBreak(part.name) || HasLineBreak(part.fileName) ||
            HasLineBreak(part.contentType))
            return "invalid form part";
    return {};
}

} // namespace

struct HttpClient::Impl {
    struct Transfer {
        // The frame that sent it: its answer is handed out in a later one.
        std::int64_t sentFrame = 0;
        // Owned by the network thread from the hand-over until the transfer ends.
        CURL* easy = nullptr;
        curl_slist* headerList = nullptr;
        curl_mime* mime = nullptr;
        std::vector<std::uint8_t> body;
        HttpResponse response;
        TaskCompletionSource<HttpResponse> completion;
        CancellationRegistration cancelRegistration;
        std::string method;
        std::string url;
        bool store = false;
        std::uint64_t maxAnswerBytes = 0;
        std::uint64_t maxDownloadBytes = 0;
        // A download: where a 2xx body goes, and the file it grows in until it is whole.
        std::filesystem::path downloadFile;
        std::filesystem::path partFile;
        std::FILE* file = nullptr;
        std::uint64_t written = 0;
        bool sinkChosen = false;
        // The caller's progress is written on the main thread only, from these counters.
        std::shared_ptr<HttpTransferProgress> progress;
        std::atomic<std::uint64_t> received{0};
        std::atomic<std::uint64_t> expected{0};
        // Set by a callback that stopped the transfer.
        std::optional<HttpResult> failure;
        std::string failureText;
        char errorBuffer[CURL_ERROR_SIZE] = {};

        ~Transfer()
        {
            curl_slist_free_all(headerList);
            curl_mime_free(mime);
            DiscardFile();
        }

        void DiscardFile()
        {
            if (!file)
                return;
            std::fclose(file);
            file = nullptr;
            std::error_code ignored;
            std::filesystem::remove(partFile, ignored);
        }

        size_t Stop(HttpResult result, std::string text)
        {
            failure = result;
            failureText = std::move(text);
            return 0; // anything but the chunk's size makes curl end the transfer
        }

        bool Downloads() const { return !downloadFile.empty(); }

        void PublishProgress() const
        {
            progress->received = received.load();
            progress->expected = expected.load();
        }
    };

    // curl runs on a thread of its own, so transfers move at the network's pace however long a
    // frame takes. The main thread hands out what ended in a frame's Input phase, and never in
    // the frame that sent the request (work done outside a frame belongs to the next one), as
    // a frame-driven engine would: what was created with a request has started before its
    // answer is handed out.
    struct Network {
        CURLM* multi = nullptr;
        // curl's sockets, its timer and the wake-up of new work, gathered in one descriptor.
        int epollFd = -1;
        int timerFd = -1;
        int wakeFd = -1;
        // Readable while ended transfers wait for the main thread: wakes a waiting loop.
        int doneFd = -1;
        // The timer's armed deadline (CLOCK_MONOTONIC); curl repeats the same one often.
        bool timerArmed = false;
        std::int64_t timerDeadlineNs = 0;
        std::map<CURL*, std::shared_ptr<Transfer>> attached; // network thread only
        std::thread thread;

        std::mutex mutex; // guards what follows
        std::vector<std::shared_ptr<Transfer>> added;
        std::vector<std::shared_ptr<Transfer>> aborted;
        std::vector<std::shared_ptr<Transfer>> finished;
        std::vector<CURL*> idleHandles;
        bool stopping = false;

        Network() = default;
        Network(const Network&) = delete;
        Network& operator=(const Network&) = delete;
        ~Network()
        {
            for (auto& [easy, transfer] : attached) {
                curl_multi_remove_handle(multi, easy);
                curl_easy_cleanup(easy);
                transfer->easy = nullptr;
            }
            for (auto& transfer : added)
                curl_easy_cleanup(transfer->easy);
            for (CURL* easy : idleHandles)
                curl_easy_cleanup(easy);
            if (multi)
                curl_multi_cleanup(multi);
            for (int fd : {timerFd, wakeFd, doneFd, epollFd})
                if (fd >= 0)
                    ::close(fd);
        }

        static void Signal(int fd)
        {
            const std::uint64_t one = 1;
            (void)!::write(fd, &one, sizeof one);
        }
        static void Clear(int fd)
        {
            std::uint64_t count = 0;
            (void)!::read(fd, &count, sizeof count);
        }
        void Wake() { Signal(wakeFd); }

        CURL* TakeIdleHandle()
        {
            std::lock_guard lock(mutex);
            if (idleHandles.empty())
                return curl_easy_init();
            CURL* easy = idleHandles.back();
            idleHandles.pop_back();
            return easy;
        }
    };

    // The main thread's side: what it has sent and not yet seen end.
    struct State {
        Loop& loop;
        HttpResponseCache* cache;
        std::map<Transfer*, std::shared_ptr<Transfer>> transfers;
        // Ended in the frame that sent them, in the order they ended.
        std::vector<std::shared_ptr<Transfer>> held;
        State(Loop& l, HttpResponseCache* c) : loop(l), cache(c) { }

        std::int64_t CurrentFrame() const { return loop.FrameCount() + (loop.IsInFrame() ? 0 : 1); }
    };

    std::shared_ptr<State> state;
    std::unique_ptr<Network> network;
    Subscription phase;
    Subscription watch;

    static int OnSocket(CURL*, curl_socket_t socket, int what, void* user, void*)
    {
        auto* net = static_cast<Network*>(user);
        if (what == CURL_POLL_REMOVE) {
            ::epoll_ctl(net->epollFd, EPOLL_CTL_DEL, socket, nullptr);
            return 0;
        }
        epoll_event event{};
        event.events = ((what & CURL_POLL_IN) ? EPOLLIN : 0u) | ((what & CURL_POLL_OUT) ? EPOLLOUT : 0u);
        event.data.fd = socket;
        if (::epoll_ctl(net->epollFd, EPOLL_CTL_MOD, socket, &event) != 0 && errno == ENOENT)
            ::epoll_ctl(net->epollFd, EPOLL_CTL_ADD, socket, &event);
        return 0;
    }

    static int OnTimer(CURLM*, long timeoutMs, void* user)
    {
        auto* net = static_cast<Network*>(user);
        itimerspec spec{}; // all zero disarms
        if (timeoutMs < 0) {
            if (net->timerArmed)
                ::timerfd_settime(net->timerFd, 0, &spec, nullptr);
            net->timerArmed = false;
            return 0;
        }
        const std::int64_t deadline = MonotonicNs() + std::int64_t{timeoutMs} * 1000000;
        if (net->timerArmed && std::abs(deadline - net->timerDeadlineNs) < 1000000)
            return 0;
        // An absolute time already passed fires at once ("as soon as possible" for 0).
        spec.it_value = {static_cast<time_t>(deadline / 1000000000), static_cast<long>(deadline % 1000000000)};
        ::timerfd_settime(net->timerFd, TFD_TIMER_ABSTIME, &spec, nullptr);
        net->timerArmed = true;
        net->timerDeadlineNs = deadline;
        return 0;
    }

    // The network thread: waits for sockets, curl's timer and new work, and lets curl move.
    static void Run(Network& net)
    {
        constexpr int Batch = 32;
        epoll_event events[Batch];
        int running = 0;
        for (;;) {
            const int ready = ::epoll_wait(net.epollFd, events, Batch, -1);
            if (ready < 0 && errno != EINTR)
                return;
            for (int i = 0; i < ready; ++i) {
                const int fd = events[i].data.fd;
                if (fd == net.wakeFd) {
                    Network::Clear(net.wakeFd);
                    continue;
                }
                if (fd == net.timerFd) {
                    std::uint64_t expirations = 0;
                    (void)!::read(net.timerFd, &expirations, sizeof expirations);
                    net.timerArmed = false;
                    curl_multi_socket_action(net.multi, CURL_SOCKET_TIMEOUT, 0, &running);
                    continue;
                }
                int flags = 0;
                if (events[i].events & EPOLLIN)
                    flags |= CURL_CSELECT_IN;
                if (events[i].events & EPOLLOUT)
                    flags |= CURL_CSELECT_OUT;
                if (events[i].events & (EPOLLERR | EPOLLHUP))
                    flags |= CURL_CSELECT_ERR;
                curl_multi_socket_action(net.multi, fd, flags, &running);
            }
            if (!TakeWork(net))
                return;
            Harvest(net);
        }
    }

    // Starts what was sent and drops what was aborted; false once the client goes away.
    static bool TakeWork(Network& net)
    {
        std::vector<std::shared_ptr<Transfer>> added;
        std::vector<std::shared_ptr<Transfer>> aborted;
        {
            std::lock_guard lock(net.mutex);
            if (net.stopping)
                return false;
            added.swap(net.added);
            aborted.swap(net.aborted);
        }
        for (auto& transfer : added) {
            net.attached.emplace(transfer->easy, transfer);
            curl_multi_add_handle(net.multi, transfer->easy);
        }
        for (auto& transfer : aborted) {
            const auto it = transfer->easy ? net.attached.find(transfer->easy) : net.attached.end();
            if (it != net.attached.end() && it->second == transfer)
                Detach(net, transfer);
        }
        if (!added.empty()) {
            int running = 0;
            curl_multi_socket_action(net.multi, CURL_SOCKET_TIMEOUT, 0, &running);
        }
        return true;
    }

    static void Harvest(Network& net)
    {
        std::vector<std::pair<std::shared_ptr<Transfer>, CURLcode>> done;
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(net.multi, &queued)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            const auto it = net.attached.find(message->easy_handle);
            if (it != net.attached.end())
                done.emplace_back(it->second, message->data.result);
        }
        for (auto& [transfer, code] : done)
            Finish(net, transfer, code);
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user)
    {
        auto& response = static_cast<Transfer*>(user)->response;
        const std::string_view line(data, size * count);
        if (line.rfind("HTTP/", 0) == 0) {
            // A new status line: a redirect or an interim answer came before; keep only the last.
            response.headers.Clear();
            response.statusMessage = StatusMessage(line);
        } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
            response.headers.Add(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
        }
        return size * count;
    }

    // Network thread; the caller's progress follows these once a frame.
    static void Received(Transfer& transfer, std::uint64_t length)
    {
        if (transfer.progress)
            transfer.received.fetch_add(length);
    }
    static size_t OnBody(char* data, size_t size, size_t count, void* user)
    {
        auto& transfer = *static_cast<Transfer*>(user);
        const size_t length = size * count;
        if (!transfer.sinkChosen) {
            transfer.sinkChosen = true;
            curl_off_t announced = -1;
            curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
            // An encoded length says little of the decoded one: only a plain one is judged early.
            if (announced > 0 && !transfer.Downloads() && IsSuccess(transfer.easy) &&
                !transfer.response.headers.Has("Content-Encoding") &&
                static_cast<std::uint64_t>(announced) > transfer.maxAnswerBytes)
                return transfer.Stop(HttpResult::TooLarge,
                                     "the answer is larger than " + std::to_string(transfer.maxAnswerBytes) + " bytes");
            if (announced > 0)
                transfer.expected.store(static_cast<std::uint64_t>(announced));
            if (transfer.Downloads() && IsSuccess(transfer.easy) && !OpenFile(transfer))
                return transfer.Stop(HttpResult::FileError, "unable to write " + transfer.partFile.string());
        }
        if (transfer.file) {
            if (transfer.written + length > transfer.maxDownloadBytes)
                return transfer.Stop(HttpResult::TooLarge, "the download is larger than " +
                                                               std::to_string(transfer.maxDownloadBytes) + " bytes");
            if (std::fwrite(data, 1, length, transfer.file) != length)
                return transfer.Stop(HttpResult::FileError, "unable to write " + transfer.partFile.string());
            transfer.written += length;
            Received(transfer, length);
            return length;
        }
        auto& body = transfer.response.body;
        if (body.size() + length > transfer.maxAnswerBytes)
            return transfer.Stop(HttpResult::TooLarge,
                                 "the answer is larger than " + std::to_string(transfer.maxAnswerBytes) + " bytes");
        body.insert(body.end(), data, data + length);
        Received(transfer, length);
        return length;
    }

    static bool IsSuccess(CURL* easy)
    {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        return status >= 200 && status <= 299;
    }

    static bool OpenFile(Transfer& transfer)
    {
        transfer.file = std::fopen(transfer.partFile.c_str(), "wb");
        return transfer.file != nullptr;
    }

    // Puts a finished download in place; the reason when that failed.
    static std::optional<std::string> FinishDownload(Transfer& transfer)
    {
        if (!transfer.file && !OpenFile(transfer)) // an empty body never reached OnBody
            return "unable to write " + transfer.partFile.string();
        const bool flushed = std::fflush(transfer.file) == 0;
        const bool closed = std::fclose(transfer.file) == 0;
        transfer.file = nullptr;
        std::error_code error;
        if (flushed && closed)
            std::filesystem::rename(transfer.partFile, transfer.downloadFile, error);
        if (flushed && closed && !error)
            return std::nullopt;
        std::filesystem::remove(transfer.partFile, error);
        return "unable to write " + transfer.downloadFile.string();
    }

    // Network thread: the transfer ended; its response is made whole here and handed to the
    // main thread, which completes the task.
    static void Finish(Network& net, const std::shared_ptr<Transfer>& transfer, CURLcode code)
    {
        HttpResponse& response = transfer->response;
        if (code == CURLE_OK && !transfer->failure) {
            long status = 0;
            curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
            char* effective = nullptr;
            curl_easy_getinfo(transfer->easy, CURLINFO_EFFECTIVE_URL, &effective);
            response.status = status;
            response.effectiveUrl = effective ? effective : transfer->url;
            response.result = HttpResult::Success;
            if (transfer->Downloads() && response.IsSuccessStatus())
                if (auto problem = FinishDownload(*transfer))
                    transfer->Stop(HttpResult::FileError, std::move(*problem));
        }
        if (code != CURLE_OK || transfer->failure) {
            transfer->DiscardFile();
            response.status = HttpResponse::NoStatus;
            response.statusMessage.clear();
            response.headers.Clear();
            response.body.clear();
            response.effectiveUrl.clear();
            if (transfer->failure) {
                response.result = *transfer->failure;
                response.error = transfer->failureText;
            } else {
                response.result = code == CURLE_OPERATION_TIMEDOUT ? HttpResult::TimedOut : HttpResult::ConnectionError;
                response.error = transfer->errorBuffer[0] ? transfer->errorBuffer : curl_easy_strerror(code);
            }
        }
        Detach(net, transfer);
        {
            std::lock_guard lock(net.mutex);
            net.finished.push_back(transfer);
        }
        Network::Signal(net.doneFd);
    }

    // Network thread.
    static void Detach(Network& net, const std::shared_ptr<Transfer>& transfer)
    {
        CURL* easy = transfer->easy;
        curl_multi_remove_handle(net.multi, easy);
        net.attached.erase(easy);
        transfer->easy = nullptr;
        // A reset handle forgets every option but keeps its caches; connections stay with the
        // multi handle either way.
        curl_easy_reset(easy);
        std::lock_guard lock(net.mutex);
        if (net.idleHandles.size() < IdleHandleLimit)
            net.idleHandles.push_back(easy);
        else
            curl_easy_cleanup(easy);
    }

    // Main thread, Input phase: completes what ended, in the order it ended, and brings the
    // progress of the rest up to date.
    static void Pump(State& state, Network& net)
    {
        std::vector<std::shared_ptr<Transfer>> ended;
        ended.swap(state.held);
        {
            std::lock_guard lock(net.mutex);
            ended.insert(ended.end(), net.finished.begin(), net.finished.end());
            net.finished.clear();
        }
        const std::int64_t frame = state.CurrentFrame();
        // Completions resume awaiting code, which may start or cancel requests.
        for (const auto& transfer : ended) {
            if (transfer->sentFrame < frame)
                Deliver(state, transfer);
            else
                state.held.push_back(transfer);
        }
        for (const auto& [key, transfer] : state.transfers)
            if (transfer->progress)
                transfer->PublishProgress();
    }

    // Main thread: completes the task of a transfer that was not aborted meanwhile.
    static void Deliver(State& state, const std::shared_ptr<Transfer>& transfer)
    {
        if (state.transfers.erase(transfer.get()) == 0)
            return;
        transfer->cancelRegistration.Reset();
        HttpResponse& response = transfer->response;
        if (transfer->failure)
            EngineLog::LogError("HttpClient: " + transfer->method + " " + std::string(WithoutQuery(transfer->url)) +
                                " failed: " + response.error);
        if (transfer->progress)
            transfer->PublishProgress();
        if (transfer->store && state.cache)
            state.cache->Store(transfer->url, response);
        transfer->completion.TrySetResult(std::move(response));
    }

    // Main thread: the network thread lets the transfer go when it next wakes.
    static void Abort(State& state, Network& net, const std::shared_ptr<Transfer>& transfer)
    {
        if (state.transfers.erase(transfer.get()) == 0)
            return; // already finished
        transfer->cancelRegistration.Reset();
        {
            std::lock_guard lock(net.mutex);
            net.aborted.push_back(transfer);
        }
        net.Wake();
        transfer->completion.TrySetCanceled();
    }
};

HttpClient::HttpClient(Loop& loop, HttpResponseCache* cache) : _impl(std::make_unique<Impl>()), _cache(cache)
{
    InitCurlOnce();
    _impl->state = std::make_shared<Impl::State>(loop, cache);
    _impl->network = std::make_unique<Impl::Network>();
    Impl::Network& net = *_impl->network;
    net.epollFd = ::epoll_create1(EPOLL_CLOEXEC);
    net.timerFd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    net.wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    net.doneFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    bool watching = net.epollFd >= 0 && net.timerFd >= 0 && net.wakeFd >= 0 && net.doneFd >= 0;
    for (int fd : {net.timerFd, net.wakeFd}) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = fd;
        watching = watching && ::epoll_ctl(net.epollFd, EPOLL_CTL_ADD, fd, &event) == 0;
    }
    if (!watching)
        throw std::system_error(errno, std::generic_category(), "HttpClient: unable to watch sockets");
    net.multi = curl_multi_init();
    // Like a phone's HTTP stack: a few connections per host, further requests wait their turn,
    // so a burst of requests cannot starve a server's workers.
    curl_multi_setopt(net.multi, CURLMOPT_MAX_HOST_CONNECTIONS, MaxConnectionsPerHost);
    curl_multi_setopt(net.multi, CURLMOPT_SOCKETFUNCTION, &Impl::OnSocket);
    curl_multi_setopt(net.multi, CURLMOPT_SOCKETDATA, &net);
    curl_multi_setopt(net.multi, CURLMOPT_TIMERFUNCTION, &Impl::OnTimer);
    curl_multi_setopt(net.multi, CURLMOPT_TIMERDATA, &net);
    net.thread = std::thread([&net] { Impl::Run(net); });
    Impl::State* state = _impl->state.get();
    _impl->phase = loop.AddPhaseHandler(FramePhase::Input, [state, &net] {
        Impl::Network::Clear(net.doneFd);
        Impl::Pump(*state, net);
    });
    // Only wakes the loop's wait between frames; the Input phase hands the answers out.
    _impl->watch = loop.WatchReadable(net.doneFd, [&net] { Impl::Network::Clear(net.doneFd); });
}

HttpClient::~HttpClient()
{
    _impl->phase.Reset();
    _impl->watch.Reset();
    Impl::Network& net = *_impl->network;
    {
        std::lock_guard lock(net.mutex);
        net.stopping = true;
    }
    net.Wake();
    net.thread.join();
    // Cancelling resumes callers, which may send again: those end cancelled too.
    auto& transfers = _impl->state->transfers;
    while (!transfers.empty()) {
        const std::shared_ptr<Impl::Transfer> transfer = transfers.begin()->second;
        transfers.erase(transfers.begin());
        transfer->cancelRegistration.Reset();
        transfer->completion.TrySetCanceled();
    }
    _impl->network.reset();
}

Task<HttpResponse> HttpClient::Send(HttpRequest request, CancellationToken token)
{
    if (const std::string problem = Validate(request); !problem.empty())
        return Task<HttpResponse>::FromException(
            std::make_exception_ptr(std::invalid_argument("HttpClient: " + problem)));
    if (token.IsCancellationRequested())
        return Task<HttpResponse>::FromCanceled();

    const bool useCache = _cache && request.cachePolicy == HttpCachePolicy::UseCache && request.method == "GET" &&
                          request.downloadFile.empty();
    if (useCache)
        if (auto cached = _cache->Find(request.url))
            return Task<HttpResponse>::FromResult(std::move(*cached));

    auto transfer = std::make_shared<Impl::Transfer>();
    transfer->method = request.method;
    transfer->url = request.url;
    transfer->store = useCache;
    transfer->progress = std::move(request.progress);
    if (!request.downloadFile.empty()) {
        transfer->downloadFile = request.downloadFile;
        transfer->partFile = request.downloadFile;
        transfer->partFile += ".part";
    }
    CURL* easy = _impl->network->TakeIdleHandle();
    transfer->easy = easy;

    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    {
        Settings& settings = GlobalSettings();
        std::lock_guard lock(settings.mutex);
        const auto connect = request.connectTimeout.value_or(settings.connectTimeout);
        const auto total = request.requestTimeout.value_or(settings.requestTimeout);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connect.count()));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(total.count()));
        if (!settings.userAgent.empty())
            curl_easy_setopt(easy, CURLOPT_USERAGENT, settings.userAgent.c_str()); // curl copies it
        transfer->maxAnswerBytes = request.maxAnswerBytes.value_or(settings.maxAnswerBytes);
        transfer->maxDownloadBytes = settings.maxDownloadBytes;
    }
    // gzip inflates at memory speed; brotli saves little on our answers and costs a server far
    // more to produce at its default level.
    if (!request.headers.Has("Accept-Encoding"))
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip");

    for (const auto& [name, value] : request.headers.Fields()) {
        // "Name;" is how curl sends a header with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        transfer->headerList = curl_slist_append(transfer->headerList, line.c_str());
    }
    const std::string& method = request.method;
    const bool sendsFields = request.formParts.empty() && (!request.body.empty() || method == "POST");
    // curl would label a plain body as a form ("Name:" drops a header curl adds itself); only
    // the request's own headers go out.
    if (sendsFields && !request.headers.Has("Content-Type"))
        transfer->headerList = curl_slist_append(transfer->headerList, "Content-Type:");
    if (!request.headers.Has("Expect"))
        transfer->headerList = curl_slist_append(transfer->headerList, "Expect:");
    // "Name:" drops a header curl adds itself.
    for (const std::string& name : request.omittedHeaders)
        transfer->headerList = curl_slist_append(transfer->headerList, (name + ":").c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headerList);

    if (!request.formParts.empty()) {
        transfer->mime = curl_mime_init(easy);
        for (const HttpFormPart& part : request.formParts) {
            curl_mimepart* field = curl_mime_addpart(transfer->mime);
            curl_mime_name(field, part.name.c_str());
            curl_mime_data(field, reinterpret_cast<const char*>(part.data.data()), part.data.size());
            if (!part.fileName.empty())
                curl_mime_filename(field, part.fileName.c_str());
            if (!part.contentType.empty())
                curl_mime_type(field, part.contentType.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_MIMEPOST, transfer->mime);
        if (method != "POST")
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
    } else if (sendsFields) {
        transfer->body = std::move(request.body);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS,
                         transfer->body.empty() ? "" : reinterpret_cast<const char*>(transfer->body.data()));
        if (method != "POST")
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
    } else if (method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (method != "GET") {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
    }

    transfer->sentFrame = _impl->state->CurrentFrame();
    _impl->state->transfers.emplace(transfer.get(), transfer);
    if (token.CanBeCanceled()) {
        std::weak_ptr<Impl::State> weakState = _impl->state;
        std::weak_ptr<Impl::Transfer> weakTransfer = transfer;
        Impl::Network* net = _impl->network.get();
        // The token may be cancelled on any thread; the client's bookkeeping is the main thread's.
        transfer->cancelRegistration = token.Register([weakState, weakTransfer, net] {
            MainThread::Post(Continuation(std::function<void()>([weakState, weakTransfer, net] {
                auto s = weakState.lock();
                auto t = weakTransfer.lock();
                if (s && t)
                    Impl::Abort(*s, *net, t);
            })));
        });
    }
    // The network thread puts it on the wire at once, not in the next frame.
    auto task = transfer->completion.GetTask();
    {
        std::lock_guard lock(_impl->network->mutex);
        _impl->network->added.push_back(std::move(transfer));
    }
    _impl->network->Wake();
    return task;
}

std::size_t HttpClient::ActiveRequestCount() const
{
    return _impl->state->transfers.size();
}

void HttpClient::SetConnectTimeout(std::chrono::milliseconds value)
{
    std::lock_guard lock(GlobalSettings().mutex);
    GlobalSettings().connectTimeout = value;
}

std::chrono::milliseconds HttpClient::ConnectTimeout()
{
    std::lock_guard lock(GlobalSettings().mutex);
    return GlobalSettings().connectTimeout;
}

void HttpClient::SetRequestTimeout(std::chrono::milliseconds value)
{
    std::lock_guard lock(GlobalSettings().mutex);
    GlobalSettings().requestTimeout = value;
}

std::chrono::milliseconds HttpClient::RequestTimeout()
{
    std::lock_guard lock(GlobalSettings().mutex);
    return GlobalSettings().requestTimeout;
}

void HttpClient::SetUserAgent(std::string value)
{
    std::lock_guard lock(GlobalSettings().mutex);
    GlobalSettings().userAgent = std::move(value);
}

std::string HttpClient::UserAgent()
{
    std::lock_guard lock(GlobalSettings().mutex);
    return GlobalSettings().userAgent;
}

void HttpClient::SetMaxAnswerBytes(std::uint64_t value)
{
    std::lock_guard lock(GlobalSettings().mutex);
    GlobalSettings().maxAnswerBytes = value;
}

std::uint64_t HttpClient::MaxAnswerBytes()
{
    std::lock_guard lock(GlobalSettings().mutex);
    return GlobalSettings().maxAnswerBytes;
}

void HttpClient::SetMaxDownloadBytes(std::uint64_t value)
{
    std::lock_guard lock(GlobalSettings().mutex);
    GlobalSettings().maxDownloadBytes = value;
}

std::uint64_t HttpClient::MaxDownloadBytes()
{
    std::lock_guard lock(GlobalSettings().mutex);
    return GlobalSettings().maxDownloadBytes;
}

std::string HttpClient::ProductToken()
{
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    const std::string version = info && info->version ? info->version : "0";
    return "libcurl/" + version.substr(0, version.find('.')) + " v" + version;
}

} // namespace Platform
