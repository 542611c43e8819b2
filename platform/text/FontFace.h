#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct FT_FaceRec_;
struct hb_font_t;

namespace Platform {

// A rasterised glyph: 8-bit coverage (or RGBA for colour fonts), rows top to bottom, placed
// relative to the pen position on the baseline (left, top in pixels, y up).
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    bool color = false;
    // width * height bytes of coverage, or width * height * 4 RGBA bytes when color.
    std::vector<std::uint8_t> pixels;
};

// One font file: FreeType rasterises it, HarfBuzz shapes with it. Shaping runs in font units
// so that one shaped result serves every size. Main thread only.
class FontFace {
public:
    // Null (with the reason in *error) when the file cannot be read as a font.
    static std::shared_ptr<FontFace> Load(const std::string& path, std::string* error = nullptr);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& Path() const { return _path; }
    const std::string& FamilyName() const { return _family; }
    int UnitsPerEm() const { return _unitsPerEm; }
    // Typographic metrics in font units (descender negative).
    int Ascender() const { return _ascender; }
    int Descender() const { return _descender; }
    int LineGap() const { return _lineGap; }
    // True for bitmap colour fonts (emoji).
    bool HasColor() const { return _color; }

    // 0 when the font lacks the character.
    std::uint32_t GlyphIndex(char32_t codepoint) const;
    bool HasGlyph(char32_t codepoint) const { return GlyphIndex(codepoint) != 0; }

    hb_font_t* HarfBuzzFont() const { return _hbFont; }

    // Renders one glyph at a pixel size; synthetic bold and slant for faces without such a
    // style. False when FreeType cannot render it.
    bool Rasterize(std::uint32_t glyph, int pixelSize, bool embolden, bool slant, GlyphBitmap& out) const;

private:
    FontFace() = default;

    std::string _path;
    std::string _family;
    FT_FaceRec_* _face = nullptr;
    hb_font_t* _hbFont = nullptr;
    int _unitsPerEm = 1000;
    int _ascender = 800;
    int _descender = -200;
    int _lineGap = 0;
    bool _color = false;
};

} // namespace Platform
