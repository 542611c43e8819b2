/*
 * Fetches a chat transcript over HTTP, stores it as a file and reports the result as an event.
 * DownloadChat starts a coroutine that waits for the access token, then for the answer, and hands
 * that answer to Finish, which raises either the success or the error event. The coroutine holds a
 * token of _lifetime and checks it after both waits, so a downloader destroyed meanwhile is not
 * touched again.
 */
#include "src/community/intents/ChatHistoryDownloader.h"

#include "platform/device/AtomicFile.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "src/backend/requests/ClientRequest.h"
#include "src/community/UgmcClient.h"
#include "src/core/logging/Vessik.h"
#include "src/core/util/IndexedFormat.h"

#include <exception>
#include <stdexcept>
#include <utility>

namespace Orvane {

namespace {

// An exception_ptr can be read only by throwing it again. Something not derived from
// std::exception has no text and gives "unknown error".
std::string DescribeDownloadFailure(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

bool IsDownloadCancellation(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Platform::OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

ChatHistoryDownloader::ChatHistoryDownloader(Dependencies dependencies) : _d(std::move(dependencies)) { }

// Has to cancel: a coroutine still waiting would otherwise resume and use members that no longer
// exist.
ChatHistoryDownloader::~ChatHistoryDownloader()
{
    _lifetime.Cancel();
}

void ChatHistoryDownloader::DownloadChat(std::string chatId)
{
    if (_currentChatId)
        return;
    DownloadAsync(std::move(chatId), _lifetime.Token()).Forget();
}

Platform::Task<> ChatHistoryDownloader::DownloadAsync(std::string chatId, Platform::CancellationToken lifetime)
{
    std::string token;
    std::exception_ptr failure;
    try {
        Platform::Task<std::string> getting = _d.getToken();
        token = co_await getting;
    } catch (...) {
        failure = std::current_exception();
    }
    // Tested before any member is used, as the object may have been destroyed during the wait. The
    // token is a by-value parameter and lives in the coroutine's own frame.
    if (lifetime.IsCancellationRequested())
        co_return;
    if (failure) {
        _onError.Invoke(chatId, DescribeDownloadFailure(failure));
        co_return;
    }
    _currentChatId = chatId;

    Platform::HttpRequest request;
    request.method = "GET";
    // Escaping keeps an id such as "chat 7&x" in one piece; a raw "&" would end the parameter.
    request.url = _d.ugmcUrl() + std::string(ExportChatPath) + Protocol::ClientRequestBase::EscapeQueryValue(chatId);
    request.headers.Add(std::string(Ugmc::UgmcClient::AccessTokenHeaderName), token);
    request.cachePolicy = Platform::HttpCachePolicy::NoCache;
    Platform::HttpResponse response;
    try {
        Platform::Task<Platform::HttpResponse> sending = _d.httpClient.Send(std::move(request), lifetime);
        response = co_await sending;
    } catch (...) {
        failure = std::current_exception();
    }
    // A cancelled request ends without an event. After another failure the response is still
    // default-constructed and goes to Finish, so the exception's own text is not reported.
    if (lifetime.IsCancellationRequested() || (failure && IsDownloadCancellation(failure)))
        co_return;
    Finish(chatId, response);
}

void ChatHistoryDownloader::Finish(const std::string& chatId, const Platform::HttpResponse& response)
{
    // Cleared before the outcome goes out, so a handler may start the next download at once.
    _currentChatId.reset();
    if (!response.HasResponse()) {
        _onError.Invoke(chatId, "No response");
        return;
    }
    if (!response.IsSuccessStatus()) {
        _onError.Invoke(chatId, FormatIndexed("HTTP Error: {0}", {std::to_string(response.status)}));
        return;
    }
    if (response.body.empty()) {
        _onError.Invoke(chatId, "Empty file");
        return;
    }
    std::string error;
    std::filesystem::path file;
    // A false result is thrown as well, so one handler reports it together with exceptions from
    // building the path.
    try {
        file = _d.cacheFolder() / FileNameFrom(response.headers.Get("Content-Disposition"));
        const std::string_view content(reinterpret_cast<const char*>(response.body.data()), response.body.size());
        if (!Platform::WriteFileAtomically(file, content, 0600, &error))
            throw std::runtime_error(error);
    } catch (const std::exception& e) {
        _onError.Invoke(chatId, FormatIndexed("Save file error: {0}", {std::string(e.what())}));
        return;
    }
    // Outside the try block, so an exception from a subscriber is not taken for a failed save.
    _onSuccess.Invoke(chatId, file.string());
}

std::string ChatHistoryDownloader::FileNameFrom(const std::optional<std::string>& contentDisposition)
{
    std::string name;
    if (contentDisposition) {
        const std::size_t first = contentDisposition->find('"');
        const std::size_t last = contentDisposition->rfind('"');
        // Without a quote both positions are npos and first + 1 wraps to 0, so the length test
        // alone would pass. It rejects a single quote and an empty pair.
        if (first != std::string::npos && last > first + 1)
            name = contentDisposition->substr(first + 1, last - first - 1);
    }
    // Either separator: a name made for another system still stays inside the folder.
    const std::size_t slash = name.find_last_of("/\\");
    // "../../x" has its last separator at index 5 and becomes "x"; "/etc/" becomes empty and falls
    // to the default name.
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    // "." and ".." would name the folder itself or its parent.
    if (name.empty() || name == "." || name == "..")
        return std::string(DefaultFileName);
    return name;
}

} // namespace Orvane
