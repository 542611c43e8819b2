#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Orvane {

class RegexUtilities final {
public:
    RegexUtilities() = delete;

    // The address check of the newsletter sign-up: something@domain.tld, no blanks, one at
    // sign; international domains are checked in their ASCII (Punycode) form.
    static bool IsValidEmail(std::string_view email);

    // The IDNA ASCII form of a domain ("bücher.de" -> "xn--bcher-kva.de"); nothing when a
    // label is empty, too long or not valid UTF-8.
    static std::optional<std::string> DomainToAscii(std::string_view domain);
};

} // namespace Orvane
