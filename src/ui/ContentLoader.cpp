#include "src/ui/ContentLoader.h"

#include <memory>
#include <vector>

#include "platform/runtime/OperationCanceledException.h"
#include "src/core/logging/Vessik.h"

namespace Orvane::UI {

namespace {

struct Pool {
    std::vector<std::unique_ptr<ContentLoader>> all;
    std::vector<ContentLoader*> free;
    Platform::HttpClient* httpClient = nullptr;
    std::chrono::milliseconds requestTimeout = Platform::HttpClient::DefaultRequestTimeout;
};

Pool& ThePool()
{
    static Pool pool;
    return pool;
}

void LogFailure(const std::string& url, const std::string& error)
{
    Vessik::LogError(" Loading TextAsset From Url '" + url + "' failed with error " + error, ContentLoader::LogChannel);
}

} // namespace

void ContentLoader::SetHttpClient(Platform::HttpClient* httpClient)
{
    ThePool().httpClient = httpClient;
}

void ContentLoader::SetRequestTimeout(std::chrono::milliseconds timeout)
{
    ThePool().requestTimeout = timeout;
}

std::chrono::milliseconds ContentLoader::RequestTimeout()
{
    return ThePool().requestTimeout;
}

ContentLoader* ContentLoader::GetFromPool()
{
    Pool& pool = ThePool();
    ContentLoader* loader;
    if (pool.free.empty()) {
        pool.all.push_back(std::unique_ptr<ContentLoader>(new ContentLoader()));
        loader = pool.all.back().get();
    } else {
        loader = pool.free.back();
        pool.free.pop_back();
    }
    loader->_inPool = false;
    loader->_cancellationTokenSource = Platform::CancellationTokenSource();
    return loader;
}

std::size_t ContentLoader::PooledCount()
{
    return ThePool().free.size();
}

void ContentLoader::Release()
{
    if (_inPool)
        return;
    _cancellationTokenSource.Cancel();
    _inPool = true;
    ThePool().free.push_back(this);
}

Platform::Task<ContentLoader::TextResult>
ContentLoader::LoadTextFileFromUrl(std::string url, Platform::CancellationToken cancellationToken)
{
    Platform::HttpClient* httpClient = ThePool().httpClient;
    if (!httpClient) {
        LogFailure(url, "no transport is set up");
        co_return TextResult{false, std::nullopt};
    }
    Platform::CancellationTokenSource linked =
        Platform::CancellationTokenSource::CreateLinkedTokenSource(cancellationToken, _cancellationTokenSource.Token());
    Platform::HttpRequest request = Platform::HttpRequest::Get(url);
    request.requestTimeout = ThePool().requestTimeout;

    Platform::HttpResponse response;
    try {
        Platform::Task<Platform::HttpResponse> sending = httpClient->Send(std::move(request), linked.Token());
        response = co_await sending;
    } catch (const Platform::OperationCanceledException&) {
        co_return TextResult{false, std::nullopt};
    }
    if (linked.Token().IsCancellationRequested())
        co_return TextResult{false, std::nullopt};
    if (!response.HasResponse()) {
        LogFailure(url, response.error.empty() ? std::string("no response") : response.error);
        co_return TextResult{false, std::nullopt};
    }
    if (!response.IsSuccessStatus()) {
        LogFailure(url, "HTTP status " + std::to_string(response.status));
        co_return TextResult{false, std::nullopt};
    }
    co_return TextResult{true, response.BodyText()};
}

} // namespace Orvane::UI
