/*
 * Sends community API calls over HTTP and turns each transfer into a task that ends with a
 * response, a NetworkException or a cancellation. Send builds the address, obtains the access
 * token, starts the transfer and lets its completion callback settle the task. A failed call is
 * logged, given to the caller and, if asked for, announced through the popup event. SetAuthService
 * has to be called before the first call that brings no token of its own.
 */
#include "src/community/UgmcClient.h"

#include "platform/net/HttpRequest.h"
#include "platform/runtime/LogText.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "src/backend/client/NetworkException.h"
#include "src/community/UgmcAuthService.h"
#include "src/core/logging/Vessik.h"

#include <exception>
#include <stdexcept>

namespace Orvane::Ugmc {

UgmcClient::UgmcClient(Platform::HttpClient& httpClient, ServerEndpointsConfig& serverEndpointsConfig)
    : _httpClient(httpClient), _serverEndpointsConfig(serverEndpointsConfig)
{
}

UgmcClient::~UgmcClient()
{
    // Tells callbacks of transfers still running that this object is gone; they check it before
    // they use any member.
    _lifetime.Cancel();
}

void UgmcClient::InvokeOnReloadFailedRequests()
{
    // UgmcAuthService listens to this event and deletes its stored token, so repeated calls fetch
    // a new one.
    _onReloadFailedRequests.Invoke();
}

Platform::Task<Protocol::NetworkResponse> UgmcClient::SendRequest(Network::HttpMethod method, std::string url,
                                                                  Protocol::RequestHeaders /*headers*/,
                                                                  bool showPopupOnFailure,
                                                                  Platform::CancellationToken token,
                                                                  std::optional<std::string> backendTokenOverride,
                                                                  std::optional<std::string> body)
{
    // The request's own headers (Accept, X-Locale) are not for the community service.
    return Send(method, std::move(url), showPopupOnFailure, std::move(token), std::move(backendTokenOverride),
                std::move(body));
}

Platform::Task<Protocol::NetworkResponse> UgmcClient::Send(Network::HttpMethod method, std::string url,
                                                           bool showPopupOnFailure, Platform::CancellationToken token,
                                                           std::optional<std::string> backendTokenOverride,
                                                           std::optional<std::string> body)
{
    Platform::HttpRequest request;
    request.method = std::string(Network::HttpMethodName(method));
    // An url of "/ql/userProfile" becomes the community root followed by "/api/ql/userProfile".
    request.url = _serverEndpointsConfig.UgmcUrl() + "/api" + url;
    // Copied for the error logs, because the request is moved into the HTTP client before they are
    // written.
    const std::string address = request.url;

    std::string accessToken;
    // The token service passes the account token here for its own request. Without this branch
    // that request would ask GetToken for the very token it is meant to fetch.
    if (backendTokenOverride && !backendTokenOverride->empty()) {
        accessToken = std::move(*backendTokenOverride);
    } else {
        std::exception_ptr failure;
        try {
            if (!_authService)
                throw std::logic_error("No community token service");
            Platform::Task<std::string> getting = _authService->GetToken(token);
            accessToken = co_await getting;
        } catch (...) {
            failure = std::current_exception();
        }
        // Whatever kept the token from being obtained reaches the caller as one 401 that carries
        // the cause. No transfer has started by then, so the popup event is not raised.
        if (failure)
            throw Network::NetworkException(401, "Authentication failed. Unable to obtain access token.", failure);
    }
    if (!accessToken.empty())
        request.headers.Add(std::string(AccessTokenHeaderName), accessToken);
    if (body && !body->empty())
        request.SetBodyText(*body);

    // Two sides can settle this source, the caller's cancellation and the finished transfer. The
    // first one wins and later TrySet calls have no effect.
    Platform::TaskCompletionSource<Protocol::NetworkResponse> source;
    Platform::Task<Protocol::NetworkResponse> result = source.GetTask();
    // The transfer itself goes on; only the caller stops waiting.
    Platform::CancellationRegistration cancellation;
    if (token.CanBeCanceled())
        cancellation = token.Register([source]() mutable { source.TrySetCanceled(); });

    Platform::Task<Platform::HttpResponse> sending = _httpClient.Send(std::move(request));
    // The callback holds its own copy of this token, so it can still check it after the client has
    // been destroyed.
    const Platform::CancellationToken lifetime = _lifetime.Token();
    sending.OnCompleted([this, lifetime, token, source, sending, address, showPopupOnFailure]() mutable {
        // Has to come first: past this point the callback may use members through `this`.
        if (lifetime.IsCancellationRequested())
            return;
        if (token.IsCancellationRequested())
            source.TrySetCanceled();
        // A transfer that failed outright has no result to read and is handled like one without a
        // response.
        const Platform::HttpResponse* response = sending.IsCompletedSuccessfully() ? &sending.GetResult() : nullptr;
        const bool hasResponse = response && response->HasResponse();
        if (hasResponse && response->IsSuccessStatus()) {
            source.TrySetResult(Protocol::NetworkResponse{static_cast<int>(response->status), response->BodyText()});
            return;
        }
        // Without a response this value stays as it is, and the popup event passes it on in place
        // of an HTTP status.
        int status = Network::NetworkException::NoResponseStatusCode;
        if (!hasResponse) {
            Vessik::LogError("No internet error for request uri: " + address, LogChannel);
            source.TrySetException(std::make_exception_ptr(Network::NetworkException(status, std::nullopt)));
        } else {
            status = static_cast<int>(response->status);
            // The log gets a capped version of the text, the exception the full one, hence the
            // move only after logging.
            std::string text = response->BodyText();
            Vessik::LogError("Error while process request:" + address + "\nresponse code: " + std::to_string(status) +
                                 ", response message:" + Platform::CapLoggedText(text),
                             LogChannel);
            source.TrySetException(std::make_exception_ptr(Network::NetworkException(status, std::move(text))));
        }
        // The failed caller may have torn the client down.
        if (showPopupOnFailure && !lifetime.IsCancellationRequested())
            _onShowRequestErrorPopup.Invoke(status);
    });
    Protocol::NetworkResponse response = co_await result;
    co_return response;
}

} // namespace Orvane::Ugmc
