#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane {

class StringExtensions final {
public:
    StringExtensions() = delete;

    // An absent text is a null pointer or an empty optional.
    static bool IsNullOrEmpty(std::string_view text) { return text.empty(); }
    static bool IsNullOrEmpty(const std::string& text) { return text.empty(); }
    static bool IsNullOrEmpty(const char* text) { return text == nullptr || *text == '\0'; }
    static bool IsNullOrEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

    static bool IsNullOrEmptyOrWhiteSpace(std::string_view text);
    static bool IsNullOrEmptyOrWhiteSpace(const std::string& text)
    {
        return IsNullOrEmptyOrWhiteSpace(std::string_view(text));
    }
    static bool IsNullOrEmptyOrWhiteSpace(const char* text)
    {
        return text == nullptr || IsNullOrEmptyOrWhiteSpace(std::string_view(text));
    }
    static bool IsNullOrEmptyOrWhiteSpace(const std::optional<std::string>& text)
    {
        return !text || IsNullOrEmptyOrWhiteSpace(std::string_view(*text));
    }

    static std::string FirstCharToUpperOrEmpty(std::string_view text);
    // Never cuts a multi-byte character in two.
    static std::string FindCommonPrefix(const std::vector<std::string>& texts);
    // Wraps the text in a colour tag whose colour depends only on the text.
    static std::string ContentBasedColorize(std::string_view text);
};

} // namespace Orvane
