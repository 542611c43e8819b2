/*
 * Builds the address and headers a request is sent with, and logs answers that could not be
 * parsed. GetUrl and GetHeaders read the request's members at each call, so a locale changed
 * between two sends shows in the next one. The cached header lists hold member pointers instead of
 * values, which lets one list serve every request of a class.
 */
#include "src/backend/requests/ClientRequest.h"

#include "platform/di/TypeName.h"
#include "platform/runtime/EngineLog.h"
#include "src/core/logging/Vessik.h"

#include <typeindex>
#include <unordered_map>

namespace Orvane::Protocol {

namespace {

// Counted in bytes; a text of exactly 2048 is still logged whole.
constexpr std::size_t LoggedResponseLimit = 2048;

// Explicit ASCII ranges keep the result independent of the C locale, which isalnum would not.
bool IsKeptInQuery(unsigned char c, bool isName)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '-':
    case '_':
    case '.':
    case '~':
    case ',':
        return true;
    case '[':
    case ']':
        return isName;
    default:
        return false;
    }
}

// Works byte by byte, so a multi-byte UTF-8 character becomes several escapes: a space gives
// "%20", and "é" (C3 A9) gives "%C3%A9".
std::string Escape(std::string_view text, bool isName)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(text.size());
    for (char ch : text) {
        // Plain char may be signed; without the cast, a byte above 0x7F could give a negative
        // index into Hex.
        const auto c = static_cast<unsigned char>(ch);
        if (IsKeptInQuery(c, isName)) {
            result += ch;
        } else {
            result += '%';
            result += Hex[c >> 4];
            result += Hex[c & 0x0F];
        }
    }
    return result;
}

// A header member: its name and where its value lives in a request.
struct HeaderMember {
    std::string_view name;
    std::optional<std::string> ClientRequestBase::*value;
};

} // namespace

// Finds the header members of each request class once and hands them out afterwards.
// Main thread only, like every send.
class RequestHeaderCache {
public:
    static const std::vector<HeaderMember>& For(const ClientRequestBase& request,
                                                std::vector<HeaderMember> (*discover)())
    {
        static std::unordered_map<std::type_index, std::vector<HeaderMember>> headerMembers;
        // Keyed by the dynamic type of the request. The returned reference stays valid as the map
        // grows, because unordered_map does not move its elements on a rehash.
        auto [it, inserted] = headerMembers.try_emplace(std::type_index(typeid(request)));
        if (inserted)
            it->second = discover();
        return it->second;
    }
};

std::string ClientRequestBase::EscapeQueryValue(std::string_view text)
{
    return Escape(text, false);
}

std::string ClientRequestBase::EscapeQueryName(std::string_view text)
{
    return Escape(text, true);
}

std::string ClientRequestBase::GetUrl() const
{
    std::string url = _endpoint;
    bool first = true;
    for (const auto& [name, value] : GetUrlParameters()) {
        // Skipped before the separator is chosen, so a left-out first pair does not use up the
        // "?". With endpoint "toons", an absent "page" and "filter[type]" = "comic,novel", the
        // result is "toons?filter[type]=comic,novel".
        if (!value || value->empty())
            continue;
        url += first ? '?' : '&';
        first = false;
        url += EscapeQueryName(name);
        url += '=';
        url += EscapeQueryValue(*value);
    }
    return url;
}

RequestHeaders ClientRequestBase::GetHeaders() const
{
    // No request class adds header members; the discovery is kept per class all the same.
    static constexpr auto discover = [] {
        // The order here is the order of the headers in the result.
        return std::vector<HeaderMember>{
            {"Accept", &ClientRequestBase::_acceptHeader},
            {"Content-Type", &ClientRequestBase::_contentType},
            {LocaleHeaderName, &ClientRequestBase::_locale},
        };
    };
    RequestHeaders headers;
    // The unary plus turns the captureless lambda into the plain function pointer that For takes.
    for (const HeaderMember& member : RequestHeaderCache::For(*this, +discover)) {
        const std::optional<std::string>& value = this->*member.value;
        // Only an absent value drops the header; an empty text is still sent, unlike an empty
        // query value.
        if (value)
            headers.emplace_back(std::string(member.name), *value);
    }
    return headers;
}

void ClientRequestBase::LogDeserializationFailure(const std::type_info& responseType, const std::string& text,
                                                  std::exception_ptr failure) const
{
    std::string content;
    // Tested before the length, so a long answer with credentials cannot reach the branch that
    // logs its beginning. An answer of 1000 bytes is logged as "<1000 characters, not logged>".
    if (_responseHasCredentials) {
        // Built in steps: g++ 12 sees a false overlap (-Wrestrict) in "<" + string.
        content = "<";
        content += std::to_string(text.size());
        content += " characters, not logged>";
    } else if (text.size() > LoggedResponseLimit)
        content = text.substr(0, LoggedResponseLimit) + "... (" + std::to_string(text.size()) + " characters)";
    else
        content = text;
    Vessik::LogError("Error deserializing response as type " + Platform::TypeName(responseType) +
                         ". Response content:\n" + content,
                     LogChannel);
    Vessik::LogError("Deserialization error:\n" + Platform::EngineLog::Describe(failure), LogChannel);
}

} // namespace Orvane::Protocol
