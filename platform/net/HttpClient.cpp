#include "platform/net/HttpClient.h"

#include "platform/net/HttpResponseCache.h"
#include "platform/runtime/EngineLog.h"
#include "platform/runtime/Loop.h"
#include "platform/runtime/MainThread.h"
#include "platform/runtime/TaskCompletionSource.h"

#include <curl/curl.h>
#include <sys/epoll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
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
        std::shared_ptr<HttpTransferProgress> progress;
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
    };

    struct State {
        Loop& loop;
        HttpResponseCache* cache;
        CURLM* multi = nullptr;
        std::map<CURL*, std::shared_ptr<Transfer>> transfers;
        std::vector<CURL*> idleHandles;
        // curl's sockets and its timer, gathered in one descriptor the loop's wait watches.
        int epollFd = -1;
        int timerFd = -1;
        // The timer's armed deadline (CLOCK_MONOTONIC); curl repeats the same one often.
        bool timerArmed = false;
        std::int64_t timerDeadlineNs = 0;

        State(Loop& l, HttpResponseCache* c) : loop(l), cache(c) { }
        ~State()
        {
            for (CURL* easy : idleHandles)
                curl_easy_cleanup(easy);
            if (timerFd >= 0)
                ::close(timerFd);
            if (epollFd >= 0)
                ::close(epollFd);
        }
    };

    std::shared_ptr<State> state;
    Subscription phase;
    Subscription watch;

    static int OnSocket(CURL*, curl_socket_t socket, int what, void* user, void*)
    {
        auto* state = static_cast<State*>(user);
        if (what == CURL_POLL_REMOVE) {
            ::epoll_ctl(state->epollFd, EPOLL_CTL_DEL, socket, nullptr);
            return 0;
        }
        epoll_event event{};
        event.events = ((what & CURL_POLL_IN) ? EPOLLIN : 0u) | ((what & CURL_POLL_OUT) ? EPOLLOUT : 0u);
        event.data.fd = socket;
        if (::epoll_ctl(state->epollFd, EPOLL_CTL_MOD, socket, &event) != 0 && errno == ENOENT)
            ::epoll_ctl(state->epollFd, EPOLL_CTL_ADD, socket, &event);
        return 0;
    }

    static int OnTimer(CURLM*, long timeoutMs, void* user)
    {
        auto* state = static_cast<State*>(user);
        itimerspec spec{}; // all zero disarms
        if (timeoutMs < 0) {
            if (state->timerArmed)
                ::timerfd_settime(state->timerFd, 0, &spec, nullptr);
            state->timerArmed = false;
            return 0;
        }
        // curl counts in whole milliseconds, so the same deadline comes back up to 1 ms apart.
        const std::int64_t deadline = MonotonicNs() + std::int64_t{timeoutMs} * 1000000;
        if (state->timerArmed && std::abs(deadline - state->timerDeadlineNs) < 1000000)
            return 0;
        // An absolute time already passed fires at once ("as soon as possible" for 0).
        spec.it_value = {static_cast<time_t>(deadline / 1000000000), static_cast<long>(deadline % 1000000000)};
        ::timerfd_settime(state->timerFd, TFD_TIMER_ABSTIME, &spec, nullptr);
        state->timerArmed = true;
        state->timerDeadlineNs = deadline;
        return 0;
    }

    // Lets curl move every transfer whose socket or timer is ready. Completions stay queued
    // in curl until Pump hands them out.
    static void Drive(State& state)
    {
        constexpr int Batch = 32;
        epoll_event events[Batch];
        int running = 0;
        for (int round = 0; round < 8; ++round) {
            const int ready = ::epoll_wait(state.epollFd, events, Batch, 0);
            for (int i = 0; i < ready; ++i) {
                const int fd = events[i].data.fd;
                if (fd == state.timerFd) {
                    std::uint64_t expirations = 0;
                    (void)!::read(state.timerFd, &expirations, sizeof expirations);
                    state.timerArmed = false;
                    curl_multi_socket_action(state.multi, CURL_SOCKET_TIMEOUT, 0, &running);
                    continue;
                }
                int flags = 0;
                if (events[i].events & EPOLLIN)
                    flags |= CURL_CSELECT_IN;
                if (events[i].events & EPOLLOUT)
                    flags |= CURL_CSELECT_OUT;
                if (events[i].events & (EPOLLERR | EPOLLHUP))
                    flags |= CURL_CSELECT_ERR;
                curl_multi_socket_action(state.multi, fd, flags, &running);
            }
            if (ready < Batch)
                return;
        }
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
            if (transfer.progress && announced > 0)
                transfer.progress->expected = static_cast<std::uint64_t>(announced);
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
            if (transfer.progress)
                transfer.progress->received += length;
            return length;
        }
        auto& body = transfer.response.body;
        if (body.size() + length > transfer.maxAnswerBytes)
            return transfer.Stop(HttpResult::TooLarge,
                                 "the answer is larger than " + std::to_string(transfer.maxAnswerBytes) + " bytes");
        body.insert(body.end(), data, data + length);
        if (transfer.progress)
            transfer.progress->received += length;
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

    static void Complete(const std::shared_ptr<State>& state, const std::shared_ptr<Transfer>& transfer, CURLcode code)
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
                EngineLog::LogError("HttpClient: " + transfer->method + " " + std::string(WithoutQuery(transfer->url)) +
                                    " failed: " + response.error);
            } else {
                response.result = code == CURLE_OPERATION_TIMEDOUT ? HttpResult::TimedOut : HttpResult::ConnectionError;
                response.error = transfer->errorBuffer[0] ? transfer->errorBuffer : curl_easy_strerror(code);
            }
        }
        Detach(state, transfer);
        if (transfer->store && state->cache)
            state->cache->Store(transfer->url, response);
        transfer->completion.TrySetResult(std::move(response));
    }

    static void Detach(const std::shared_ptr<State>& state, const std::shared_ptr<Transfer>& transfer)
    {
        curl_multi_remove_handle(state->multi, transfer->easy);
        state->transfers.erase(transfer->easy);
        // A reset handle forgets every option but keeps its caches; connections stay with the
        // multi handle either way.
        if (state->idleHandles.size() < IdleHandleLimit) {
            curl_easy_reset(transfer->easy);
            state->idleHandles.push_back(transfer->easy);
        } else {
            curl_easy_cleanup(transfer->easy);
        }
        transfer->easy = nullptr;
    }

    static void Abort(const std::shared_ptr<State>& state, const std::shared_ptr<Transfer>& transfer)
    {
        if (!transfer->easy)
            return; // already finished
        Detach(state, transfer);
        transfer->completion.TrySetCanceled();
    }

    static void Pump(const std::shared_ptr<State>& state)
    {
        if (state->transfers.empty())
            return;
        Drive(*state);
        // Completions resume awaiting code, which may start or cancel requests: collect first.
        std::vector<std::pair<std::shared_ptr<Transfer>, CURLcode>> done;
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(state->multi, &queued)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            const auto it = state->transfers.find(message->easy_handle);
            if (it != state->transfers.end())
                done.emplace_back(it->second, message->data.result);
        }
        for (auto& [transfer, code] : done)
            if (transfer->easy)
                Complete(state, transfer, code);
    }
};

