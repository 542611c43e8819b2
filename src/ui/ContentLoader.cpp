#include "src/ui/ContentLoader.h"

#include "platform/runtime/OperationCanceledException.h"
#include "src/core/logging/Vessik.h"
#include "src/ui/ContentLoaderPool.h"

namespace Orvane::UI {

namespace {

void LogFailure(const std::string& url, const std::string& error)
{
    Vessik::LogError(" Loading TextAsset From Url '" + url + "' failed with error " + error, ContentLoader::LogChannel);
}

} // namespace

void ContentLoader::Release()
{
    if (_inPool)
        return;
    _cancellationTokenSource.Cancel();
    _inPool = true;
    _pool.Return(this);
}

Platform::Task<ContentLoader::TextResult>
ContentLoader::LoadTextFileFromUrl(std::string url, Platform::CancellationToken cancellationToken)
{
    Platform::HttpClient* httpClient = _pool.HttpClient();
    if (!httpClient) {
        LogFailure(url, "no transport is set up");
        co_return TextResult{false, std::nullopt};
    }
    // Everything of the loader is read before the wait: the pool may be gone when it ends.
    Platform::CancellationTokenSource linked =
        Platform::CancellationTokenSource::CreateLinkedTokenSource(cancellationToken, _cancellationTokenSource.Token());
    Platform::HttpRequest request = Platform::HttpRequest::Get(url);
    request.requestTimeout = _pool.RequestTimeout();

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
