#pragma once

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/Worker.h"
#include "src/backend/client/GenericListeners.h"
#include "src/backend/client/HttpMethod.h"
#include "src/backend/client/IGameClient.h"
#include "src/backend/client/NetworkException.h"
#include "src/backend/requests/IClientRequest.h"
#include "src/core/json/JsonMapper.h"

#include <concepts>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Orvane::Protocol {

// One query pair; an absent or empty value leaves the pair out of the address.
using UrlParameter = std::pair<std::string, std::optional<std::string>>;
using UrlParameters = std::vector<UrlParameter>;

// What every content-API request has, whatever its response type. A request owned by a
// shared_ptr is kept alive by its own sends, so neither a send nor its parse on a worker
// outlives it; one owned otherwise must outlive its sends.
class ClientRequestBase : public Utils::ListenerPayload, public std::enable_shared_from_this<ClientRequestBase> {
public:
    static constexpr std::string_view LogChannel = "ClientRequest";
    static constexpr std::string_view LocaleHeaderName = "X-Locale";
    static constexpr std::string_view AuthorizationHeaderName = "Authorization";
    static constexpr std::string_view DeviceIdHeaderName = "X-Device-ID";

    ClientRequestBase(const ClientRequestBase&) = default;
    ClientRequestBase& operator=(const ClientRequestBase&) = default;
    ~ClientRequestBase() override = default;

    // Parse the response text on a worker instead of the main thread.
    bool parseResponseInASeparateThread = false;
    // Whether a failed call may open the failed-request popup.
    bool showPopupOnFailure = true;

    virtual Network::HttpMethod HttpMethod() const = 0;
    // The query pairs in their fixed order; give every parameter, absent ones as nullopt.
    virtual UrlParameters GetUrlParameters() const { return {}; }

    // Path and query, recomputed at every call.
    std::string GetUrl() const;
    // ("Accept", ...), ("Content-Type", ...) when set, ("X-Locale", ...) when set.
    RequestHeaders GetHeaders() const;

    const std::string& Endpoint() const noexcept { return _endpoint; }
    const std::optional<std::string>& Body() const noexcept { return _body; }
    const std::optional<std::string>& ContentType() const noexcept { return _contentType; }

    // Query-component encoding: keeps ASCII letters, digits, "-", "_", ".", "~" and ",";
    // names also keep "[" and "]" ("filter[type]").
    static std::string EscapeQueryValue(std::string_view text);
    static std::string EscapeQueryName(std::string_view text);

protected:
    ClientRequestBase() = default;

    // Comma-joined texts of the elements; absent for a missing or empty list.
    template <class T>
    static std::optional<std::string> ToUrlString(const std::vector<T>& list)
    {
        if (list.empty())
            return std::nullopt;
        std::string result;
        for (const T& element : list) {
            if (!result.empty())
                result += ',';
            result += ElementText(element);
        }
        return result;
    }
    template <class T>
    static std::optional<std::string> ToUrlString(const std::optional<std::vector<T>>& list)
    {
        return list ? ToUrlString(*list) : std::nullopt;
    }

    // Logs a failed parse; the response text is capped, and left out for responses that
    // carry credentials.
    void LogDeserializationFailure(const std::type_info& responseType, const std::string& text,
                                   std::exception_ptr failure) const;

    // Path relative to the API root and "/api"; never holds a "?".
    std::string _endpoint;
    std::optional<std::string> _body;
    std::optional<std::string> _acceptHeader = std::string("application/json");
    std::optional<std::string> _locale;
    std::optional<std::string> _contentType;
    // Set by requests whose answer holds tokens or account secrets: its text is never logged.
    bool _responseHasCredentials = false;

private:
    template <class T>
    static std::string ElementText(const T& element)
    {
        if constexpr (std::is_convertible_v<const T&, std::string_view>)
            return std::string(std::string_view(element));
        else
            return std::to_string(element);
    }
};

// Base of every request over its response record, for the client type it is sent with. A
// request may be sent again and again; everything is recomputed at each send. It must outlive
// the sends it starts.
template <class TResponse, class TClient>
class BasicClientRequest : public ClientRequestBase, public IClientRequest<TResponse, TClient> {
public:
    using ResponseType = TResponse;

    Platform::Task<std::shared_ptr<TResponse>>
    SendAsync(TClient& client, Platform::CancellationToken token = {},
              std::optional<std::string> backendTokenOverride = std::nullopt) final
    {
        return Send(&client, std::move(token), std::move(backendTokenOverride));
    }

    const std::optional<std::string>& Locale() const final { return _locale; }
    void SetLocale(std::optional<std::string> locale) final { _locale = std::move(locale); }

    // Empty text gives a default record. May run on a worker: touches only the text.
    virtual TResponse DeserializeResponse(const std::string& text) const
    {
        if (text.empty())
            return TResponse{};
        return Json::JsonMapper::FromJson<TResponse>(text);
    }

protected:
    BasicClientRequest() = default;

private:
    Platform::Task<std::shared_ptr<TResponse>> Send(INetworkClient* client, Platform::CancellationToken token,
                                                    std::optional<std::string> backendTokenOverride)
    {
        // Empty for a request that no shared_ptr owns.
        const std::shared_ptr<const ClientRequestBase> keepAlive = weak_from_this().lock();
        const bool listeners = !backendTokenOverride.has_value();
        // A reload can destroy the client while the answer is parsed on a worker.
        const Platform::CancellationToken clientLifetime = client->Lifetime();
        if (listeners)
            client->InvokeGlobalRequestListeners(*this);

        Platform::Task<NetworkResponse> sending = client->SendRequest(
            HttpMethod(), GetUrl(), GetHeaders(), showPopupOnFailure, token, backendTokenOverride, _body);
        NetworkResponse response = co_await sending;
        if (response.statusCode < 200 || response.statusCode > 299)
            throw Network::NetworkException(response.statusCode,
                                            "Status code = " + std::to_string(response.statusCode) +
                                                ", error = " + response.text);

        std::shared_ptr<TResponse> record;
        try {
            if (parseResponseInASeparateThread) {
                // Not handed the token: a parse under way is waited for, so it never outlives this
                // request; the job holds it too when it is shared.
                token.ThrowIfCancellationRequested();
                auto parse = [this, keepAlive, text = response.text]() {
                    return std::make_shared<TResponse>(DeserializeResponse(text));
                };
                Platform::Task<std::shared_ptr<TResponse>> parsing = Platform::RunOnWorker(std::move(parse));
                record = co_await parsing;
                clientLifetime.ThrowIfCancellationRequested();
            } else {
                record = std::make_shared<TResponse>(DeserializeResponse(response.text));
            }
            if (listeners)
                client->InvokeGlobalResponseListeners(*record);
        } catch (...) {
            LogDeserializationFailure(typeid(TResponse), response.text, std::current_exception());
            throw;
        }
        co_return record;
    }
};

// Base of every content-API request.
template <class TResponse>
class ClientRequest : public BasicClientRequest<TResponse, IGameClient> {
protected:
    ClientRequest() = default;
};

} // namespace Orvane::Protocol
