/*
 * Turns UTF-8 text with tags into UTF-16 units, each carrying an index into a list of styles, plus
 * lists of link targets and sprites. ParseRichText splits the source at angle brackets;
 * Parser::Tag changes the current style, and Parser::Unit stamps that style on each unit appended.
 * A tag that Tag refuses is shown as text. Each kind of tag has its own counter or stack, so tags
 * may overlap without nesting, and those left open simply last to the end.
 */
#include "platform/text/RichText.h"

#include <charconv>
#include <cstdlib>

#include "platform/text/Utf.h"

namespace Platform {

namespace {

// Cuts spaces and tabs only. The result is a view into the caller's text, as it is for Unquote.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

// Takes off one matching pair of quotes after trimming; a single or mismatched quote stays, and so
// do spaces inside the quotes.
std::string_view Unquote(std::string_view s)
{
    s = Trim(s);
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
        return s.substr(1, s.size() - 2);
    }
    return s;
}

// Folds ASCII letters only, so the result does not depend on the locale.
bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// The whole text must be a number: "12x" fails, although out may already hold 12, so callers must
// not use out after false. A leading plus sign or space fails too.
bool ParseFloat(std::string_view s, float& out)
{
    if (s.empty()) {
        return false;
    }
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

std::optional<Color32> ParseColor(std::string_view value)
{
    value = Unquote(value);
    if (!value.empty() && value.front() == '#') {
        std::string_view hex = value.substr(1);
        // Checking the length first also keeps the digits within the array of eight.
        if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) {
            return std::nullopt;
        }
        unsigned digits[8] = {};
        for (std::size_t i = 0; i < hex.size(); ++i) {
            const char c = hex[i];
            if (c >= '0' && c <= '9') {
                digits[i] = static_cast<unsigned>(c - '0');
            } else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') {
                // Setting bit 0x20 lowers an ASCII letter, so both 'B' and 'b' give 11.
                digits[i] = static_cast<unsigned>((c | 0x20) - 'a' + 10);
            } else {
                return std::nullopt;
            }
        }
        const bool shortForm = hex.size() <= 4;
        // A short digit is repeated and long ones are paired: "#F80" gives 255, 136, 0, and the
        // "B8" in "#FFB82E" gives 11 * 16 + 8 = 184.
        const auto channel = [&](std::size_t i) {
            return static_cast<std::uint8_t>(shortForm ? digits[i] * 17 : digits[2 * i] * 16 + digits[2 * i + 1]);
        };
        const std::size_t channels = shortForm ? hex.size() : hex.size() / 2;
        // Three channels mean an opaque colour; only the four and eight digit forms carry alpha.
        return Color32{channel(0), channel(1), channel(2), channels == 4 ? channel(3) : std::uint8_t{255}};
    }
    struct Named {
        std::string_view name;
        Color32 color;
    };
    static constexpr Named names[] = {
        {"black", {0, 0, 0, 255}},      {"white", {255, 255, 255, 255}}, {"red", {255, 0, 0, 255}},
        {"green", {0, 255, 0, 255}},    {"blue", {0, 0, 255, 255}},      {"yellow", {255, 255, 0, 255}},
        {"orange", {255, 128, 0, 255}}, {"purple", {160, 32, 240, 255}},
    };
    for (const Named& n : names) {
        if (EqualsIgnoreCase(value, n.name)) {
            return n.color;
        }
    }
    return std::nullopt;
}

// "#7F": two hex digits.
std::optional<std::uint8_t> ParseAlpha(std::string_view value)
{
    value = Unquote(value);
    if (value.size() != 3 || value.front() != '#') {
        return std::nullopt;
    }
    unsigned result = 0;
    for (const char c : value.substr(1)) {
        unsigned digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') {
            digit = static_cast<unsigned>((c | 0x20) - 'a' + 10);
        } else {
            return std::nullopt;
        }
        // For "#7F" this runs 7, then 7 * 16 + 15 = 127.
        result = result * 16 + digit;
    }
    return static_cast<std::uint8_t>(result);
}

