#include "platform/net/HttpClient.h"

#include "platform/net/HttpResponseCache.h"
#include "platform/runtime/Loop.h"
#include "platform/runtime/MainThread.h"
#include "platform/runtime/TaskCompletionSource.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace Platform {

namespace {

struct Settings {
    std::mutex mutex;
    std::chrono::milliseconds connectTimeout = HttpClient::DefaultConnectTimeout;
    std::chrono::milliseconds requestTimeout = HttpClient::DefaultRequestTimeout;
    std::string userAgent;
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

bool HasHttpScheme(const std::string& url)
{
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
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
        std::string url;
        bool store = false;
        char errorBuffer[CURL_ERROR_SIZE] = {};

        ~Transfer()
        {
            curl_slist_free_all(headerList);
            curl_mime_free(mime);
        }
    };

    struct State {
        Loop& loop;
        HttpResponseCache* cache;
        CURLM* multi = nullptr;
        std::map<CURL*, std::shared_ptr<Transfer>> transfers;

        State(Loop& l, HttpResponseCache* c) : loop(l), cache(c) { }
    };

    std::shared_ptr<State> state;
    Subscription phase;

    static size_t OnHeader(char* data, size_t size, size_t count, void* user)
    {
        auto& response = static_cast<Transfer*>(user)->response;
        const std::string_view line(data, size * count);
        if (line.rfind("HTTP/", 0) == 0) {
            // A new status line: a redirect or an interim answer came before; keep only the last.
            response.headers.Clear();
        } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
            response.headers.Add(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
        }
        return size * count;
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user)
    {
        auto& body = static_cast<Transfer*>(user)->response.body;
        body.insert(body.end(), data, data + size * count);
        return size * count;
    }

    static void Complete(const std::shared_ptr<State>& state, const std::shared_ptr<Transfer>& transfer, CURLcode code)
    {
        HttpResponse& response = transfer->response;
        if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
            char* effective = nullptr;
            curl_easy_getinfo(transfer->easy, CURLINFO_EFFECTIVE_URL, &effective);
            response.status = status;
            response.effectiveUrl = effective ? effective : transfer->url;
            response.result = HttpResult::Success;
        } else {
            response.status = HttpResponse::NoStatus;
            response.headers.Clear();
            response.body.clear();
            response.result = code == CURLE_OPERATION_TIMEDOUT ? HttpResult::TimedOut : HttpResult::ConnectionError;
            response.error = transfer->errorBuffer[0] ? transfer->errorBuffer : curl_easy_strerror(code);
        }
        Detach(state, transfer);
        if (transfer->store && state->cache)
            state->cache->Store(transfer->url, response);
        transfer->completion.TrySetResult(std::move(response));
    }

    static void Detach(const std::shared_ptr<State>& state, const std::shared_ptr<Transfer>& transfer)
    {
        curl_multi_remove_handle(state->multi, transfer->easy);
        curl_easy_cleanup(transfer->easy);
        state->transfers.erase(transfer->easy);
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
        int running = 0;
        curl_multi_perform(state->multi, &running);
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
    _impl->state = std::make_shared<Impl::State>(loop, cache);
    _impl->state->multi = curl_multi_init();
    // Like a phone's HTTP stack: a few connections per host, further requests wait their turn,
    // so a burst of requests cannot starve a server's workers.
    curl_multi_setopt(_impl->state->multi, CURLMOPT_MAX_HOST_CONNECTIONS, MaxConnectionsPerHost);
    std::weak_ptr<Impl::State> weak = _impl->state;
    _impl->phase = loop.AddPhaseHandler(FramePhase::Input, [weak] {
        if (auto state = weak.lock())
            Impl::Pump(state);
    });
}

HttpClient::~HttpClient()
{
    _impl->phase.Reset();
    auto state = _impl->state;
    while (!state->transfers.empty()) {
        auto transfer = state->transfers.begin()->second;
        Impl::Abort(state, transfer);
    }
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

    const bool useCache = _cache && request.cachePolicy == HttpCachePolicy::UseCache && request.method == "GET";
    if (useCache)
        if (auto cached = _cache->Find(request.url))
            return Task<HttpResponse>::FromResult(std::move(*cached));

    auto state = _impl->state;
    auto transfer = std::make_shared<Impl::Transfer>();
    transfer->url = request.url;
    transfer->store = useCache;
    CURL* easy = curl_easy_init();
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
    }
    if (!request.headers.Has("Accept-Encoding"))
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, ""); // every encoding curl can decode

    for (const auto& [name, value] : request.headers.Fields()) {
        // "Name;" is how curl sends a header with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        transfer->headerList = curl_slist_append(transfer->headerList, line.c_str());
    }
    if (!request.headers.Has("Expect"))
        transfer->headerList = curl_slist_append(transfer->headerList, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headerList);

    const std::string& method = request.method;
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
    } else if (!request.body.empty() || method == "POST") {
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

std::string HttpClient::ProductToken()
{
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    const std::string version = info && info->version ? info->version : "0";
    return "libcurl/" + version.substr(0, version.find('.')) + " v" + version;
}

} // namespace Platform
