/*
 * Opens a font file with both FreeType and HarfBuzz: FreeType supplies the metrics and the
 * bitmaps, HarfBuzz the character lookup and the font used for shaping. Rasterize selects a size,
 * loads the glyph, applies the synthetic styles and copies the result to a GlyphBitmap, with one
 * byte of coverage per pixel, or four in straight RGBA for colour glyphs. Although const, it
 * changes the size, transform and glyph slot of the FreeType face, so calls on one face must not
 * overlap.
 */
#include "platform/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BITMAP_H
#include <hb.h>

#include <cmath>
#include <cstring>

namespace Platform {

namespace {

FT_Library Library()
{
    // Created on first use and kept for the rest of the run, since open faces depend on it. If
    // FreeType cannot start, this stays null and Load fails.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        FT_Init_FreeType(&lib);
        return lib;
    }();
    return library;
}

} // namespace

std::shared_ptr<FontFace> FontFace::Load(const std::string& path, std::string* error)
{
    FT_Library lib = Library();
    FT_Face face = nullptr;
    if (lib == nullptr || FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
        if (error != nullptr) {
            *error = "not a readable font file: " + path;
        }
        return nullptr;
    }
    std::shared_ptr<FontFace> result(new FontFace());
    result->_path = path;
    result->_face = face;
    result->_family = face->family_name != nullptr ? face->family_name : "";
    result->_color = FT_HAS_COLOR(face);
    if (FT_IS_SCALABLE(face)) {
        result->_unitsPerEm = face->units_per_EM;
        result->_ascender = face->ascender;
        result->_descender = face->descender;
        // The descender is normally negative, so subtracting it adds the depth: height 1200 with
        // 900 and -250 leaves a gap of 50. A height below that sum gives 0.
        result->_lineGap = std::max(0, face->height - (face->ascender - face->descender));
    } else if (face->num_fixed_sizes > 0) {
        // Bitmap-only faces: metrics of the first strike, in 26.6 pixels scaled to one em.
        FT_Select_Size(face, 0);
        result->_unitsPerEm = std::max(1, static_cast<int>(face->size->metrics.y_ppem));
        result->_ascender = static_cast<int>(face->size->metrics.ascender >> 6);
        result->_descender = static_cast<int>(face->size->metrics.descender >> 6);
    }

    hb_blob_t* blob = hb_blob_create_from_file(path.c_str());
    hb_face_t* hbFace = hb_face_create(blob, 0);
    // The face holds its own reference to the blob, and the font to the face, so the local ones
    // are released at once.
    hb_blob_destroy(blob);
    result->_hbFont = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
    // One unit per font unit, so that HarfBuzz positions are in the same units as the metrics
    // above.
    hb_font_set_scale(result->_hbFont, result->_unitsPerEm, result->_unitsPerEm);
    return result;
}

FontFace::~FontFace()
{
    if (_hbFont != nullptr) {
        hb_font_destroy(_hbFont);
    }
    if (_face != nullptr) {
        FT_Done_Face(_face);
    }
}

std::uint32_t FontFace::GlyphIndex(char32_t codepoint) const
{
    hb_codepoint_t glyph = 0;
    if (hb_font_get_nominal_glyph(_hbFont, codepoint, &glyph)) {
        return glyph;
    }
    return 0;
}

bool FontFace::Rasterize(std::uint32_t glyph, int pixelSize, bool embolden, bool slant, GlyphBitmap& out) const
{
    out = GlyphBitmap{};
    pixelSize = std::max(1, pixelSize);
    FT_Int32 flags = FT_LOAD_DEFAULT;
    if (_color) {
        flags |= FT_LOAD_COLOR;
        // Colour bitmap fonts only come in fixed strikes: take the one nearest the request.
        if (_face->num_fixed_sizes > 0) {
            int best = 0;
            for (int i = 1; i < _face->num_fixed_sizes; ++i) {
                // The strict comparison keeps the earlier strike on a tie. For a request of 136
                // with strikes of 109 and 160, the distances are 27 and 24, so 160 is taken.
                if (std::abs(_face->available_sizes[i].height - pixelSize) <
                    std::abs(_face->available_sizes[best].height - pixelSize)) {
                    best = i;
                }
            }
            FT_Select_Size(_face, best);
        }
    } else if (FT_Set_Pixel_Sizes(_face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        return false;
    }
    if (slant && !_color) {
        FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000}; // about 12 degrees
        FT_Set_Transform(_face, &shear, nullptr);
    }
    const bool loaded = FT_Load_Glyph(_face, glyph, flags) == 0;
    if (slant && !_color) {
        // The transform stays on the face, so it is undone before the result is looked at;
        // otherwise a failed load would leave later glyphs slanted.
        FT_Set_Transform(_face, nullptr, nullptr);
    }
    if (!loaded) {
        return false;
    }
    FT_GlyphSlot slot = _face->glyph;
    if (embolden && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // The strength is in 1/64 pixel: a size of 48 gives 96, which is 1.5 pixels, and from 16
        // down it stays at half a pixel.
        FT_Outline_Embolden(&slot->outline, std::max<FT_Pos>(32, static_cast<FT_Pos>(pixelSize) * 2));
    }
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
        return false;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_BGRA) {
        out.color = true;
        out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * 4);
        for (int y = 0; y < out.height; ++y) {
            const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
            for (int x = 0; x < out.width; ++x) {
                // Premultiplied BGRA to straight RGBA.
                const unsigned char* p = row + static_cast<std::ptrdiff_t>(x) * 4;
                std::uint8_t* q = &out.pixels[(static_cast<std::size_t>(y) * out.width + x) * 4];
                const int a = p[3];
                // With a = 128, a stored red of 64 becomes 64 * 255 / 128 = 127. The min keeps a
                // colour above its alpha from wrapping round in the byte.
                q[0] = static_cast<std::uint8_t>(a > 0 ? std::min(255, p[2] * 255 / a) : 0);
                q[1] = static_cast<std::uint8_t>(a > 0 ? std::min(255, p[1] * 255 / a) : 0);
                q[2] = static_cast<std::uint8_t>(a > 0 ? std::min(255, p[0] * 255 / a) : 0);
                q[3] = static_cast<std::uint8_t>(a);
            }
        }
        return true;
    }
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        FT_Bitmap converted;
        FT_Bitmap_Init(&converted);
        if (FT_Bitmap_Convert(Library(), &bitmap, &converted, 1) != 0) {
            FT_Bitmap_Done(Library(), &converted);
            return false;
        }
        // Mono bitmaps convert to levels 0..1.
        out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
        for (int y = 0; y < out.height; ++y) {
            for (int x = 0; x < out.width; ++x) {
                out.pixels[static_cast<std::size_t>(y) * out.width + x] =
                    converted.buffer[y * converted.pitch + x] != 0 ? 255 : 0;
            }
        }
        FT_Bitmap_Done(Library(), &converted);
        return true;
    }
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        // Rows are copied one by one because the pitch may differ from the width. A blank glyph
        // has no rows and still returns true, with width 0.
        std::memcpy(&out.pixels[static_cast<std::size_t>(y) * out.width],
                    bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch, static_cast<std::size_t>(out.width));
    }
    return true;
}

} // namespace Platform
