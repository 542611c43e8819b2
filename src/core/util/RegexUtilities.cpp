/*
 * Checks an email address by splitting it at the first '@' and converting the domain before
 * looking at its shape. The conversion walks the domain label by label; a label that is still
 * non-ASCII after lower-casing goes through the Punycode encoder and gets the "xn--" prefix. A
 * failure at any step comes back as an empty optional, which the email check turns into false.
 * Length limits are applied to the encoded text, not to the input.
 */
#include "src/core/util/RegexUtilities.h"

#include <vector>

#include "src/core/util/StringExtensions.h"
#include "src/core/util/Utf8.h"

namespace Orvane {

namespace {

constexpr std::size_t MaxLabelLength = 63;
constexpr std::size_t MaxDomainLength = 253;

// Expects 0 to 35: 0 to 25 give 'a' to 'z', 26 to 35 give '0' to '9'.
char EncodeDigit(std::uint32_t d)
{
    return static_cast<char>(d < 26 ? 'a' + d : '0' + (d - 26));
}

// Computes the next bias from the delta just written, so that the following delta needs few
// digits. For a first delta of 745 over 6 points: 745 / 700 is 1, 1 / 6 adds 0, and 36 * 1 / 39
// gives bias 0.
std::uint32_t Adapt(std::uint32_t delta, std::uint32_t points, bool first)
{
    constexpr std::uint32_t base = 36, tmin = 1, tmax = 26, skew = 38, damp = 700;
    delta = first ? delta / damp : delta / 2;
    delta += delta / points;
    std::uint32_t k = 0;
    while (delta > ((base - tmin) * tmax) / 2) {
        delta /= base - tmin;
        k += base;
    }
    return k + (base - tmin + 1) * delta / (delta + skew);
}

// Punycode of one label's code points.
std::optional<std::string> Punycode(const std::vector<char32_t>& input)
{
    constexpr std::uint32_t base = 36, tmin = 1, tmax = 26;
    std::string output;
    for (char32_t c : input)
        if (c < 0x80)
            output += static_cast<char>(c);
    const auto basicCount = static_cast<std::uint32_t>(output.size());
    // Counts the code points already written; the ASCII ones went out first, in their original
    // order.
    std::uint32_t handled = basicCount;
    if (basicCount > 0)
        output += '-';
    std::uint32_t n = 0x80, delta = 0, bias = 72;
    while (handled < input.size()) {
        std::uint32_t m = 0xFFFFFFFF;
        for (char32_t c : input)
            if (c >= n && c < m)
                m = c;
        // Multiplied in 64 bits so that the check below sees the true product before it is added
        // to the 32-bit delta.
        const std::uint64_t grow = static_cast<std::uint64_t>(m - n) * (handled + 1);
        if (grow > 0xFFFFFFFFu - delta)
            return std::nullopt;
        delta += static_cast<std::uint32_t>(grow);
        n = m;
        // Input order matters here: each smaller code point moves the insertion position on by
        // one, and a delta that wraps to zero ends the encoding.
        for (char32_t c : input) {
            if (c < n && ++delta == 0)
                return std::nullopt;
            if (c == n) {
                // Delta is written as a variable-length number, lowest digit first. For "bücher"
                // it is 124 * 6 = 744, plus one for the 'b', so 745 yields the digits 10, 21 and
                // 0, which are "kva".
                std::uint32_t q = delta;
                for (std::uint32_t k = base;; k += base) {
                    // Clamps k - bias to the range 1 to 26; testing k <= bias first keeps the
                    // unsigned subtraction from wrapping.
                    const std::uint32_t t = k <= bias ? tmin : (k >= bias + tmax ? tmax : k - bias);
                    if (q < t)
                        break;
                    output += EncodeDigit(t + (q - t) % (base - t));
                    q = (q - t) / (base - t);
                }
                output += EncodeDigit(q);
                bias = Adapt(delta, handled + 1, handled == basicCount);
                delta = 0;
                ++handled;
            }
        }
        ++delta;
        ++n;
    }
    return output;
}

} // namespace

std::optional<std::string> RegexUtilities::DomainToAscii(std::string_view domain)
{
    if (!Utf8::IsValid(domain))
        return std::nullopt;
    std::string result;
    std::size_t start = 0;
    while (start <= domain.size()) {
        auto dot = domain.find('.', start);
        if (dot == std::string_view::npos)
            dot = domain.size();
        const auto label = domain.substr(start, dot - start);
        const bool last = dot == domain.size();
        if (label.empty()) {
            // Only a single trailing dot may leave an empty label behind.
            if (!last || start == 0)
                return std::nullopt;
            result += '.';
            break;
        }
        std::vector<char32_t> points;
        bool ascii = true;
        for (std::size_t position = 0; position < label.size();) {
            const char32_t c = Utf8::ToLower(Utf8::DecodeNext(label, position));
            ascii = ascii && c < 0x80;
            points.push_back(c);
        }
        std::string encoded;
        if (ascii) {
            // The label is copied as written, so "Mail" keeps its capital; lower-casing shows only
            // in Punycode labels.
            encoded.assign(label);
        } else {
            auto punycode = Punycode(points);
            if (!punycode)
                return std::nullopt;
            encoded = "xn--" + *punycode;
        }
        if (encoded.size() > MaxLabelLength)
            return std::nullopt;
        if (!result.empty())
            result += '.';
        result += encoded;
        if (last)
            break;
        start = dot + 1;
    }
    if (result.empty() || result.size() > MaxDomainLength)
        return std::nullopt;
    return result;
}

bool RegexUtilities::IsValidEmail(std::string_view email)
{
    if (StringExtensions::IsNullOrEmptyOrWhiteSpace(email))
        return false;
    const auto at = email.find('@');
    if (at == std::string_view::npos)
        return false;
    const auto local = email.substr(0, at);
    const auto domain = DomainToAscii(email.substr(at + 1));
    if (!domain)
        return false;

    auto isPlain = [](std::string_view part) {
        for (std::size_t position = 0; position < part.size();) {
            const char32_t c = Utf8::DecodeNext(part, position);
            if (c == '@' || Utf8::IsWhiteSpace(c))
                return false;
        }
        return true;
    };
    // A second '@' ends up in the domain part, because the split is at the first one, and is
    // refused here along with blanks.
    if (local.empty() || !isPlain(local) || !isPlain(*domain))
        return false;
    // A dot with at least one character on each side somewhere in the domain.
    const auto dot = domain->find('.', 1);
    return dot != std::string::npos && dot + 1 < domain->size();
}

} // namespace Orvane
