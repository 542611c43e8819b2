/*
 * Turns emoji names into sprites drawn from a colour font. Build asks the font which single emoji,
 * flags, keycaps and skin tones it has and gives their names to a SpriteAsset, with a callback
 * that owns a Sheet. No pixels are made until that callback runs: it decodes the name to code
 * points, shapes them to one glyph, rasterizes it and scales it into the next free cell of a page
 * texture. SpriteName and CodePoints have to agree on the format, because the name is all that
 * reaches the callback.
 */
#include "platform/text/EmojiSpriteSheet.h"

#include <hb.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "platform/render/Texture2D.h"
#include "platform/text/FontLibrary.h"

namespace Platform {

namespace {

constexpr std::string_view Prefix = "emoji_u";
constexpr int PageSize = 1024;

// The one glyph a sequence shapes to, or 0 when the font has no single glyph for it.
std::uint32_t SingleGlyph(const FontFace& font, std::u32string_view codepoints)
{
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(codepoints.data()),
                        static_cast<int>(codepoints.size()), 0, static_cast<int>(codepoints.size()));
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font.HarfBuzzFont(), buffer, nullptr, 0);
    unsigned int count = 0;
    hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    std::uint32_t glyph = 0;
    // After shaping, the codepoint field holds a glyph index. More than one glyph means that the
    // font did not join the sequence, and index 0 is the missing glyph.
    if (count == 1 && infos[0].codepoint != 0) {
        glyph = infos[0].codepoint;
    }
    hb_buffer_destroy(buffer);
    return glyph;
}

class Sheet {
public:
    Sheet(std::shared_ptr<FontFace> font, int cellSize) : _font(std::move(font)), _cell(cellSize) { }

    // Keeps no record of names: a second call with the same name would take another cell, so reuse
    // is up to the caller. Names that fail return null before a cell is taken.
    std::shared_ptr<Sprite> Make(std::string_view name)
    {
        std::u32string codepoints = EmojiSpriteSheet::CodePoints(name);
        if (codepoints.empty()) {
            return nullptr;
        }
        // Names carry no U+FE0F, so they are first shaped as spelled. For "emoji_u0031_20e3" that
        // is U+0031 U+20E3, and the retry below shapes U+0031 U+FE0F U+20E3.
        std::uint32_t glyph = SingleGlyph(*_font, codepoints);
        if (glyph == 0) {
            // Keycaps and some symbols need the emoji presentation selector to ligate.
            codepoints.insert(codepoints.begin() + 1, U'\uFE0F');
            glyph = SingleGlyph(*_font, codepoints);
        }
        GlyphBitmap bitmap;
        if (glyph == 0 || !_font->Rasterize(glyph, 136, false, false, bitmap) || bitmap.width == 0) {
            return nullptr;
        }
        const int perRow = PageSize / _cell;
        // _used counts cells on the last page alone. With 64-pixel cells a page holds 16 * 16 =
        // 256, and the next sprite starts a new one.
        if (_pages.empty() || _used == perRow * perRow) {
            auto page = Texture2D::Create(PageSize, PageSize, "Emoji Sheet " + std::to_string(_pages.size()));
            // Draw writes just the scaled image, so the margins of a cell are transparent because
            // of this fill.
            page->Fill(Color32{0, 0, 0, 0});
            page->SetWrapMode(TextureWrapMode::Clamp);
            _pages.push_back(std::move(page));
            _used = 0;
        }
        Texture2D& page = *_pages.back();
        // With 64-pixel cells and _used at 17, the cell is in column 1 of row 1, at (64, 64).
        const int cx = (_used % perRow) * _cell;
        const int cy = (_used / perRow) * _cell;
        ++_used;
        Draw(bitmap, page, cx, cy);
        auto sprite = Sprite::Create(
            _pages.back(),
            Rect(static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(_cell), static_cast<float>(_cell)),
            Vector2(0.5f, 0.5f), static_cast<float>(_cell));
        sprite->SetName(std::string(name));
        return sprite;
    }

private:
    // Box-filters the bitmap into the cell, keeping its aspect and centring it.
    void Draw(const GlyphBitmap& bitmap, Texture2D& page, int cx, int cy) const
    {
        // The longer side fills the cell. A 128x96 bitmap in a 64-pixel cell has scale 0.5,
        // becomes 64x48 and is offset by 8 vertically to sit in the middle.
        const float scale = static_cast<float>(_cell) / static_cast<float>(std::max(bitmap.width, bitmap.height));
        const int w = std::max(1, static_cast<int>(bitmap.width * scale));
        const int h = std::max(1, static_cast<int>(bitmap.height * scale));
        const int ox = cx + (_cell - w) / 2;
        const int oy = cy + (_cell - h) / 2;
        for (int y = 0; y < h; ++y) {
            const int sy0 = static_cast<int>(y / scale);
            // Covers at least one source row even when enlarging: at scale 0.5, row 3 takes source
            // rows 6 and 7; at scale 2, row 1 takes source row 0.
            const int sy1 = std::min(bitmap.height, std::max(sy0 + 1, static_cast<int>((y + 1) / scale)));
            for (int x = 0; x < w; ++x) {
                const int sx0 = static_cast<int>(x / scale);
                const int sx1 = std::min(bitmap.width, std::max(sx0 + 1, static_cast<int>((x + 1) / scale)));
                // Averaged with alpha weights so that transparent edges do not darken colours.
                float r = 0, g = 0, b = 0, a = 0;
                int n = 0;
                for (int sy = sy0; sy < sy1; ++sy) {
                    for (int sx = sx0; sx < sx1; ++sx) {
                        const std::uint8_t* p = &bitmap.pixels[(static_cast<std::size_t>(sy) * bitmap.width + sx) * 4];
                        const float pa = p[3] / 255.0f;
                        // An opaque pixel with red 200 beside a fully transparent one gives r =
                        // 200 and a = 1 over n = 2, so the red stays 200 and the alpha becomes
                        // 128.
                        r += p[0] * pa;
                        g += p[1] * pa;
                        b += p[2] * pa;
                        a += pa;
                        ++n;
                    }
                }
                // NOLINTBEGIN(bugprone-incorrect-roundings): the alpha is never negative
                const Color32 c = a > 0 ? Color32{static_cast<std::uint8_t>(r / a), static_cast<std::uint8_t>(g / a),
                                                  static_cast<std::uint8_t>(b / a),
                                                  static_cast<std::uint8_t>(a / static_cast<float>(n) * 255.0f + 0.5f)}
                                        : Color32{0, 0, 0, 0};
                // NOLINTEND(bugprone-incorrect-roundings)
                // Bitmap rows run downwards, texture rows upwards.
                page.SetPixel32(ox + x, oy + (h - 1 - y), c);
            }
        }
    }

