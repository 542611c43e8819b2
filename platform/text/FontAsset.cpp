/*
 * Chooses the face that draws a character. An asset looks in its styled face, then in its regular
 * face, then in its fallbacks in order, each of which does the same; bold and italic that the
 * chosen face lacks are returned as flags for synthetic styles. HasCharacter and HasCharacters
 * build on this search to tell whether text can be drawn. Default puts together the shared font
 * and its fallback list.
 */
#include "platform/text/FontAsset.h"

#include <algorithm>

#include "platform/text/FontLibrary.h"
#include "platform/text/Utf.h"

namespace Platform {

namespace {

// Format controls a font need not draw.
bool IsInvisibleControl(char32_t c)
{
    return c < 0x20 || c == 0x7F || (c >= 0x200B && c <= 0x200F) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF;
}

} // namespace

FontAsset::FontAsset(std::string name, std::shared_ptr<FontFace> regular, std::shared_ptr<FontFace> bold,
                     std::shared_ptr<FontFace> italic, std::shared_ptr<FontFace> boldItalic)
    : _name(std::move(name)), _regular(std::move(regular)), _bold(std::move(bold)), _italic(std::move(italic)),
      _boldItalic(std::move(boldItalic))
{
}

std::shared_ptr<FontAsset> FontAsset::FromFiles(std::string name, std::string_view regular, std::string_view bold,
                                                std::string_view italic, std::string_view boldItalic)
{
    FontLibrary& library = FontLibrary::Shared();
    auto face = library.Face(regular);
    if (!face) {
        return nullptr;
    }
    // A style file that is not found leaves its face null too, and StyleFace then asks for a
    // synthetic style; only the regular face is required.
    const auto optional = [&library](std::string_view file) { return file.empty() ? nullptr : library.Face(file); };
    return std::make_shared<FontAsset>(std::move(name), std::move(face), optional(bold), optional(italic),
                                       optional(boldItalic));
}

std::shared_ptr<FontAsset> FontAsset::Default()
{
    static const std::shared_ptr<FontAsset> font = [] {
        auto primary = FromFiles("Noto Sans", "NotoSans-Regular.ttf", "NotoSans-Bold.ttf", "NotoSans-Italic.ttf",
                                 "NotoSans-BoldItalic.ttf");
        auto dejaVu = FromFiles("DejaVu Sans", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                "DejaVuSans-BoldOblique.ttf");
        if (!primary) {
            return dejaVu;
        }
        // Elements of a braced list are const, so the loop takes a copy that can be moved from.
        // DejaVu Sans comes last and is thus asked only for what the others lack.
        for (auto fallback : {FromFiles("Noto Sans Arabic", "NotoSansArabic-Regular.ttf", "NotoSansArabic-Bold.ttf"),
                              FromFiles("Noto Sans Hebrew", "NotoSansHebrew-Regular.ttf", "NotoSansHebrew-Bold.ttf"),
                              FromFiles("Noto Sans Thai", "NotoSansThai-Regular.ttf", "NotoSansThai-Bold.ttf"),
                              FromFiles("Noto Sans Symbols", "NotoSansSymbols-Regular.ttf"),
                              FromFiles("Noto Sans Symbols 2", "NotoSansSymbols2-Regular.ttf"), dejaVu}) {
            if (fallback) {
                primary->AddFallback(std::move(fallback));
            }
        }
        return primary;
    }();
    return font;
}

void FontAsset::AddFallback(std::shared_ptr<FontAsset> fallback)
{
    // Refuses itself as a fallback; longer cycles can be formed and are cut off by the depth limit
    // in FindFace.
    if (fallback && fallback.get() != this) {
        _fallbacks.push_back(std::move(fallback));
    }
}

FaceChoice FontAsset::StyleFace(bool bold, bool italic) const
{
    if (bold && italic && _boldItalic) {
        return {_boldItalic.get(), false, false};
    }
    // Bold goes before italic when there is no bold italic face. With both asked for, a real bold
    // face is slanted; if only an italic one exists, it is emboldened instead.
    if (bold && _bold) {
        return {_bold.get(), false, italic};
    }
    if (italic && _italic) {
        return {_italic.get(), bold, false};
    }
    return {_regular.get(), bold, italic};
}

FaceChoice FontAsset::FindFace(char32_t codepoint, bool bold, bool italic) const
{
    return FindFace(codepoint, bold, italic, 0);
}

FaceChoice FontAsset::FindFace(char32_t codepoint, bool bold, bool italic, int depth) const
{
    FaceChoice choice = StyleFace(bold, italic);
    if (choice.face->HasGlyph(codepoint)) {
        return choice;
    }
    // A style face may lack what the regular face has.
    if (choice.face != _regular.get() && _regular->HasGlyph(codepoint)) {
        return {_regular.get(), bold, italic};
    }
    // Fallback chains are data; a cycle must not recurse for ever.
    if (depth < 8) {
        // The style is passed on, so a bold character gets the fallback's own bold face where
        // there is one.
        for (const auto& fallback : _fallbacks) {
            FaceChoice found = fallback->FindFace(codepoint, bold, italic, depth + 1);
            if (found.face != nullptr) {
                return found;
            }
        }
    }
    return {};
}

bool FontAsset::HasCharacter(char32_t codepoint, bool searchFallbacks) const
{
    // Controls count as present here, but FindFace makes no exception for them and may return a
    // null face for one.
    if (IsInvisibleControl(codepoint) || _regular->HasGlyph(codepoint)) {
        return true;
    }
    return searchFallbacks && FindFace(codepoint, false, false).face != nullptr;
}

bool FontAsset::HasCharacters(std::string_view text, std::u32string* missing, bool searchFallbacks) const
{
    bool all = true;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = DecodeUtf8(text, pos);
        if (HasCharacter(c, searchFallbacks)) {
            continue;
        }
        all = false;
        if (missing == nullptr) {
            return false;
        }
        // The string is not cleared first, so characters it already held are not added again,
        // though they still make the result false.
        if (missing->find(c) == std::u32string::npos) {
            missing->push_back(c);
        }
    }
    return all;
}

} // namespace Platform
