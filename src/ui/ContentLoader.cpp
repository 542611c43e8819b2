/*
 * Runs the downloads of pictures, texts and videos as coroutines on the main thread, with picture
 * decoding moved to a worker. MakeRequestGet performs the GET and reduces its outcome to a Fetch,
 * which the three loads turn into states, log lines and results. Each load takes the pool's
 * lifetime token and the loader's stamp before its first wait and tests them after every wait,
 * because by then the loader may serve another owner or be gone. A picture passes through the
 * request, sometimes one frame of delay, the decoder and a wait for its upload turn before the
 * state becomes Ready.
 */
#include "src/ui/ContentLoader.h"

#include <exception>
#include <filesystem>
#include <regex>
#include <span>
#include <system_error>
#include <vector>

#include "platform/runtime/Awaiters.h"
#include "platform/runtime/OperationCanceledException.h"
#include "platform/runtime/Worker.h"
#include "src/core/logging/Vessik.h"
#include "src/ui/ContentLoaderPool.h"
#include "src/ui/PictureDecoder.h"

namespace Orvane::UI {

// What one GET ended in. At most one of failure and cancelled is set, and the response keeps its
// defaults when no request was sent or the request was cancelled.
struct ContentLoader::Fetch {
    Platform::HttpResponse response;
    // Set when the request failed; the text the caller logs.
    std::optional<std::string> failure;
    // The token was cancelled or the loader released while the request ran.
    bool cancelled = false;
};

namespace {

void LogTextureFailure(const std::string& url, const std::string& error)
{
    Vessik::LogError(" Loading Texture2d From Url '" + url + "' failed with error " + error, ContentLoader::LogChannel);
}

// Words the outcome of a request that ended without an HTTP answer.
std::string EndStateFailure(const Platform::HttpResponse& response)
{
    switch (response.result) {
    case Platform::HttpResult::Aborted:
        return "Request Aborted!";
    case Platform::HttpResult::TimedOut:
        // Both kinds of time-out share one result value, so the error text tells them apart; the
        // search for "Connection" is case-sensitive.
        return response.error.find("Connection") != std::string::npos ? "Connection Timed Out!"
                                                                      : "Processing the request Timed Out!";
    case Platform::HttpResult::Success:
        return {};
    // These have no fixed text of their own and fall through to the general one below, which adds
    // the transport's error or "No Exception".
    case Platform::HttpResult::ConnectionError:
    case Platform::HttpResult::TooLarge:
    case Platform::HttpResult::FileError:
        break;
    }
    return "Request Finished with Error! " + (response.error.empty() ? std::string("No Exception") : response.error);
}

bool IsAbsoluteAddress(const std::string& url)
{
    const auto scheme = url.find("://");
    return scheme != std::string::npos && scheme > 0 && scheme + 3 < url.size();
}

// Picks a decoder by the address's extension or the content type; either is enough. Both are
// compared exactly, so ".PNG" or ".png?v=2" does not match by itself and the content type has to
// decide.
std::optional<PictureKind> ChooseDecoder(const std::string& extension, const Platform::HttpResponse& response)
{
    const std::optional<std::string> contentType = response.headers.Get("content-type");
    // WebP is tested first, so a ".png" address answered as image/webp goes to the WebP decoder.
    if (extension == ContentLoader::WebpExtension || contentType == "image/webp")
        return PictureKind::Webp;
    if (extension == ContentLoader::JpgExtension || extension == ContentLoader::JpegExtension ||
        extension == ContentLoader::PngExtension || contentType == "image/png" || contentType == "image/jpeg")
        return PictureKind::Engine;
    return std::nullopt;
}

// An exception_ptr can be read only by rethrowing it, and it must not be null. The last handler
// covers thrown values that do not derive from std::exception.
std::string ExceptionText(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "unknown error";
    }
}

} // namespace

