#pragma once

#include <memory>
#include <string>
#include <unordered_map>

namespace Orvane::UI {

// A node of the emoji trie: one step per code point of the sprite names, with the text that
// replaces a match ending here.
class EmojiAddress {
public:
    static constexpr char32_t EmojiVariationSelector = 0xFE0F;

    // The child for the code point, made when missing; once any name ended there it stays an end.
    EmojiAddress& CreateCodePoint(char32_t codePoint, bool isValidSequenceEnd);
    // The next node for the code point: the node itself for U+FE0F, which is skipped in place;
    // null when the trie does not continue with it.
    const EmojiAddress* CheckCodePoint(char32_t codePoint) const;
    // Fills the substitution texts of the whole trie below this root.
    void GenerateSubstitutionStrings();

    const std::string& SubstitutionString() const { return _substitutionString; }
    bool IsValidSequenceEnd() const { return _isValidSequenceEnd; }
    bool HasChildren() const { return !_codePoints.empty(); }

    // "<sprite name=emoji_u" + path + ">".
    static std::string Tag(const std::string& path);
    // Lower-case hexadecimal of at least four digits.
    static std::string Hex4(char32_t codePoint);

private:
    void Generate(const EmojiAddress& root, const std::string& path);

    std::unordered_map<char32_t, std::unique_ptr<EmojiAddress>> _codePoints;
    std::string _substitutionString;
    bool _isValidSequenceEnd = false;
};

} // namespace Orvane::UI
