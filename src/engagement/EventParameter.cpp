/*
 * Turns a parameter value into text by visiting the kind it holds: numbers and dates go through
 * two local formatters, the other kinds are converted in place, and null gives no text at all.
 */
#include "src/engagement/EventParameter.h"

#include <charconv>
#include <cstdio>

namespace Orvane::Analytics {

namespace {

template <class T>
std::string ShortestText(T number)
{
    // Without a format argument, to_chars writes the shortest text that reads back as the same
    // number, and it ignores the locale. The longest double needs 24 characters, well within the
    // buffer.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, number);
    return std::string(text, result.ptr);
}

std::string GeneralDateText(DateTime dateTime)
{
    // The full pattern takes 19 characters and the terminator; snprintf would cut longer text
    // rather than write past the end.
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", dateTime.Month(), dateTime.Day(), dateTime.Year(),
                  dateTime.Hour(), dateTime.Minute(), dateTime.Second());
    return text;
}

} // namespace

std::optional<std::string> EventValue::ToText() const
{
    struct Visitor {
        std::optional<std::string> operator()(std::monostate) const { return std::nullopt; }
        std::optional<std::string> operator()(const std::string& text) const { return text; }
        std::optional<std::string> operator()(std::int32_t number) const { return std::to_string(number); }
        std::optional<std::string> operator()(std::int64_t number) const { return std::to_string(number); }
        std::optional<std::string> operator()(double number) const { return ShortestText(number); }
        std::optional<std::string> operator()(float number) const { return ShortestText(number); }
        std::optional<std::string> operator()(bool flag) const { return std::string(flag ? "True" : "False"); }
        std::optional<std::string> operator()(DateTime dateTime) const { return GeneralDateText(dateTime); }
        // Only the name is reported, and the number is dropped.
        std::optional<std::string> operator()(const EnumValue& value) const { return value.name; }
    };
    return std::visit(Visitor{}, _value);
}

} // namespace Orvane::Analytics