std::string ContentLoader::GetExtension(std::string_view url)
{
    const auto slash = url.find_last_of('/');
    const auto dot = url.find_last_of('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash) || dot + 1 == url.size())
        return {};
    return std::string(url.substr(dot));
}

std::optional<std::string> ContentLoader::RequestFailure(const Platform::HttpResponse& response)
{
    // Has to come first: without an answer there is no status to judge, and the text comes from
    // how the request ended.
    if (!response.HasResponse())
        return EndStateFailure(response);
    // 304 is let through here although it is no success status; callers that need a body or a file
    // check for that themselves.
    if (response.IsSuccessStatus() || response.status == 304)
        return std::nullopt;
    return "Network Error " + std::to_string(response.status) + ":" + response.statusMessage + ":(binary)";
}

// Repeating the current state fires nothing. The new value is stored before the event, so a
// subscriber that asks State() already sees it.
void ContentLoader::SetState(LoadingState state)
{
    if (_state == state)
        return;
    _state = state;
    _onStateChanged.Invoke(state);
}

// The order matters: subscribers still hear None, then they are removed, so nothing later reaches
// them. Cancelling stops running work, and the new stamp makes loads that resume later fail
// IsCurrent. The pool gets the loader last, when nothing of the old owner is left on it.
void ContentLoader::Release()
{
    // A second Release does nothing, so the loader cannot enter the pool twice.
    if (_inPool)
        return;
    SetState(LoadingState::None);
    _onStateChanged.Clear();
    _cancellationTokenSource.Cancel();
    ++_stamp;
    _inPool = true;
    _pool.Return(this);
}

// Takes its strings by value because the coroutine can outlive the caller's arguments. A missing
// client or a bad address is reported through the Fetch like a failed request, so callers handle
// all of them in one place. The linked token covers the loader and the pool but not the caller's
// own token, which the loads check after the answer.
Platform::Task<ContentLoader::Fetch>
ContentLoader::MakeRequestGet(std::string url, Platform::HttpCachePolicy cachePolicy, std::string filePath)
{
    Fetch fetch;
    Platform::HttpClient* httpClient = _pool.HttpClient();
    if (!httpClient) {
        fetch.failure = "Request Finished with Error! no transport is set up";
        co_return fetch;
    }
    if (!IsAbsoluteAddress(url)) {
        fetch.failure = "Request Finished with Error! '" + url + "' is not an absolute address";
        co_return fetch;
    }
    Platform::HttpRequest request = Platform::HttpRequest::Get(url);
    request.headers.Set(std::string(RefererHeaderKey), _pool.RefererHeaderValue());
    request.requestTimeout = _pool.RequestTimeout();
    request.cachePolicy = cachePolicy;
    // With a path the answer is downloaded to that file; without one the loads read the body from
    // the response.
    if (!filePath.empty())
        request.downloadFile = filePath;
    // Everything of the loader is read before the wait: the pool may be gone when it ends.
    Platform::CancellationTokenSource linked =
        Platform::CancellationTokenSource::CreateLinkedTokenSource(_cancellationTokenSource.Token(), _pool.Lifetime());
    try {
        Platform::Task<Platform::HttpResponse> sending = httpClient->Send(std::move(request), linked.Token());
        fetch.response = co_await sending;
    } catch (const Platform::OperationCanceledException&) {
        // Kept apart from failure, so that a cancelled request leaves no error line.
        fetch.cancelled = true;
        co_return fetch;
    }
    fetch.failure = RequestFailure(fetch.response);
    co_return fetch;
}

// Every exit returns a pair whose texture is null unless the flag is true. A load that finds
// itself stale leaves without touching state or log, as both would speak for the loader's next
// owner.
Platform::Task<ContentLoader::TextureResult>
ContentLoader::LoadTexture2dFromUrl(std::string url, Platform::CancellationToken cancellationToken,
                                    std::function<PictureScale()> displaySize)
{
    // A local copy, readable even when the pool and this loader are gone. That is why the checks
    // below test it before IsCurrent, which reads the loader's members.
    const Platform::CancellationToken lifetime = _pool.Lifetime();
    const std::uint64_t stamp = _stamp;
    // Joins the caller's token with the loader's; the pool's lifetime is left out because its end
    // means that no member may be touched, not even to set a state.
    Platform::CancellationTokenSource linked =
        Platform::CancellationTokenSource::CreateLinkedTokenSource(cancellationToken, _cancellationTokenSource.Token());
    SetState(LoadingState::Loading);
    const std::string extension = GetExtension(url);

    // Pictures live at addresses that never change their content, so the response cache serves
    // them again.
    Platform::Task<Fetch> getting = MakeRequestGet(url, Platform::HttpCachePolicy::UseCache, {});
    // Has to be read before the co_await, after which the task is complete in every case.
    const bool answeredAtOnce = getting.IsCompleted();
    Fetch fetch = co_await getting;
    // A released loader belongs to its next owner now, and a gone pool took its loaders along.
    if (lifetime.IsCancellationRequested() || !IsCurrent(stamp))
        co_return TextureResult{false, nullptr};
    // Answered inside the caller's own call: a list may be binding the view to its row right now and
    // size it only afterwards, so the size it is drawn at is asked a frame later.
    if (displaySize && answeredAtOnce && !fetch.failure && !fetch.cancelled) {
        bool cancelled = false;
        try {
            Platform::Task<> frame = Platform::NextFrame(linked.Token());
            co_await frame;
        } catch (const Platform::OperationCanceledException&) {
            cancelled = true;
        }
        if (lifetime.IsCancellationRequested() || !IsCurrent(stamp))
            co_return TextureResult{false, nullptr};
        // Carried over into the Fetch, so a cancellation during the extra frame ends in the same
        // branch as one during the request.
        fetch.cancelled = fetch.cancelled || cancelled;
    }
    // Tested before cancellation, so a failed request is logged and ends in Error even if the
    // caller's token has been cancelled meanwhile.
    if (fetch.failure) {
        LogTextureFailure(url, *fetch.failure);
        SetState(LoadingState::Error);
        co_return TextureResult{false, nullptr};
    }
    // An empty body, as a 304 may bring, ends quietly in None just like a cancellation.
    if (fetch.cancelled || fetch.response.body.empty() || linked.Token().IsCancellationRequested()) {
        SetState(LoadingState::None);
        co_return TextureResult{false, nullptr};
    }
    const std::optional<PictureKind> kind = ChooseDecoder(extension, fetch.response);
    if (!kind) {
        SetState(LoadingState::Error);
        co_return TextureResult{false, nullptr};
    }

    // The lambda shares ownership of the bytes, so they stay alive on the worker whatever becomes
    // of this coroutine. The body is moved out, and fetch is not used for it again.
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::move(fetch.response.body));
    const PictureKind decoder = *kind;
    // Asked here on the main thread, just before the work is handed over, so the worker gets a
    // plain value and never calls back into the view.
    const PictureScale scale = displaySize ? displaySize() : PictureScale{};
    // Handed over by pointer: a task's result is copied out to its awaiter, and a picture is
    // megabytes the main thread should not copy.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): a plain lambda, not a coroutine.
    auto decode = [bytes, decoder, scale] {
        return std::make_shared<DecodedPicture>(
            PictureDecoder::Decode(decoder, std::span<const std::uint8_t>(*bytes), scale));
    };
    // The handlers below only record what happened: logging or setting a state has to wait until
    // the loader is known to be still ours.
    std::exception_ptr failure;
    std::shared_ptr<DecodedPicture> picture;
    bool cancelled = false;
    try {
        Platform::Task<std::shared_ptr<DecodedPicture>> decoding = Platform::RunOnWorker(decode, linked.Token());
        picture = co_await decoding;
    } catch (const Platform::OperationCanceledException&) {
        cancelled = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (lifetime.IsCancellationRequested() || !IsCurrent(stamp))
        co_return TextureResult{false, nullptr};
    // Here cancellation wins over a decoding failure, so a picture nobody waits for any more logs
    // nothing.
    if (cancelled || linked.Token().IsCancellationRequested()) {
        SetState(LoadingState::None);
        co_return TextureResult{false, nullptr};
    }
    if (failure) {
        LogTextureFailure(url, ExceptionText(failure));
        SetState(LoadingState::Error);
        co_return TextureResult{false, nullptr};
    }
    try {
        // The size of the decoded pixels is passed while the picture still owns them; they are
        // moved out only when the texture is made.
        Platform::Task<> turn = _pool.UploadTurn(picture->rgba.size(), linked.Token());
        co_await turn;
    } catch (const Platform::OperationCanceledException&) {
        cancelled = true;
    }
    if (lifetime.IsCancellationRequested() || !IsCurrent(stamp))
        co_return TextureResult{false, nullptr};
    // The wait for a turn may take a while, so the tokens are looked at once more before any
    // texture is created.
    if (cancelled || linked.Token().IsCancellationRequested()) {
        SetState(LoadingState::None);
        co_return TextureResult{false, nullptr};
    }
    std::shared_ptr<Platform::Texture2D> texture = PictureDecoder::MakeTexture(std::move(*picture));
    // The texture is entered in the budget before Ready is announced, because a subscriber may
    // release the loader during that call; afterwards only the local texture is used.
    _pool.Budget().Admit(*texture);
    SetState(LoadingState::Ready);
    co_return TextureResult{true, std::move(texture)};
}

// Follows the same pattern as a picture load but bypasses the cache and leaves the state alone, so
// subscribers hear nothing of it.
Platform::Task<ContentLoader::TextResult>
ContentLoader::LoadTextFileFromUrl(std::string url, Platform::CancellationToken cancellationToken)
{
    const Platform::CancellationToken lifetime = _pool.Lifetime();
    const std::uint64_t stamp = _stamp;
    Platform::CancellationTokenSource linked =
        Platform::CancellationTokenSource::CreateLinkedTokenSource(cancellationToken, _cancellationTokenSource.Token());
    Platform::Task<Fetch> getting = MakeRequestGet(url, Platform::HttpCachePolicy::NoCache, {});
    Fetch fetch = co_await getting;
    // All quiet endings are tested before the failure, so a request that failed after being
    // cancelled is not logged. The lifetime again comes first, as the other checks may read the
    // loader.
    if (lifetime.IsCancellationRequested() || !IsCurrent(stamp) || fetch.cancelled ||
        linked.Token().IsCancellationRequested())
        co_return TextResult{false, std::nullopt};
    if (fetch.failure) {
        Vessik::LogError(" Loading TextAsset From Url '" + url + "' failed with error " + *fetch.failure, LogChannel);
        co_return TextResult{false, std::nullopt};
    }
    co_return TextResult{true, fetch.response.BodyText()};
}

// Has the client write straight to a file whose name is built from the prefix and the extension,
// so the same prefix and extension lead to the same path again.
Platform::Task<ContentLoader::VideoClipResult>
ContentLoader::LoadVideoClipFromUrl(std::string prefix, std::string url, Platform::CancellationToken cancellationToken)
{
    const Platform::CancellationToken lifetime = _pool.Lifetime();
    const std::uint64_t stamp = _stamp;
    Platform::CancellationTokenSource linked =
        Platform::CancellationTokenSource::CreateLinkedTokenSource(cancellationToken, _cancellationTokenSource.Token());
    SetState(LoadingState::Loading);
    const std::filesystem::path folder = _pool.TemporaryCachePath();
    // The server names the address: only a plain extension goes into the file name, so a query,
    // a separator or a long tail cannot pick where the file lands or how a player reads it.
    std::string extension = GetExtension(url);
    // The whole extension must be a dot and 1 to 8 letters or digits: ".mp4" stays, while
    // ".mp4?x=1" is dropped and the file is named by the prefix alone.
    static const std::regex PlainExtension(R"(\.[A-Za-z0-9]{1,8})");
    if (!std::regex_match(extension, PlainExtension))
        extension.clear();
    const std::string path = (folder / (prefix + extension)).string();

    // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): a plain lambda, not a coroutine.
    auto fail = [&](const std::string& error) {
        Vessik::LogError(" Loading Video Clip From Url '" + url + "' failed with error: " + error, LogChannel);
        return VideoClipResult{false, std::nullopt, error};
    };
    // Refused before any request: without a folder or prefix there is no usable name, and a slash
    // in the prefix would point into another folder.
    if (folder.empty() || prefix.empty() || prefix.find('/') != std::string::npos) {
        SetState(LoadingState::Error);
        co_return fail("no file name in the temporary cache for the prefix '" + prefix + "'");
    }
    std::error_code folderError;
    // The overload with an error_code keeps a folder that cannot be created from throwing out of
    // the coroutine.
    std::filesystem::create_directories(folder, folderError);

    Platform::Task<Fetch> getting = MakeRequestGet(url, Platform::HttpCachePolicy::NoCache, path);
    Fetch fetch = co_await getting;
    // Worked out once for all uses below; the && keeps IsCurrent from being called when the
    // lifetime has ended.
    const bool current = !lifetime.IsCancellationRequested() && IsCurrent(stamp);
    const bool written = fetch.response.HasResponse() && fetch.response.IsSuccessStatus();
    if (fetch.cancelled || linked.Token().IsCancellationRequested() || !current) {
        // Answered just before the cancellation: nobody takes the file, so it goes.
        if (written) {
            // The path is a local string, so the clean-up works even when the loader is gone; an
            // error from it is dropped because nobody is left to tell.
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
        // A stale load still removes its file above but must not change the state of the next
        // owner.
        if (current)
            SetState(LoadingState::None);
        co_return VideoClipResult{false, std::nullopt, std::nullopt};
    }
    // Unlike the quiet endings, this one also hands the error text to the caller.
    if (fetch.failure) {
        SetState(LoadingState::Error);
        co_return fail(*fetch.failure);
    }
    if (!written) { // 304 or another answer without a body to keep
        SetState(LoadingState::None);
        co_return VideoClipResult{false, std::nullopt, std::nullopt};
    }
    SetState(LoadingState::Ready);
    co_return VideoClipResult{true, path, std::nullopt};
}

} // namespace Orvane::UI
