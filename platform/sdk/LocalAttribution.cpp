/*
 * Records attribution calls as JSON lines and answers the conversion listener from coroutines on
 * later frames. SDK calls go through Record, which keeps a copy in memory for lookups and appends
 * the same fields to the file; events go to the file alone. StartSdk begins one conversion-data
 * answer per object, while each invite-link request gets its own. Both kinds of answer hold the
 * lifetime token that the destructor cancels, and they use the listener that is set when they
 * answer.
 */
#include "platform/sdk/LocalAttribution.h"

#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "platform/runtime/Awaiters.h"
#include "platform/runtime/EngineLog.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

namespace Platform::Sdk {

namespace {

// Writes an unset choice as null, which keeps "not asked" apart from an explicit false.
nlohmann::json Optional(const std::optional<bool>& value)
{
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

// Reads in binary mode so the bytes arrive unchanged. A file that cannot be opened gives an empty
// string.
std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string NewDeviceId()
{
    // Shaped like the SDK's own ids: milliseconds since 1970, a dash, 19 digits.
    std::random_device random;
    std::mt19937_64 generator((static_cast<std::uint64_t>(random()) << 32) ^ random());
    // The lower bound rules out a shorter number, so the result has 19 digits every time. The
    // upper bound fits an unsigned 64-bit integer but would overflow a signed one.
    std::uniform_int_distribution<std::uint64_t> digits(1000000000000000000ULL, 9999999999999999999ULL);
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    return std::to_string(now.count()) + "-" + std::to_string(digits(generator));
}

std::string EscapeQueryValue(const std::string& text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string escaped;
    // Works byte by byte, so a UTF-8 character of two bytes becomes two escapes. The bytes are
    // unsigned because std::isalnum is undefined for negative values and the shift below has to
    // give an index from 0 to 15. A space is 0x20, giving "%20".
    for (const unsigned char c : text) {
        if (std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.' || c == '~') {
            escaped += static_cast<char>(c);
        } else {
            escaped += '%';
            escaped += Hex[c >> 4];
            escaped += Hex[c & 15];
        }
    }
    return escaped;
}

// The answer when neither a data file nor a URL with a client to fetch it is available.
constexpr const char* OrganicInstall = R"({"af_status":"Organic","is_first_launch":true})";

} // namespace

LocalAttribution::LocalAttribution(std::filesystem::path file) : LocalAttribution(std::move(file), {}, nullptr) { }

LocalAttribution::LocalAttribution(std::filesystem::path file, LocalAttributionOptions options, HttpClient* http)
    : _file(std::move(file), JsonLinesWrite::Background), _options(std::move(options)), _http(http)
{
}

LocalAttribution::~LocalAttribution()
{
    _lifetime.Cancel();
}

void LocalAttribution::SendEvent(const std::string& name, const AttributionEventValues& values)
{
    nlohmann::json json = nlohmann::json::object();
    // A key without a value is kept as null instead of being dropped.
    for (const auto& [key, value] : values)
        json[key] = value ? nlohmann::json(*value) : nlohmann::json(nullptr);
    nlohmann::json entry = nlohmann::json::object();
    entry["kind"] = "event";
    entry["name"] = name;
    entry["values"] = std::move(json);
    _file.Append(std::move(entry));
}

// The copy in memory has no "kind"; only the file's line gets it. A call with a "kind" field of
// its own would overwrite the one set here, so callers must not pass one.
void LocalAttribution::Record(nlohmann::json call)
{
    _calls.push_back(call);
    nlohmann::json entry = nlohmann::json::object();
    entry["kind"] = "sdk";
    for (auto& [key, value] : call.items())
        entry[key] = value;
    _file.Append(std::move(entry));
}

// Returns copies in call order. An entry without a "call" field is compared as an empty name.
std::vector<nlohmann::json> LocalAttribution::SdkCallsNamed(const std::string& call) const
{
    std::vector<nlohmann::json> named;
    for (const nlohmann::json& entry : _calls)
        if (entry.value("call", "") == call)
            named.push_back(entry);
    return named;
}

void LocalAttribution::SetIsDebug(bool isDebug)
{
    Record({{"call", "set_is_debug"}, {"debug", isDebug}});
}

void LocalAttribution::SetConsentData(const AttributionConsent& consent)
{
    Record({{"call", "set_consent_data"},
            {"is_user_subject_to_gdpr", Optional(consent.isUserSubjectToGdpr)},
            {"has_consent_for_data_usage", Optional(consent.hasConsentForDataUsage)},
            {"has_consent_for_ads_personalization", Optional(consent.hasConsentForAdsPersonalization)},
            {"has_consent_for_ad_storage", Optional(consent.hasConsentForAdStorage)}});
}

void LocalAttribution::InitSdk(const std::string& devKey, const std::string& appId,
                               IAttributionConversionListener* conversionListener)
{
    // Not owned: the listener has to stay valid until another InitSdk replaces it or this object
    // is destroyed. Null is allowed and means that nothing is answered.
    _conversionListener = conversionListener;
    // The key is a secret of the build: the record only says whether one was given.
    Record({{"call", "init_sdk"}, {"has_dev_key", !devKey.empty()}, {"app_id", appId}});
}

void LocalAttribution::EnableTcfDataCollection(bool enable)
{
    Record({{"call", "enable_tcf_data_collection"}, {"enable", enable}});
}

void LocalAttribution::SetAppInviteOneLinkId(const std::string& templateId)
{
    _inviteTemplateId = templateId;
    Record({{"call", "set_app_invite_one_link_id"}, {"template_id", templateId}});
}

// The listener is not kept; the record only says whether one was given.
void LocalAttribution::InitPurchaseConnector(const PurchaseConnectorOptions& options,
                                             IAttributionPurchaseListener* listener)
{
    Record({{"call", "init_purchase_connector"},
            {"store", options.store == PurchaseConnectorStore::Google ? "google" : "other"},
            {"auto_log_in_app_purchases", options.autoLogInAppPurchases},
            {"auto_log_subscriptions", options.autoLogSubscriptions},
            {"has_listener", listener != nullptr}});
}

void LocalAttribution::StartObservingTransactions()
{
    Record({{"call", "start_observing_transactions"}});
}

void LocalAttribution::StartSdk()
{
    Record({{"call", "start_sdk"}});
    // Repeated starts are still recorded above, but the conversion data is answered once per
    // object.
    if (_started)
        return;
    _started = true;
    AnswerConversionData(_lifetime.Token()).Forget();
}

void LocalAttribution::SetCustomerUserId(const std::string& userId)
{
    Record({{"call", "set_customer_user_id"}, {"user_id", userId}});
}

void LocalAttribution::LogAdRevenue(const AdRevenueData& revenue, const std::map<std::string, std::string>& parameters)
{
    Record({{"call", "log_ad_revenue"},
            {"monetization_network", revenue.monetizationNetwork},
            {"mediation_network", revenue.mediationNetwork},
            {"currency", revenue.currencyIso4217Code},
            {"revenue", revenue.eventRevenue},
            {"parameters", parameters}});
}

void LocalAttribution::GenerateUserInviteLink(const std::map<std::string, std::string>& parameters)
{
    // A configured error wins over the missing template id, and either one leaves the link empty.
    std::string error = _options.inviteLinkError;
    if (error.empty() && _inviteTemplateId.empty())
        error = "no invite link template id";
    std::string link;
    if (error.empty()) {
        // Shaped like the SDK's own links: the branded or the default domain, the template, the
        // parameters as the query.
        const auto brand = parameters.find("BrandDomain");
        link = "https://" + (brand != parameters.end() ? brand->second : std::string("quillora.onelink.me")) + "/" +
               _inviteTemplateId;
        char separator = '?';
        for (const auto& [key, value] : parameters) {
            if (key == "BrandDomain")
                continue;
            link += separator + EscapeQueryValue(key) + "=" + EscapeQueryValue(value);
            // Changes only after a pair is written, so the skipped BrandDomain does not use up the
            // '?'. The map is sorted by key: with id "7" and code "a b" the query is
            // "?code=a%20b&id=7".
            separator = '&';
        }
    }
    nlohmann::json call = {{"call", "generate_invite_link"}, {"parameters", parameters}};
    if (error.empty())
        call["link"] = link;
    else
        call["error"] = error;
    // The outcome is recorded now, though the listener hears of it a frame later. The record holds
    // its own copies of the strings, which are moved away on the next line.
    Record(std::move(call));
    AnswerInviteLink(std::move(link), std::move(error), _lifetime.Token()).Forget();
}

// Takes its strings by value, because the coroutine outlives the locals of the caller.
Task<> LocalAttribution::AnswerInviteLink(std::string link, std::string error, CancellationToken token)
{
    co_await NextFrame(token);
    // The token is tested first: after a cancel the object may be gone, and then the listener
    // member must not be read.
    if (token.IsCancellationRequested() || _conversionListener == nullptr)
        co_return;
    if (error.empty())
        _conversionListener->OnInviteLinkGenerated(link);
    else
        _conversionListener->OnInviteLinkGeneratedFailure(error);
}

// Looks in memory, then in a file beside the log, and makes a new id only when both are empty.
// Keeping it in the file gives later runs with the same folder the same id.
std::string LocalAttribution::GetAppsFlyerId() const
{
    if (!_deviceId.empty())
        return _deviceId;
    const std::filesystem::path idFile = FilePath().parent_path() / "attribution_id";
    std::error_code error;
    // The error_code overload reports a failed lookup as false instead of throwing, so it ends in
    // a new id.
    if (std::filesystem::exists(idFile, error))
        _deviceId = ReadText(idFile);
    if (_deviceId.empty()) {
        _deviceId = NewDeviceId();
        std::filesystem::create_directories(idFile.parent_path(), error);
        std::ofstream(idFile, std::ios::binary | std::ios::trunc) << _deviceId;
    }
    return _deviceId;
}

Task<> LocalAttribution::AnswerConversionData(CancellationToken token)
{
    // The SDK answers after its start, never inside it.
    co_await NextFrame(token);
    if (token.IsCancellationRequested())
        co_return;
    std::string data = OrganicInstall;
    std::string failure;
    std::error_code error;
    // An existing data file comes before the URL, and a URL needs a client. If neither applies,
    // the organic answer set above stands.
    if (!_options.conversionDataFile.empty() && std::filesystem::exists(_options.conversionDataFile, error)) {
        data = ReadText(_options.conversionDataFile);
    } else if (!_options.conversionDataUrl.empty() && _http != nullptr) {
        HttpRequest request = HttpRequest::Get(_options.conversionDataUrl);
        Task<HttpResponse> sending = _http->Send(std::move(request), token);
        const HttpResponse response = co_await sending;
        // The request may take many frames, so the object can be destroyed meanwhile; this second
        // test has to come before any member is used again.
        if (token.IsCancellationRequested())
            co_return;
        // Any 2xx body is passed on as it is, without parsing. A 404 gives "conversion data
        // request failed: 404", while status 0 puts the response's error text there instead.
        if (response.status >= 200 && response.status < 300)
            data.assign(response.body.begin(), response.body.end());
        else
            failure = "conversion data request failed: " +
                      (response.status != 0 ? std::to_string(response.status) : response.error);
    }
    // Read only now, so a listener set while the request was running still gets the answer.
    if (_conversionListener == nullptr)
        co_return;
    if (failure.empty())
        _conversionListener->OnConversionDataSuccess(data);
    else
        _conversionListener->OnConversionDataFail(failure);
}

} // namespace Platform::Sdk
