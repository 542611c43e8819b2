#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/FontFace.h"
#include "platform/text/GlyphAtlas.h"

namespace Platform {

// The face chosen for a character and the synthetic styles it needs.
struct FaceChoice {
    const FontFace* face = nullptr;
    bool embolden = false;
    bool slant = false;
};

// A text font: a regular face with optional bold and italic faces, a fallback list searched
// in order for characters it lacks, and the glyph atlas its labels draw from (glyphs of the
// fallbacks go into the same atlas, so one label needs one texture).
class FontAsset {
public:
    FontAsset(std::string name, std::shared_ptr<FontFace> regular, std::shared_ptr<FontFace> bold = nullptr,
              std::shared_ptr<FontFace> italic = nullptr, std::shared_ptr<FontFace> boldItalic = nullptr);

    // The app's default: Noto Sans with fallbacks for Arabic, Hebrew, Thai and DejaVu Sans,
    // from the system font folders. Null when not even one face is installed.
    static std::shared_ptr<FontAsset> Default();
    // A font from file names looked up in the system font folders; null when the regular one is missing.
    static std::shared_ptr<FontAsset> FromFiles(std::string name, std::string_view regular, std::string_view bold = {},
                                                std::string_view italic = {}, std::string_view boldItalic = {});

    const std::string& Name() const { return _name; }
    const FontFace& Regular() const { return *_regular; }
    const std::vector<std::shared_ptr<FontAsset>>& Fallbacks() const { return _fallbacks; }
    void AddFallback(std::shared_ptr<FontAsset> fallback);

    GlyphAtlas& Atlas() { return _atlas; }

    // The face of this asset for a style (the regular one with synthetic styles when needed).
    FaceChoice StyleFace(bool bold, bool italic) const;
    // The first face, here or in the fallbacks (depth first), that has the character; a
    // choice with a null face when none has it.
    FaceChoice FindFace(char32_t codepoint, bool bold, bool italic) const;

    // Whether every character of the UTF-8 text can be drawn; the missing ones (each once,
    // in order of appearance) go to `missing`. Line breaks and other controls count as present.
    bool HasCharacters(std::string_view text, std::u32string* missing = nullptr, bool searchFallbacks = true) const;
    bool HasCharacter(char32_t codepoint, bool searchFallbacks = true) const;

private:
    FaceChoice FindFace(char32_t codepoint, bool bold, bool italic, int depth) const;

    std::string _name;
    std::shared_ptr<FontFace> _regular;
    std::shared_ptr<FontFace> _bold;
    std::shared_ptr<FontFace> _italic;
    std::shared_ptr<FontFace> _boldItalic;
    std::vector<std::shared_ptr<FontAsset>> _fallbacks;
    GlyphAtlas _atlas;
};

} // namespace Platform
