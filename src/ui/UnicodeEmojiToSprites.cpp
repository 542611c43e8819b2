#include "src/ui/UnicodeEmojiToSprites.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/text/EmojiSpriteSheet.h"
#include "platform/text/FontAsset.h"
#include "platform/text/SpriteAsset.h"
#include "platform/text/Utf.h"
#include "src/core/logging/Vessik.h"

namespace Orvane::UI {

namespace {

constexpr std::size_t NamePrefixLength = 7; // "emoji_u"

// One character of a UTF-8 text. Surrogates, which UTF-8 must not carry but some texts do
// (UTF-16 converted unit by unit), come as their own kind; a high one directly followed by a
// low one makes one code point, as a UTF-16 pair would.
struct Character {
    enum class Kind { Valid, BadSurrogate, Malformed };
    Kind kind = Kind::Valid;
    char32_t codePoint = 0;
    std::size_t length = 1; // bytes
    std::size_t units = 1; // UTF-16 units
};

bool IsContinuation(std::string_view text, std::size_t at)
{
    return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
}

// The code point of a well-formed sequence, surrogates included, with its length.
std::optional<std::pair<char32_t, std::size_t>> DecodeLoose(std::string_view text, std::size_t at)
{
    const auto b0 = static_cast<unsigned char>(text[at]);
    auto cont = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(text[at + i]) & 0x3F); };
    if (b0 < 0x80)
        return std::pair<char32_t, std::size_t>(b0, 1);
    if (b0 >= 0xC2 && b0 <= 0xDF && IsContinuation(text, at + 1))
        return std::pair<char32_t, std::size_t>(((b0 & 0x1Fu) << 6) | cont(1), 2);
    if (b0 >= 0xE0 && b0 <= 0xEF && IsContinuation(text, at + 1) && IsContinuation(text, at + 2)) {
        const char32_t cp = ((b0 & 0x0Fu) << 12) | (cont(1) << 6) | cont(2);
        if (cp >= 0x800)
            return std::pair<char32_t, std::size_t>(cp, 3);
        return std::nullopt;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4 && IsContinuation(text, at + 1) && IsContinuation(text, at + 2) &&
        IsContinuation(text, at + 3)) {
        const char32_t cp = ((b0 & 0x07u) << 18) | (cont(1) << 12) | (cont(2) << 6) | cont(3);
        if (cp >= 0x10000 && cp <= 0x10FFFF)
            return std::pair<char32_t, std::size_t>(cp, 4);
    }
    return std::nullopt;
}

bool IsHighSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char32_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

Character Read(std::string_view text, std::size_t at, std::optional<char32_t>* nextUnit = nullptr)
{
    const auto decoded = DecodeLoose(text, at);
    if (!decoded)
        return Character{Character::Kind::Malformed, static_cast<unsigned char>(text[at]), 1, 1};
    const auto [cp, length] = *decoded;
    if (!IsHighSurrogate(cp) && !IsLowSurrogate(cp))
        return Character{Character::Kind::Valid, cp, length, cp >= 0x10000 ? 2u : 1u};
    std::optional<char32_t> next;
    if (at + length < text.size()) {
        const auto following = DecodeLoose(text, at + length);
        next = following ? following->first : static_cast<char32_t>(static_cast<unsigned char>(text[at + length]));
        if (IsHighSurrogate(cp) && following && IsLowSurrogate(following->first))
            return Character{Character::Kind::Valid, 0x10000 + ((cp - 0xD800) << 10) + (following->first - 0xDC00),
                             length + following->second, 2};
    }
    if (nextUnit)
        *nextUnit = next;
    return Character{Character::Kind::BadSurrogate, cp, length, 1};
}

// Says where and which units, never the text itself: texts may be anyone's words.
void LogBadSurrogate(std::size_t unitIndex, char32_t unit, std::optional<char32_t> next)
{
    Vessik::LogError(
        "Conversion to UTF-32 failed. Input string appears to be an invalid unicode sequence.\nPosition: " +
            std::to_string(unitIndex) + "\nLow: " + EmojiAddress::Hex4(unit) +
            ", high: " + (next ? EmojiAddress::Hex4(*next) : std::string()) + "\nException: " +
            (IsHighSurrogate(unit) ? "a high surrogate without its low one" : "a low surrogate without its high one"),
        UnicodeEmojiToSprites::LogChannel);
}

void AppendCharacter(std::string& out, std::string_view text, std::size_t at, const Character& c)
{
    if (c.kind == Character::Kind::Valid && c.length == 6) // a surrogate pair, written as UTF-8 should be
        Platform::AppendUtf8(out, c.codePoint);
    else
        out.append(text.substr(at, c.length));
}

} // namespace

UnicodeEmojiToSprites::UnicodeEmojiToSprites() : _useDefaultSheet(true) { }

UnicodeEmojiToSprites::UnicodeEmojiToSprites(std::shared_ptr<Platform::SpriteAsset> spriteAsset)
    : _spriteAsset(std::move(spriteAsset)), _useDefaultSheet(false)
{
}

UnicodeEmojiToSprites::~UnicodeEmojiToSprites() = default;