    std::shared_ptr<FontFace> _font;
    int _cell;
    std::vector<std::shared_ptr<Texture2D>> _pages;
    int _used = 0;
};

} // namespace

std::string EmojiSpriteSheet::SpriteName(std::u32string_view codepoints)
{
    std::string name(Prefix);
    bool first = true;
    for (char32_t c : codepoints) {
        if (c == 0xFE0F) {
            continue;
        }
        char hex[16];
        std::snprintf(hex, sizeof hex, "%s%04x", first ? "" : "_", static_cast<unsigned>(c));
        name += hex;
        first = false;
    }
    return name;
}

std::u32string EmojiSpriteSheet::CodePoints(std::string_view name)
{
    if (name.substr(0, Prefix.size()) != Prefix) {
        return {};
    }
    std::u32string out;
    std::string_view rest = name.substr(Prefix.size());
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('_'), rest.size());
        unsigned value = 0;
        const auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + end, value, 16);
        // from_chars stops at the first character that is not a hexadecimal digit, so ptr must
        // have reached the end of the part. An empty part, as in "emoji_u_1f600", fails too.
        if (ec != std::errc() || ptr != rest.data() + end || end == 0 || value > 0x10FFFF) {
            return {};
        }
        out.push_back(static_cast<char32_t>(value));
        if (end == rest.size()) {
            break;
        }
        rest = rest.substr(end + 1);
        if (rest.empty()) {
            return {}; // a name ending in "_"
        }
    }
    return out;
}

std::shared_ptr<SpriteAsset> EmojiSpriteSheet::Default()
{
    // Built on the first call and shared by all callers. A null result is kept as well, so a font
    // installed later is not noticed.
    static const std::shared_ptr<SpriteAsset> sheet = []() -> std::shared_ptr<SpriteAsset> {
        auto font = FontLibrary::Shared().Face("NotoColorEmoji.ttf");
        return font ? Build(font) : nullptr;
    }();
    return sheet;
}

std::shared_ptr<SpriteAsset> EmojiSpriteSheet::Build(std::shared_ptr<FontFace> font, int cellSize)
{
    if (!font) {
        return nullptr;
    }
    std::vector<std::string> names;
    hb_face_t* face = hb_font_get_face(font->HarfBuzzFont());
    hb_set_t* unicodes = hb_set_create();
    hb_face_collect_unicodes(face, unicodes);
    std::vector<char32_t> modifierBases;
    for (hb_codepoint_t c = HB_SET_VALUE_INVALID; hb_set_next(unicodes, &c);) {
        const auto cp = static_cast<UChar32>(c);
        // Digits, '#' and '*' are emoji only as keycaps; regional indicators only as flags.
        if (cp < 0xA9 || !u_hasBinaryProperty(cp, UCHAR_EMOJI) || (c >= 0x1F1E6 && c <= 0x1F1FF)) {
            continue;
        }
        names.push_back(SpriteName(std::u32string(1, static_cast<char32_t>(c))));
        if (u_hasBinaryProperty(cp, UCHAR_EMOJI_MODIFIER_BASE)) {
            modifierBases.push_back(static_cast<char32_t>(c));
        }
    }
    hb_set_destroy(unicodes);
    // Tries all 26 * 26 = 676 pairs of regional indicators and keeps those the font joins to one
    // glyph.
    for (char32_t a = 0x1F1E6; a <= 0x1F1FF; ++a) {
        for (char32_t b = 0x1F1E6; b <= 0x1F1FF; ++b) {
            const std::u32string flag{a, b};
            if (SingleGlyph(*font, flag) != 0) {
                names.push_back(SpriteName(flag));
            }
        }
    }
    for (char32_t key : std::u32string(U"#*0123456789")) {
        // Shaped with the selector but named without it; Sheet::Make puts it back when the plain
        // spelling gives no single glyph.
        const std::u32string keycap{key, U'\uFE0F', U'\u20E3'};
        if (SingleGlyph(*font, keycap) != 0) {
            names.push_back(SpriteName(keycap));
        }
    }
    for (char32_t base : modifierBases) {
        for (char32_t tone = 0x1F3FB; tone <= 0x1F3FF; ++tone) {
            const std::u32string toned{base, tone};
            if (SingleGlyph(*font, toned) != 0) {
                names.push_back(SpriteName(toned));
            }
        }
    }
    auto asset = std::make_shared<SpriteAsset>("Emoji");
    // The font is moved away here, so the probing above has to come first. The callback shares
    // ownership of the sheet and so keeps its font and pages alive.
    auto sheet = std::make_shared<Sheet>(std::move(font), cellSize);
    asset->SetSource([sheet](std::string_view name) { return sheet->Make(name); }, std::move(names));
    return asset;
}

} // namespace Platform