// "40", "+4", "-4", "150%", "1.5em"; relative forms apply to the size in force.
bool ParseSize(std::string_view value, float current, float base, float& out)
{
    value = Unquote(value);
    if (value.empty()) {
        return false;
    }
    float number = 0;
    if (value.back() == '%') {
        if (!ParseFloat(value.substr(0, value.size() - 1), number)) {
            return false;
        }
        // Percent and em scale the base size, not the current one: with base 40, both "150%" and
        // "1.5em" give 60 even inside another size tag.
        out = base * number / 100.0f;
    } else if (value.size() > 2 && EqualsIgnoreCase(value.substr(value.size() - 2), "em")) {
        if (!ParseFloat(value.substr(0, value.size() - 2), number)) {
            return false;
        }
        out = base * number;
    } else if (value.front() == '+' || value.front() == '-') {
        // The sign is cut off first because ParseFloat accepts no leading plus.
        if (!ParseFloat(value.substr(1), number)) {
            return false;
        }
        // Signed steps start from the current size, so a "+4" nested in a "+4" takes 40 to 44 and
        // then 48.
        out = current + (value.front() == '+' ? number : -number);
    } else {
        if (value.size() > 2 && EqualsIgnoreCase(value.substr(value.size() - 2), "px")) {
            value.remove_suffix(2);
        }
        if (!ParseFloat(value, out)) {
            return false;
        }
    }
    // Refuses zero, negative and huge results, such as "-50" at size 40. NaN fails the comparison
    // as well.
    return out > 0.0f && out < 100000.0f;
}

// Holds the style in force and the open tags while writing into the caller's StyledText, which
// must outlive it.
class Parser {
public:
    Parser(StyledText& out, float fontSize) : _out(out), _base(fontSize) { _current.size = fontSize; }

    // True when the tag was understood and applied.
    bool Tag(std::string_view tag)
    {
        const bool closing = !tag.empty() && tag.front() == '/';
        if (closing) {
            tag.remove_prefix(1);
        }
        // The name ends at the first "=" or space: "color=#F00" splits into "color" and "=#F00",
        // while "sprite name=x" leaves " name=x" and has no value.
        const std::size_t split = tag.find_first_of("= ");
        const std::string_view name = tag.substr(0, split);
        const std::string_view rest = split == std::string_view::npos ? std::string_view{} : tag.substr(split);
        const bool hasValue = !rest.empty() && rest.front() == '=';
        const std::string_view value = hasValue ? rest.substr(1) : std::string_view{};

        if (EqualsIgnoreCase(name, "b") || EqualsIgnoreCase(name, "i")) {
            if (!Trim(rest).empty()) {
                return false;
            }
            int& depth = name[0] == 'b' || name[0] == 'B' ? _bold : _italic;
            // Counting depth keeps the inner part of doubled tags bold after one close. Stopping
            // at 0 means a stray closing tag does not cancel the next opening one.
            depth = closing ? std::max(0, depth - 1) : depth + 1;
            _current.bold = BoldNow();
            _current.italic = _italic > 0;
            return Changed();
        }
        // Only the face's weight is taken from a font name: the text stack has one family.
        if (EqualsIgnoreCase(name, "font")) {
            // A name without "Bold" pushes false, which hides an outer bold font until it is
            // closed but does not undo an open b tag; see BoldNow.
            std::optional<bool> bold;
            if (hasValue && !Unquote(value).empty())
                bold = Unquote(value).find("Bold") != std::string_view::npos;
            return Pushed(closing, hasValue, _fonts, bold, [this](const auto&) { _current.bold = BoldNow(); });
        }
        if (EqualsIgnoreCase(name, "color")) {
            return Pushed(closing, hasValue, _colors, ParseColor(value), [this](const auto& c) { _current.color = c; });
        }
        // Alpha has no stack: it holds until the next alpha tag, colour tags leave it alone, and a
        // closing alpha tag falls through to the refusal at the end.
        if (!closing && EqualsIgnoreCase(name, "alpha")) {
            const std::optional<std::uint8_t> alpha = ParseAlpha(value);
            if (!hasValue || !alpha) {
                return false;
            }
            _current.alpha = alpha;
            return Changed();
        }
        if (EqualsIgnoreCase(name, "size")) {
            float size = 0;
            std::optional<float> parsed;
            if (hasValue && ParseSize(value, _current.size, _base, size)) {
                parsed = size;
            }
            // With no size tag left open the style returns to the base size.
            return Pushed(closing, hasValue, _sizes, parsed,
                          [this](const auto& s) { _current.size = s.value_or(_base); });
        }
        if (EqualsIgnoreCase(name, "link")) {
            std::optional<int> link;
            if (hasValue) {
                // Each opening link adds its own entry, even for a repeated target, and the style
                // stores its index; -1 means no link.
                _out.links.emplace_back(Unquote(value));
                link = static_cast<int>(_out.links.size()) - 1;
            }
            return Pushed(closing, hasValue, _links, link, [this](const auto& l) { _current.link = l.value_or(-1); });
        }
        if (!closing && EqualsIgnoreCase(name, "sprite")) {
            return Sprite(rest);
        }
        return false;
    }

