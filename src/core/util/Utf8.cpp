/*
 * Converts between UTF-8 bytes and code points, and maps or classifies single code points. Strict
 * decoding sits in one routine, which the lenient decoder and the validity check both use, so they
 * agree on what is malformed. Case mapping handles ASCII directly and asks a shared locale for the
 * rest.
 */
#include "src/core/util/Utf8.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

namespace Orvane {

namespace {

// The full Unicode case tables come with the C.UTF-8 locale; without it only ASCII maps.
locale_t UnicodeLocale()
{
    // Created on first use and kept for the life of the process, so it is never freed. A failed
    // creation leaves a null locale, which the case functions test for.
    static const locale_t locale = [] {
        locale_t created = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        return created;
    }();
    return locale;
}

} // namespace

char32_t Utf8::DecodeNext(std::string_view text, std::size_t& position)
{
    char32_t codePoint;
    // A failed attempt leaves the position untouched, so the step of one byte starts from the bad
    // lead byte.
    if (!TryDecodeNext(text, position, codePoint)) {
        ++position;
        return Invalid;
    }
    return codePoint;
}

bool Utf8::TryDecodeNext(std::string_view text, std::size_t& position, char32_t& codePoint)
{
    // The caller must keep position below text.size(); it is not checked here. The high bits of
    // the lead byte give the length, and its low bits start the value.
    const auto lead = static_cast<unsigned char>(text[position]);
    int length;
    char32_t value;
    if (lead < 0x80) {
        ++position;
        codePoint = lead;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        return false;
    }
    if (position + length > text.size())
        return false;
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[position + i]);
        if ((next & 0xC0) != 0x80)
            return false;
        // Each continuation byte adds six bits: E2 82 AC starts with 2, becomes 0x82, then 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    // Smallest value that needs each length, indexed by the length. It rejects overlong forms: C0
    // 80 decodes to 0, below the 0x80 that two bytes require. Surrogates and values above 0x10FFFF
    // fail as well.
    static constexpr char32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < minimum[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return false;
    // The outputs are written only once the whole sequence has passed, so a failure changes
    // neither of them.
    position += length;
    codePoint = value;
    return true;
}

void Utf8::Append(std::string& out, char32_t c)
{
    // The value is not validated, so surrogates are encoded like other three-byte values. The euro
    // sign, 0x20AC, becomes E2 82 AC.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool Utf8::IsValid(std::string_view text)
{
    std::size_t position = 0;
    char32_t codePoint;
    while (position < text.size())
        if (!TryDecodeNext(text, position, codePoint))
            return false;
    return true;
}

char32_t Utf8::ToUpper(char32_t c)
{
    if (c < 0x80)
        return c >= 'a' && c <= 'z' ? c - 32 : c;
    // Maps one code point to one, so an uppercase form that needs several characters cannot be
    // produced. Without the locale, the input comes back unchanged.
    if (auto locale = UnicodeLocale())
        return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), locale));
    return c;
}

char32_t Utf8::ToLower(char32_t c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + 32 : c;
    if (auto locale = UnicodeLocale())
        return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), locale));
    return c;
}

bool Utf8::IsWhiteSpace(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

} // namespace Orvane
