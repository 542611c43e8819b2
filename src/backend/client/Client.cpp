/*
 * Sends API requests over the shared HTTP client and turns an answer into a result, an exception,
 * or a call left pending on purpose. SendRequest builds the address and headers, keeps the
 * caller's promise in a PendingCall and hands the outcome to Complete, which sorts it by status
 * and passes ordinary errors on to Fail. The call is held by shared pointer, since it must outlast
 * SendRequest. Event handlers and resumed callers may destroy the client, which is why a copy of
 * the lifetime token is checked at several points.
 */
#include "src/backend/client/Client.h"

#include "platform/device/DeviceInfo.h"
#include "platform/runtime/LogText.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "src/core/logging/Vessik.h"

#include <array>
#include <chrono>

namespace Orvane::Network {

namespace {

// Query parameters whose values MaskCredentials hides. Another parameter that carries a token or
// personal data needs an entry here, or its value ends up in the error log.
constexpr std::array<std::string_view, 4> CredentialParameters = {"access_token", "idToken", "email", "ghost_id"};

// An empty API root turns a request address into something like /api/login, which this rejects
// before it is sent.
bool IsAbsoluteHttpUrl(std::string_view url)
{
    return url.starts_with("http://") || url.starts_with("https://");
}

} // namespace

struct Client::PendingCall {
    Platform::TaskCompletionSource<Protocol::NetworkResponse> source;
    Platform::CancellationToken token;
    Platform::CancellationRegistration cancellation;
    bool showPopupOnFailure = true;
    // The call carried a bearer token: only then can a 401 mean the account is gone.
    bool sentCredentials = false;
    std::string address;
};

Client::Client(Platform::HttpClient& httpClient, const Platform::DeviceInfo& deviceInfo,
               Localization::ILocalizationManager& localizationManager, Login::IAuthService& authService,
               Analytics::IAnalyticsController& analyticsController, Login::IUserProfile& userProfile,
               ServerEndpointsConfig& serverEndpointsConfig, Analytics::IAppsFlyerManager& appsFlyerManager,
               Analytics::IAdvertisingIdController& advertisingIdController)
    : _httpClient(httpClient), _deviceInfo(deviceInfo), _localizationManager(localizationManager),
      _authService(authService), _analyticsController(analyticsController), _userProfile(userProfile),
      _serverEndpointsConfig(serverEndpointsConfig), _appsFlyerManager(appsFlyerManager),
      _advertisingIdController(advertisingIdController), AnalyticHeaderNames{std::string(AnalyticsSessionHeaderName),
                                                                             std::string(UserCountryHeaderName)},
      _deviceId(authService.GetDeviceUniqueId())
{
    // These are set on the HTTP client class, not on the instance passed in, so they are not
    // confined to this client's requests.
    Platform::HttpClient::SetConnectTimeout(std::chrono::seconds(5));
    Platform::HttpClient::SetRequestTimeout(std::chrono::seconds(20));
    UpdateUserAgent();
}

Client::~Client()
{
    // Comes first so that a transfer finishing later, or during the clean-up below, finds the
    // token cancelled and does not touch this object.
    _lifetime.Cancel();
    // Marked to stay pending: dropping them destroys the awaiting coroutines unresumed.
    auto stopped = std::move(_stoppedCalls);
    stopped.clear();
}

void Client::Initialize()
{
    // Has to be set before UpdateUserAgent, which leaves out the user id until then.
    _initialized = true;
    _userChangedSubscription = _userProfile.OnUserChanged().Subscribe([this] { UpdateUserAgent(); });
    UpdateUserAgent();
}

void Client::Dispose()
{
    _userChangedSubscription.Reset();
}

// Builds two agents: the plain head, set on the HTTP client as a whole, and the full one for API
// requests. With user 42 and device abc the full one ends in uid:42; did:abc; and with no user id
// it has only the did part.
void Client::UpdateUserAgent()
{
    const std::string head = "QUILLORA/" + _deviceInfo.AppVersion() + " (" + Platform::DeviceInfo::PlatformName() +
                             "; " + _deviceInfo.OperatingSystem() + "; " + _deviceInfo.DeviceModel() + ") " +
                             Platform::HttpClient::ProductToken() + " system_language/" +
                             Platform::SystemLanguageName(_deviceInfo.GetSystemLanguage()) + ";";
    std::string user;
    if (_initialized) {
        std::optional<std::string> id = _authService.Id();
        if (id && !id->empty())
            user = "uid:" + *id + ";";
    }
    _userAgent = head + " " + user + " did:" + _deviceId + ";";
    // Other hosts (content addresses, outside services) never learn the user or device.
    Platform::HttpClient::SetUserAgent(head);
}

Platform::Task<Protocol::NetworkResponse> Client::SendRequest(HttpMethod method, std::string url,
                                                              Protocol::RequestHeaders headers, bool showPopupOnFailure,
                                                              Platform::CancellationToken token,
                                                              std::optional<std::string> backendTokenOverride,
                                                              std::optional<std::string> body)
{
    auto call = std::make_shared<PendingCall>();
    call->token = token;
    call->showPopupOnFailure = showPopupOnFailure;
    Platform::Task<Protocol::NetworkResponse> result = call->source.GetTask();

    Platform::HttpRequest request;
    request.method = std::string(HttpMethodName(method));
    request.url = _serverEndpointsConfig.ApiUrl() + "/api" + url;
    call->address = MaskCredentials(request.url);

    bool hasLocale = false;
    for (auto& [name, value] : headers) {
        hasLocale = hasLocale || name == LocaleHeaderName;
        request.headers.Add(std::move(name), std::move(value));
    }
    if (!hasLocale)
        request.headers.Add(std::string(LocaleHeaderName), _localizationManager.CurrentLanguageCode());
    request.headers.Add(std::string(DeviceIdHeaderName), _deviceId);
    if (body && !body->empty())
        request.SetBodyText(*body);
    // An override replaces the signed-in user's token even when it is empty: an empty one adds no
    // Authorization header, and a 401 is then handled as an ordinary failure.
    std::optional<std::string> bearer = backendTokenOverride ? backendTokenOverride : _authService.Token();
    if (bearer && !bearer->empty()) {
        request.headers.Add(std::string(AuthorizationHeaderName), "Bearer " + *bearer);
        call->sentCredentials = true;
    }
    request.headers.Add(std::string(AppsflyerIdHeaderName), _appsFlyerManager.AppsflyerId());
    std::string advertisingId;
    if (_advertisingIdController.TryGetAdvertisingId(advertisingId))
        request.headers.Add(std::string(AndroidGaidHeaderName), advertisingId);
    request.headers.Set("User-Agent", _userAgent);

    if (token.CanBeCanceled()) {
        // The transfer itself goes on; only the caller stops waiting.
        Platform::TaskCompletionSource<Protocol::NetworkResponse> source = call->source;
        call->cancellation = token.Register([source]() mutable { source.TrySetCanceled(); });
    }

    if (!IsAbsoluteHttpUrl(request.url)) {
        Vessik::LogError("Unable to send a request: the API address is not absolute: " + call->address, LogChannel);
        Complete(call, nullptr);
        return result;
    }

    Platform::Task<Platform::HttpResponse> sending = _httpClient.Send(std::move(request));
    // The answer can arrive after the client is gone. The lambda therefore carries its own copy of
    // the token and checks it before it uses this.
    Platform::CancellationToken lifetime = _lifetime.Token();
    sending.OnCompleted([this, lifetime, call, sending] {
        if (lifetime.IsCancellationRequested())
            return;
        if (sending.IsCompletedSuccessfully())
            Complete(call, &sending.GetResult());
        else
            Complete(call, nullptr);
    });
    return result;
}

// Settles a call; a null response, or one without an HTTP answer, counts as no internet. For a
// call already cancelled the later TrySet steps change nothing, but the headers, version check and
// events are still processed.
void Client::Complete(const std::shared_ptr<PendingCall>& call, const Platform::HttpResponse* response)
{
    const Platform::CancellationToken lifetime = _lifetime.Token();
    call->cancellation.Reset();
    if (call->token.IsCancellationRequested())
        call->source.TrySetCanceled();

    const bool hasResponse = response && response->HasResponse();
    if (hasResponse) {
        if (std::optional<std::string> ray = response->headers.Get(CloudflareRayIdHeaderName))
            _cfRayId = *ray;
    }

    if (hasResponse && (response->IsSuccessStatus() || response->status == 304)) {
        ProcessAnalyticHeaders(*response);
        std::optional<std::string> minVersion = response->headers.Get(MinAppVersionHeaderName);
        Version required;
        // If the server asks for 2.0 and the app is 1.9, the caller is neither resumed nor failed.
        // Every such call is stopped, but the analytics event and the popup come with the first
        // one only.
        if (minVersion && !IsAppVersionSupported(*minVersion, _deviceInfo.AppVersion(), required)) {
            StopForGood(call);
            if (_wasUnsupportedVersionPopupShown)
                return;
            _wasUnsupportedVersionPopupShown = true;
            _analyticsController.SendEvent("critical_client_version_update_warning");
            if (!lifetime.IsCancellationRequested())
                _onShowUnsupportedVersionPopup.Invoke(required);
            return;
        }
        call->source.TrySetResult(Protocol::NetworkResponse{static_cast<int>(response->status), response->BodyText()});
        return;
    }

    if (!hasResponse) {
        Vessik::LogError("No internet error for request uri: " + call->address + " Cloudflare Ray Id:" + _cfRayId,
                         LogChannel);
        Fail(*call, NetworkException::NoResponseStatusCode, std::nullopt);
        return;
    }

    const int status = static_cast<int>(response->status);
    std::string text = response->BodyText();
    // Without credentials there is no account that could have been deleted: leaving such a
    // call pending would hang its caller (the start's consent check waits on it), so it
    // fails as any other status does.
    if (status == 401 && call->sentCredentials && text.find(UnauthenticatedMessageName) != std::string::npos) {
        StopForGood(call);
        _onAccountDeleted.Invoke();
        return;
    }
    // Raises its own event in place of the error popup, whatever showPopupOnFailure says, and then
    // fails the caller with the body text as the message.
    if (status == 402) {
        _onSubscriptionRequired.Invoke();
        if (lifetime.IsCancellationRequested())
            return;
        call->source.TrySetException(std::make_exception_ptr(NetworkException(402, std::move(text))));
        return;
    }

    std::string sentry;
    if (std::optional<std::string> id = response->headers.Get(SentryIdHeaderName))
        sentry = "SentryId: " + *id + " ";
    Vessik::LogError("Error while process request:" + call->address + " " + sentry + "Cloudflare Ray Id:" + _cfRayId +
                         " \nresponse code: " + std::to_string(status) + ", response message" +
                         Platform::CapLoggedText(text),
                     LogChannel);
    Fail(*call, status, std::move(text));
}

// Keeps the call in _stoppedCalls so that its promise lives on unsettled until the destructor lets
// it go; the list grows by one with each stopped call.
void Client::StopForGood(const std::shared_ptr<PendingCall>& call)
{
    call->source.LeavePendingForGood();
    _stoppedCalls.push_back(call);
}

void Client::Fail(PendingCall& call, int statusCode, std::optional<std::string> message)
{
    // Both values are read before the exception is set, because that can resume the caller at once
    // and the client's members may be gone afterwards.
    const Platform::CancellationToken lifetime = _lifetime.Token();
    const bool showPopup = call.showPopupOnFailure;
    call.source.TrySetException(std::make_exception_ptr(NetworkException(statusCode, std::move(message))));
    // The failed caller may have torn the client down.
    if (showPopup && !lifetime.IsCancellationRequested())
        _onShowRequestErrorPopup.Invoke(statusCode);
}

// A header missing from this response keeps its earlier value, so TryGetHeaderValue returns the
// last one seen, which may come from an older response. Complete calls this for successful and 304
// answers only.
void Client::ProcessAnalyticHeaders(const Platform::HttpResponse& response)
{
    for (const std::string& name : AnalyticHeaderNames)
        if (std::optional<std::string> value = response.headers.Get(name))
            _analyticHeaders[name] = *value;
}

bool Client::TryGetHeaderValue(const std::string& headerKey, std::string& result) const
{
    auto it = _analyticHeaders.find(headerKey);
    if (it == _analyticHeaders.end()) {
        result.clear();
        return false;
    }
    result = it->second;
    return true;
}

void Client::InvokeOnReloadFailedRequests()
{
    _onReloadFailedRequests.Invoke();
}

// Lets the app through when either version cannot be parsed, so a malformed header does not lock
// users out. With minimum 1.5.0, app 1.4.9 fails and 1.5.0 passes. requiredVersion is written as
// soon as the minimum parses, whatever the result.
bool Client::IsAppVersionSupported(const std::string& minAppVersionString, const std::string& appVersion,
                                   Version& requiredVersion)
{
    std::optional<Version> required = Version::FromString(minAppVersionString);
    if (!required)
        return true;
    requiredVersion = *required;
    std::optional<Version> current = Version::FromString(appVersion);
    if (!current)
        return true;
    return *current >= *required;
}

// Masks the values of the listed query parameters and copies the rest unchanged, including order,
// separators and fragment. For /users?email=a&page=2#top the loop takes email=a, writes email= and
// the mask, then appends &page=2, and the fragment is added last. An address without a question
// mark comes back as it is.
std::string Client::MaskCredentials(std::string_view url)
{
    const std::size_t query = url.find('?');
    if (query == std::string_view::npos)
        return std::string(url);
    const std::size_t fragment = url.find('#', query);
    std::string result(url.substr(0, query + 1));
    std::string_view rest =
        url.substr(query + 1, fragment == std::string_view::npos ? std::string_view::npos : fragment - query - 1);
    bool first = true;
    while (true) {
        const std::size_t amp = rest.find('&');
        std::string_view pair = rest.substr(0, amp);
        if (!first)
            result += '&';
        first = false;
        const std::size_t eq = pair.find('=');
        std::string_view name = pair.substr(0, eq);
        bool secret = false;
        for (std::string_view credential : CredentialParameters)
            secret = secret || name == credential;
        if (secret && eq != std::string_view::npos) {
            result += name;
            result += '=';
            result += CredentialMask;
        } else {
            result += pair;
        }
        if (amp == std::string_view::npos)
            break;
        rest.remove_prefix(amp + 1);
    }
    if (fragment != std::string_view::npos)
        result += url.substr(fragment);
    return result;
}

} // namespace Orvane::Network
