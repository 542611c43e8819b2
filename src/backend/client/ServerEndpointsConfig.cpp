/*
 * Settles the base addresses at construction: a configured address wins over the built-in one, and
 * trailing slashes are cut. The content API address can then be replaced by the remote
 * configuration, at once when that is already initialized, otherwise from its initialized event.
 * Only this remote address goes through the host check; configured ones are taken as given.
 */
#include "src/backend/client/ServerEndpointsConfig.h"

#include "src/core/logging/Vessik.h"

#include <algorithm>
#include <cctype>

namespace Orvane {

namespace {

std::string Lower(std::string_view text)
{
    std::string result(text);
    // std::tolower is undefined for negative values other than EOF, hence the unsigned char
    // parameter.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

// The host of an absolute https address without user info; empty when it is not one.
std::string HttpsHost(std::string_view url)
{
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size() || Lower(url.substr(0, scheme.size())) != scheme)
        return {};
    std::string_view rest = url.substr(scheme.size());
    // Without a path, query or fragment the search gives npos, and substr keeps the whole rest.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // With user info the real host follows the '@', so a cut at the first ':' could read the wrong
    // part.
    if (authority.empty() || authority.find('@') != std::string_view::npos)
        return {};
    std::string_view host = authority.substr(0, authority.find(':'));
    if (host.empty())
        return {};
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-')
            return {};
    // The sizes differ only when a ':' was found: Api.Host:8443 leaves port 8443 and returns
    // api.host, while Api.Host: has an empty port and is refused.
    if (authority.size() > host.size()) {
        std::string_view port = authority.substr(host.size() + 1);
        if (port.empty() || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return {};
    }
    return Lower(host);
}

} // namespace

ServerEndpointsConfig::ServerEndpointsConfig(const AppSettings& appSettings, IServerUrlConfigProvider& gameBalance,
                                             std::string configuredApiUrl, std::string configuredUgmcUrl,
                                             std::string configuredPvsUrl)
    : _appSettings(appSettings), _gameBalance(gameBalance),
      _prodApiUrl(configuredApiUrl.empty() ? std::string(DefaultProdApiUrl) : std::move(configuredApiUrl)),
      _ugmcUrl(configuredUgmcUrl.empty() ? std::string(ProdUgmcUrl) : std::move(configuredUgmcUrl)),
      _pvsUrl(configuredPvsUrl.empty() ? std::string(ProdPvsUrl) : std::move(configuredPvsUrl))
{
    // A root made only of slashes keeps one, because the loop stops at size 1.
    for (std::string* root : {&_prodApiUrl, &_ugmcUrl, &_pvsUrl})
        while (root->size() > 1 && root->back() == '/')
            root->pop_back();
    if (_gameBalance.IsInitializedSuccessfully())
        UpdateProdUrlFromConfigIfNeed();
    else
        _initializedSubscription = _gameBalance.OnInitialized().Subscribe([this] { UpdateProdUrlFromConfigIfNeed(); });
}

const std::string& ServerEndpointsConfig::PvsProjectId() const
{
    return _appSettings.Data().paymentValidationSettings.ProjectId();
}

bool ServerEndpointsConfig::IsAllowedApiUrl(std::string_view url) const
{
    const std::string host = HttpsHost(url);
    if (host.empty())
        return false;
    if (host == HttpsHost(DefaultProdApiUrl))
        return true;
    const auto& allowed = _appSettings.Data().serverEndpointsSettings.allowedApiHosts;
    // Whole hosts are compared, so neither a subdomain nor a longer name that starts with an
    // allowed host matches. Port and path play no part.
    return std::any_of(allowed.begin(), allowed.end(), [&](const std::string& entry) { return Lower(entry) == host; });
}

void ServerEndpointsConfig::UpdateProdUrlFromConfigIfNeed()
{
    _initializedSubscription.Reset();
    if (_overrideApplied)
        return;
    // Set before the record is read, so an absent, disabled or refused record also uses up the
    // single attempt.
    _overrideApplied = true;
    std::optional<ServerUrlOverride> config = _gameBalance.GetServerUrlConfig();
    if (!config || !config->isEnabled || config->backendApiUrl.empty())
        return;
    if (!IsAllowedApiUrl(config->backendApiUrl)) {
        Vessik::LogError("Unable to use the API address of the remote configuration: not an https address on an "
                         "allowed host",
                         LogChannel);
        return;
    }
    _prodApiUrl = config->backendApiUrl;
    // Request paths start with "/", so the root must not end with one.
    while (!_prodApiUrl.empty() && _prodApiUrl.back() == '/')
        _prodApiUrl.pop_back();
}

} // namespace Orvane