    // A style is added only when it differs from the last one, so a run shares one entry.
    // "a<b>b</b>c" stores three styles with indices 0, 1, 2: the return to plain is a new entry.
    // Text and styleOfUnit grow together and must stay the same length.
    void Unit(char16_t unit)
    {
        if (_out.styles.empty() || !(_out.styles.back() == _current)) {
            _out.styles.push_back(_current);
        }
        _out.text.push_back(unit);
        _out.styleOfUnit.push_back(static_cast<std::uint32_t>(_out.styles.size() - 1));
    }

private:
    // Shared by the tags that restore an outer value on closing. Opening needs a parsed value,
    // closing must have none, and a close with nothing open is accepted and gives the default.
    template <class T, class Apply>
    bool Pushed(bool closing, bool hasValue, std::vector<std::optional<T>>& stack, std::optional<T> parsed, Apply apply)
    {
        if (closing) {
            if (hasValue) {
                return false;
            }
            if (!stack.empty()) {
                stack.pop_back();
            }
        } else {
            if (!parsed) {
                return false;
            }
            stack.push_back(parsed);
        }
        // The stack is changed first because apply may read it, as BoldNow does with the fonts. An
        // empty optional tells apply that nothing is open.
        apply(stack.empty() ? std::optional<T>{} : stack.back());
        return Changed();
    }

    bool Sprite(std::string_view attributes)
    {
        // <sprite name=x>, <sprite name="x">, <sprite="asset" name="x">
        const std::size_t at = attributes.find("name=");
        if (at == std::string_view::npos) {
            return false;
        }
        // Skips the five characters of "name=".
        std::string_view value = Trim(attributes.substr(at + 5));
        if (!value.empty() && (value.front() == '"' || value.front() == '\'')) {
            // The closing quote must be the same character as the opening one, which lets a quoted
            // name contain spaces; an unquoted name ends at the first space.
            const std::size_t end = value.find(value.front(), 1);
            if (end == std::string_view::npos) {
                return false;
            }
            value = value.substr(1, end - 1);
        } else {
            value = value.substr(0, value.find(' '));
        }
        if (value.empty()) {
            return false;
        }
        // The position is taken before the mark is appended, so it is the mark's own index: after
        // "ab" it is 2.
        _out.sprites.push_back({_out.text.size(), std::string(value)});
        Unit(StyledText::SpriteMark);
        return true;
    }

    static bool Changed() { return true; }
    bool BoldNow() const { return _bold > 0 || (!_fonts.empty() && _fonts.back().value_or(false)); }

    StyledText& _out;
    float _base;
    TextStyle _current;
    int _bold = 0;
    int _italic = 0;
    std::vector<std::optional<Color32>> _colors;
    std::vector<std::optional<bool>> _fonts;
    std::vector<std::optional<float>> _sizes;
    std::vector<std::optional<int>> _links;
};

} // namespace

// With richText false no "<" is looked for, and the whole source is taken as text.
StyledText ParseRichText(std::string_view source, float fontSize, bool richText)
{
    StyledText out;
    // Valid UTF-8 gives no more UTF-16 units than it has bytes, so the source size is enough room
    // for plain text.
    out.text.reserve(source.size());
    out.styleOfUnit.reserve(source.size());
    Parser parser(out, fontSize);
    const auto appendText = [&](std::string_view text) {
        for (std::size_t pos = 0; pos < text.size();) {
            const char32_t c = DecodeUtf8(text, pos);
            if (c >= 0x10000) {
                // Characters beyond 16 bits become a surrogate pair, both halves in the same
                // style: 0x1F600 leaves 0xF600, which gives 0xD83D and 0xDE00.
                const char32_t v = c - 0x10000;
                parser.Unit(static_cast<char16_t>(0xD800 + (v >> 10)));
                parser.Unit(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
            } else {
                parser.Unit(static_cast<char16_t>(c));
            }
        }
    };
    std::size_t pos = 0;
    while (pos < source.size()) {
        const std::size_t open = richText ? source.find('<', pos) : std::string_view::npos;
        if (open == std::string_view::npos) {
            appendText(source.substr(pos));
            break;
        }
        appendText(source.substr(pos, open - pos));
        const std::size_t close = source.find('>', open + 1);
        const std::size_t nextOpen = source.find('<', open + 1);
        // Another "<" before the ">" means this one opens no tag: in "a < b <i>c</i>" the first is
        // text and the second is read as a tag. Tag comes last in the test because it changes the
        // style when it succeeds.
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close) ||
            !parser.Tag(source.substr(open + 1, close - open - 1))) {
            // Not a tag we draw: the "<" is text and reading goes on after it.
            appendText("<");
            // Moves on by one character only, so tags inside the refused stretch are still found.
            pos = open + 1;
            continue;
        }
        pos = close + 1;
    }
    return out;
}

} // namespace Platform
