/*
 * Converts deep links between their JSON text and DeepLinkPayload, and digs them out of links with
 * the app's own scheme. For such a link, FromAppSchemeUrl splits the query into decoded names and
 * values and gives FindLink a lookup over them; FindLink then passes each candidate to
 * TryParseDeepLinkPayload. Both directions go through a wire struct that holds the category as
 * text. Bad input ends as an empty result, not as an exception, and no state is kept between
 * calls.
 */
#include "src/screens/launch/DeepLinkPayloadParser.h"

#include "platform/runtime/LogText.h"
#include "src/core/json/JsonMapper.h"
#include "src/core/logging/Vessik.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <exception>

namespace Orvane {

namespace {

constexpr std::string_view AppScheme = "quillora://";

// The category as sent: a name or a number, both read as text.
struct WireDeepLinkPayload {
    std::optional<std::string> categoryType;
    std::optional<std::string> payload;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&WireDeepLinkPayload::categoryType, "categoryType"),
                            Json::Field(&WireDeepLinkPayload::payload, "payload"));
    }
};

// Names must match exactly, including case. Other text has to be a whole number: "7" gives
// category 7, while "7x" fails because stoi stops after one character and the text has two. Text
// without a number, or one too large for int, makes stoi throw and gives none.
std::optional<DeepLinkCategoryType> ParseCategory(const std::string& text)
{
    if (text == "None")
        return DeepLinkCategoryType::None;
    if (text == "AppContent")
        return DeepLinkCategoryType::AppContent;
    if (text == "UGMC")
        return DeepLinkCategoryType::UGMC;
    int number = 0;
    std::size_t used = 0;
    try {
        number = std::stoi(text, &used);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (used != text.size())
        return std::nullopt;
    // An unknown number is a value the launch routing reports itself.
    return static_cast<DeepLinkCategoryType>(number);
}

// Gives 0 to 15, or -1 for a character that is no hex digit, which PercentDecode tests for before
// it combines two digits.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decodes a query name or value, where "+" stands for a space. One broken escape makes the whole
// text fail, so no half-decoded value gets through.
std::optional<std::string> PercentDecode(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            decoded.push_back(' ');
        } else if (text[i] == '%') {
            // Both digits must lie inside the text: in "%4" the index is 0 and the size 2, so 0 +
            // 2 >= 2 gives none.
            if (i + 2 >= text.size())
                return std::nullopt;
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            // For "%2F" the digits are 2 and 15, so 2 * 16 + 15 = 47, the character "/". The index
            // then skips the two digits.
            decoded.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            decoded.push_back(text[i]);
        }
    }
    return decoded;
}

} // namespace

// Empty text counts as blank too. The cast is needed because isspace is undefined for negative
// char values, which UTF-8 bytes can be.
bool DeepLinkPayloadParser::IsBlank(std::string_view text)
{
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            return false;
    return true;
}

std::optional<DeepLinkPayload> DeepLinkPayloadParser::TryParseDeepLinkPayload(std::string_view text)
{
    try {
        const auto wire = Json::JsonMapper::FromJson<WireDeepLinkPayload>(text);
        DeepLinkPayload payload;
        // An absent category is no error and leaves None in place, whereas one that is present but
        // unreadable throws into the catch below, so both kinds of bad text are logged in one
        // spot.
        if (wire.categoryType) {
            const std::optional<DeepLinkCategoryType> category = ParseCategory(*wire.categoryType);
            if (!category)
                throw std::invalid_argument("unknown categoryType '" + *wire.categoryType + "'");
            payload.categoryType = *category;
        }
        payload.payload = wire.payload;
        return payload;
    } catch (const std::exception& exception) {
        Logging::Vessik::LogError("error while try to parse DeepLinkPayload from deepLinkValue: " +
                                      Platform::CapLoggedText(text) + " Exception" + Platform::ExceptionText(exception),
                                  LogChannel);
        return std::nullopt;
    }
}

std::string DeepLinkPayloadParser::ToText(const DeepLinkPayload& payload)
{
    WireDeepLinkPayload wire;
    switch (payload.categoryType) {
    case DeepLinkCategoryType::None:
        wire.categoryType = "None";
        break;
    case DeepLinkCategoryType::AppContent:
        wire.categoryType = "AppContent";
        break;
    case DeepLinkCategoryType::UGMC:
        wire.categoryType = "UGMC";
        break;
    // A category without a name goes out as its number, which ParseCategory reads back to the same
    // value.
    default:
        wire.categoryType = std::to_string(static_cast<int>(payload.categoryType));
    }
    wire.payload = payload.payload;
    return Json::JsonMapper::ToJson(wire);
}

bool DeepLinkPayloadParser::IsAppSchemeUrl(std::string_view url)
{
    // The size is compared first because std::equal reads as many characters from the url as the
    // scheme has.
    return url.size() >= AppScheme.size() &&
           std::equal(AppScheme.begin(), AppScheme.end(), url.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

std::optional<DeepLinkPayloadParser::FoundLink> DeepLinkPayloadParser::FromAppSchemeUrl(std::string_view url)
{
    if (!IsAppSchemeUrl(url))
        return std::nullopt;
    const std::size_t query = url.find('?');
    if (query == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = url.substr(query + 1);
    rest = rest.substr(0, rest.find('#'));
    std::map<std::string, std::string, std::less<>> values;
    while (!rest.empty()) {
        const std::size_t end = rest.find('&');
        const std::string_view pair = rest.substr(0, end);
        const std::size_t eq = pair.find('=');
        // Only the first "=" separates, so "k=a=b" gives the value "a=b". A piece without any "="
        // is skipped.
        if (eq != std::string_view::npos) {
            // Decoding comes after the split, so an encoded "%26" or "%3D" inside a value does not
            // act as a separator.
            std::optional<std::string> name = PercentDecode(pair.substr(0, eq));
            std::optional<std::string> value = PercentDecode(pair.substr(eq + 1));
            // A pair with a broken escape is dropped alone and the rest still count. For a
            // repeated name emplace keeps the first value.
            if (name && value)
                values.emplace(std::move(*name), std::move(*value));
        }
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return FindLink([&values](std::string_view key) -> std::optional<std::string> {
        const auto found = values.find(key);
        return found == values.end() ? std::nullopt : std::optional<std::string>(found->second);
    });
}

} // namespace Orvane