void UnicodeEmojiToSprites::AddName(const std::string& name) const
{
    if (name.size() < NamePrefixLength + 1)
        return;
    // The whole name is read first, so a bad one leaves nothing half added.
    std::vector<char32_t> codePoints;
    std::string_view rest = std::string_view(name).substr(NamePrefixLength);
    while (true) {
        const std::size_t end = std::min(rest.find('_'), rest.size());
        unsigned value = 0;
        const auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + end, value, 16);
        if (end == 0 || ec != std::errc() || ptr != rest.data() + end || value > 0x10FFFF) {
            Vessik::LogError("Unable to read the emoji sprite name '" + name + "'; it is left out.", LogChannel);
            return;
        }
        codePoints.push_back(static_cast<char32_t>(value));
        if (end == rest.size())
            break;
        rest = rest.substr(end + 1);
    }
    EmojiAddress* node = _emojiAddressesRoot.get();
    for (std::size_t i = 0; i < codePoints.size(); ++i)
        node = &node->CreateCodePoint(codePoints[i], i + 1 == codePoints.size());
}

void UnicodeEmojiToSprites::EnsureTrie() const
{
    if (_emojiAddressesRoot)
        return;
    _emojiAddressesRoot = std::make_unique<EmojiAddress>();
    const std::shared_ptr<Platform::SpriteAsset> asset =
        _useDefaultSheet ? Platform::EmojiSpriteSheet::Default() : _spriteAsset;
    if (asset) {
        for (const std::string& name : asset->SpriteNames())
            AddName(name);
        for (const std::shared_ptr<Platform::SpriteAsset>& fallback : asset->Fallbacks())
            if (fallback)
                for (const std::string& name : fallback->SpriteNames())
                    AddName(name);
    }
    _emojiAddressesRoot->GenerateSubstitutionStrings();
}

std::string UnicodeEmojiToSprites::Transform(std::string text) const
{
    // The system sheet names no run of two ASCII characters (a keycap pairs its digit, "#" or "*"
    // with U+20E3) and no ASCII character is a symbol shown as a sprite alone, so a text of ASCII
    // alone comes back as it is. Such texts (the loading screen's among them) need no sheet.
    if (_useDefaultSheet &&
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return text;
    EnsureTrie();
    if (text.empty() || !_emojiAddressesRoot->HasChildren())
        return text;
    const std::string_view source = text;
    std::string out;
    out.reserve(source.size() + source.size() / 2);

    const EmojiAddress* node = _emojiAddressesRoot.get();
    std::optional<std::size_t> matchStart;
    std::size_t matchUnits = 0;
    auto closeMatch = [&] {
        const Character first = Read(source, *matchStart);
        // A lone digit, '#' or '*' only begins a keycap; other one-unit symbols are emoji.
        if (matchUnits == 1 && u_charType(static_cast<UChar32>(first.codePoint)) != U_OTHER_SYMBOL)
            AppendCharacter(out, source, *matchStart, first);
        else
            out += node->SubstitutionString();
        node = _emojiAddressesRoot.get();
        matchStart.reset();
        matchUnits = 0;
    };

    std::size_t at = 0;
    std::size_t unitIndex = 0;
    while (at < source.size()) {
        std::optional<char32_t> nextUnit;
        const Character c = Read(source, at, &nextUnit);
        if (c.kind == Character::Kind::BadSurrogate) {
            LogBadSurrogate(unitIndex, c.codePoint, nextUnit);
            at += c.length;
            unitIndex += c.units;
            continue;
        }
        const EmojiAddress* next = c.kind == Character::Kind::Valid ? node->CheckCodePoint(c.codePoint) : nullptr;
        if (next) {
            if (!matchStart)
                matchStart = at;
            node = next;
            matchUnits += c.units;
            at += c.length;
            unitIndex += c.units;
        } else if (!matchStart) {
            AppendCharacter(out, source, at, c);
            at += c.length;
            unitIndex += c.units;
        } else {
            closeMatch(); // and read the same character again from the root
        }
    }
    if (matchStart)
        closeMatch();
    return out;
}

std::string UnicodeEmojiToSprites::TransformAndStripUnsupported(std::string source,
                                                                const Platform::FontAsset* font) const
{
    if (source.empty())
        return source;
    std::string text = Transform(std::move(source));
    if (!font)
        return text;
    std::u32string missing;
    if (font->HasCharacters(text, &missing) || missing.empty())
        return text;
    const auto isMissing = [&](char32_t c) { return missing.find(c) != std::u32string::npos; };
    const std::string_view view = text;
    std::string out;
    out.reserve(view.size());
    std::size_t at = 0;
    while (at < view.size()) {
        if (view[at] == '<') {
            const std::size_t close = view.find('>', at);
            if (close != std::string_view::npos) {
                out.append(view.substr(at, close - at + 1));
                at = close + 1;
                continue;
            }
            // An unclosed "<" opens no tag: it is a character like any other.
        }
        const Character c = Read(view, at);
        const char32_t shown = c.kind == Character::Kind::Malformed ? U'\uFFFD' : c.codePoint;
        if (c.kind != Character::Kind::BadSurrogate && !isMissing(shown))
            AppendCharacter(out, view, at, c);
        at += c.length;
    }
    return out;
}

} // namespace Orvane::UI
