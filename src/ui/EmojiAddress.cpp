/*
 * Builds a trie of emoji names and works out the sprite text for each node. All names go in
 * through CreateCodePoint first. GenerateSubstitutionStrings then walks the trie once, and nodes
 * added later have no text until it runs again. Lookups step from node to node with
 * CheckCodePoint.
 */
#include "src/ui/EmojiAddress.h"

#include <cstdio>

namespace Orvane::UI {

EmojiAddress& EmojiAddress::CreateCodePoint(char32_t codePoint, bool isValidSequenceEnd)
{
    std::unique_ptr<EmojiAddress>& child = _codePoints[codePoint];
    if (!child)
        child = std::make_unique<EmojiAddress>();
    // Or-ed so that the order of names does not matter: adding a longer name later cannot clear an
    // end set by a shorter one.
    child->_isValidSequenceEnd = child->_isValidSequenceEnd || isValidSequenceEnd;
    return *child;
}

const EmojiAddress* EmojiAddress::CheckCodePoint(char32_t codePoint) const
{
    if (codePoint == EmojiVariationSelector)
        return this;
    const auto found = _codePoints.find(codePoint);
    return found == _codePoints.end() ? nullptr : found->second.get();
}

std::string EmojiAddress::Tag(const std::string& path)
{
    return "<sprite name=emoji_u" + path + ">";
}

std::string EmojiAddress::Hex4(char32_t codePoint)
{
    char hex[16];
    // Pads but never cuts: 0x23 gives "0023" and 0x1f468 gives "1f468".
    std::snprintf(hex, sizeof hex, "%04x", static_cast<unsigned>(codePoint));
    return hex;
}

void EmojiAddress::GenerateSubstitutionStrings()
{
    for (auto& [codePoint, child] : _codePoints)
        child->Generate(*this, Hex4(codePoint));
}

void EmojiAddress::Generate(const EmojiAddress& root, const std::string& path)
{
    if (_isValidSequenceEnd) {
        _substitutionString = Tag(path);
    } else {
        // Only a prefix of longer names: the parts that begin some name show on their own, and
        // joiners and the like vanish.
        _substitutionString.clear();
        std::size_t start = 0;
        while (start <= path.size()) {
            // The last part has no '_' after it, so its end is the path's size, and the next start
            // passes that and ends the loop.
            const std::size_t end = std::min(path.find('_', start), path.size());
            const std::string part = path.substr(start, end - start);
            // For "1f468_200d", with only 1f468 directly under the root, the text is the tag of
            // 1f468 alone.
            if (!part.empty() && root._codePoints.contains(static_cast<char32_t>(std::stoul(part, nullptr, 16))))
                _substitutionString += Tag(part);
            start = end + 1;
        }
    }
    for (auto& [codePoint, child] : _codePoints)
        child->Generate(root, path + "_" + Hex4(codePoint));
}

} // namespace Orvane::UI