HttpClient::HttpClient(Loop& loop, HttpResponseCache* cache) : _impl(std::make_unique<Impl>()), _cache(cache)
{
    InitCurlOnce();
    auto state = std::make_shared<Impl::State>(loop, cache);
    _impl->state = state;
    state->epollFd = ::epoll_create1(EPOLL_CLOEXEC);
    state->timerFd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    epoll_event timerEvent{};
    timerEvent.events = EPOLLIN;
    timerEvent.data.fd = state->timerFd;
    if (state->epollFd < 0 || state->timerFd < 0 ||
        ::epoll_ctl(state->epollFd, EPOLL_CTL_ADD, state->timerFd, &timerEvent) != 0)
        throw std::system_error(errno, std::generic_category(), "HttpClient: unable to watch sockets");
    state->multi = curl_multi_init();
    // Like a phone's HTTP stack: a few connections per host, further requests wait their turn,
    // so a burst of requests cannot starve a server's workers.
    curl_multi_setopt(state->multi, CURLMOPT_MAX_HOST_CONNECTIONS, MaxConnectionsPerHost);
    curl_multi_setopt(state->multi, CURLMOPT_SOCKETFUNCTION, &Impl::OnSocket);
    curl_multi_setopt(state->multi, CURLMOPT_SOCKETDATA, state.get());
    curl_multi_setopt(state->multi, CURLMOPT_TIMERFUNCTION, &Impl::OnTimer);
    curl_multi_setopt(state->multi, CURLMOPT_TIMERDATA, state.get());
    std::weak_ptr<Impl::State> weak = state;
    _impl->phase = loop.AddPhaseHandler(FramePhase::Input, [weak] {
        if (auto state = weak.lock())
            Impl::Pump(state);
    });
    _impl->watch = loop.WatchReadable(state->epollFd, [weak] {
        if (auto state = weak.lock())
            Impl::Drive(*state);
    });
}

HttpClient::~HttpClient()
{
    _impl->phase.Reset();
    _impl->watch.Reset();
    auto state = _impl->state;
    while (!state->transfers.empty()) {
        auto transfer = state->transfers.begin()->second;
        Impl::Abort(state, transfer);
    }
    for (CURL* easy : state->idleHandles)
        curl_easy_cleanup(easy);
    state->idleHandles.clear();
    curl_multi_cleanup(state->multi);
    state->multi = nullptr;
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

    auto state = _impl->state;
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
    CURL* easy = nullptr;
    if (state->idleHandles.empty()) {
        easy = curl_easy_init();
    } else {
        easy = state->idleHandles.back();
        state->idleHandles.pop_back();
    }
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

    state->transfers.emplace(easy, transfer);
    curl_multi_add_handle(state->multi, easy);
    // Start now (connect, or write the request on a kept connection) instead of in the next
    // frame; whatever finishes is handed out by the next Input phase.
    int running = 0;
    curl_multi_socket_action(state->multi, CURL_SOCKET_TIMEOUT, 0, &running);

    if (token.CanBeCanceled()) {
        std::weak_ptr<Impl::State> weakState = state;
        std::weak_ptr<Impl::Transfer> weakTransfer = transfer;
        // The token may be cancelled on any thread; curl handles are touched on the main thread only.
        transfer->cancelRegistration = token.Register([weakState, weakTransfer] {
            MainThread::Post(Continuation(std::function<void()>([weakState, weakTransfer] {
                auto s = weakState.lock();
                auto t = weakTransfer.lock();
                if (s && t)
                    Impl::Abort(s, t);
            })));
        });
    }
    return transfer->completion.GetTask();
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
