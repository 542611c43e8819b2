/*
 * Turns a string and its settings into a layout, and the layout into glyph quads plus sprite quads
 * handed to child graphics. Setters that change something end in Changed, which drops the cached
 * layout and preferred sizes and marks the mesh and parent layout for a rebuild. Layout() then
 * works lazily, and OnPopulateMesh, link lookup and the size queries share its result where it
 * fits. WatchAtlas ties the label to its font's atlas, whose growth makes the built mesh stale.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Canvas.h"
#include "platform/scene/LayoutRebuilder.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"

namespace Platform {

namespace {

// Glyphs larger than this are scaled up from this size rather than filling the atlas.
constexpr int MaxRasterSize = 256;

// Adding 127 before dividing rounds to the nearest step, and 255 leaves the other factor
// unchanged: 128 * 128 gives 16511 / 255 = 64.
Color32 Multiply(Color32 a, Color32 b)
{
    const auto mul = [](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>((static_cast<int>(x) * y + 127) / 255);
    };
    return Color32{mul(a.r, b.r), mul(a.g, b.g), mul(a.b, b.b), mul(a.a, b.a)};
}

// Corners go bottom left, top left, top right, bottom right. The triangle indices in
// OnPopulateMesh depend on this order, and uvMin belongs to the bottom left corner.
void AddQuadTo(std::vector<UIVertex>& out, float left, float bottom, float right, float top, Vector2 uvMin,
               Vector2 uvMax, Color32 color)
{
    out.push_back(UIVertex{Vector3(left, bottom), color, Vector2(uvMin.x, uvMin.y), {}});
    out.push_back(UIVertex{Vector3(left, top), color, Vector2(uvMin.x, uvMax.y), {}});
    out.push_back(UIVertex{Vector3(right, top), color, Vector2(uvMax.x, uvMax.y), {}});
    out.push_back(UIVertex{Vector3(right, bottom), color, Vector2(uvMax.x, uvMin.y), {}});
}

} // namespace

Text::Text()
{
    // Set directly, without SetFont, so no atlas is watched yet; OnEnable or OnPopulateMesh does
    // that later.
    _settings.font = FontAsset::Default();
}

Text::~Text() = default;

void Text::Changed()
{
    _layoutValid = false;
    _preferredValid = false;
    SetVerticesDirty();
    // An inactive label skips this request, because OnEnable makes it anyway.
    if (HasNode() && IsActiveAndEnabled()) {
        LayoutRebuilder::MarkLayoutForRebuild(Transform());
    }
}

void Text::SetText(std::string text)
{
    if (text == _text) {
        return;
    }
    _text = std::move(text);
    Changed();
}

void Text::SetFont(std::shared_ptr<FontAsset> font)
{
    // Replaced before the comparison, so passing null while the default font is in use changes
    // nothing.
    if (!font) {
        font = FontAsset::Default();
    }
    if (font == _settings.font) {
        return;
    }
    _settings.font = std::move(font);
    // Has to follow the assignment, as it compares the watched font with the one in the settings.
    WatchAtlas();
    Changed();
}

void Text::SetSpriteAsset(std::shared_ptr<SpriteAsset> asset)
{
    if (asset == _settings.spriteAsset) {
        return;
    }
    _settings.spriteAsset = std::move(asset);
    Changed();
}

// Each generated setter does nothing for an equal value, which spares a new layout; the field's
// type therefore needs ==. For SetMargin the parameter is a const reference, so std::move copies
// it.
#define QUILLORA_TEXT_SETTER(Name, field, Type)                                                                        \
    void Text::Name(Type value)                                                                                        \
    {                                                                                                                  \
        if (_settings.field == value) {                                                                                \
            return;                                                                                                    \
        }                                                                                                              \
        _settings.field = std::move(value);                                                                            \
        Changed();                                                                                                     \
    }
QUILLORA_TEXT_SETTER(SetFontSize, fontSize, float)
QUILLORA_TEXT_SETTER(SetLineSpacing, lineSpacing, float)
QUILLORA_TEXT_SETTER(SetMargin, margins, const TextMargins&)
QUILLORA_TEXT_SETTER(SetWrappingMode, wrapping, TextWrappingMode)
QUILLORA_TEXT_SETTER(SetOverflowMode, overflow, TextOverflowMode)
QUILLORA_TEXT_SETTER(SetRichText, richText, bool)
QUILLORA_TEXT_SETTER(SetRightToLeftText, rightToLeft, bool)
QUILLORA_TEXT_SETTER(SetLanguage, language, std::string)
#undef QUILLORA_TEXT_SETTER

void Text::SetAlignment(HorizontalTextAlignment horizontal, VerticalTextAlignment vertical)
{
    if (_settings.horizontal == horizontal && _settings.vertical == vertical) {
        return;
    }
    _settings.horizontal = horizontal;
    _settings.vertical = vertical;
    Changed();
}

// The reference points at the member, so its contents are replaced by the next call that has to
// lay out again.
const TextLayout& Text::Layout()
{
    const Rect rect = HasNode() ? Transform().GetRect() : Rect();
    if (!_layoutValid || rect.width != _layoutWidth || rect.height != _layoutHeight) {
        _layout = LayoutText(_text, _settings, rect.width, rect.height);
        _layoutWidth = rect.width;
        _layoutHeight = rect.height;
        _layoutValid = true;
    }
    return _layout;
}

void Text::ForceMeshUpdate()
{
    Layout();
    UpdateGeometry();
}

Vector2 Text::GetPreferredValues(float width) const
{
    return GetPreferredValues(_text, width);
}

// Lays out afresh on each call and leaves both caches alone, so it can measure text the label does
// not show.
Vector2 Text::GetPreferredValues(std::string_view text, float width) const
{
    const TextLayout layout = LayoutText(text, _settings, width, 0.0f);
    return Vector2(layout.preferredWidth, layout.preferredHeight);
}

float Text::PreferredWidth() const
{
    // Taken at whatever width the layout was made for: this relies on the preferred width not
    // depending on the wrapping width, unlike the height.
    if (_layoutValid) {
        return _layout.preferredWidth;
    }
    if (!_preferredValid) {
        const TextLayout layout = LayoutText(_text, _settings, 0.0f, 0.0f);
        _preferredWidth = layout.preferredWidth;
        // Records the width used, so PreferredHeight reuses this height only for a rectangle of
        // width 0.
        _preferredHeightWidth = 0.0f;
        _preferredHeight = layout.preferredHeight;
        _preferredValid = true;
    }
    return _preferredWidth;
}

float Text::PreferredHeight() const
{
    const float width = HasNode() ? Transform().GetRect().width : 0.0f;
    if (_layoutValid && width == _layoutWidth) {
        return _layout.preferredHeight;
    }
    // A height cached for width 0 is no use at width 200, since wrapping may add lines; it is
    // measured again once and then kept for 200.
    if (!_preferredValid || _preferredHeightWidth != width) {
        const TextLayout layout = LayoutText(_text, _settings, width, 0.0f);
        _preferredWidth = layout.preferredWidth;
        _preferredHeightWidth = width;
        _preferredHeight = layout.preferredHeight;
        _preferredValid = true;
    }
    return _preferredHeight;
}

std::string Text::FindIntersectingLink(Vector2 screenPoint)
{
    Vector2 local;
    if (!HasNode() || !RectTransform::ScreenPointToLocalPointInRectangle(Transform(), screenPoint, local)) {
        return {};
    }
    const Rect rect = Transform().GetRect();
    // Layout coordinates start at the top left corner with y going negative downwards. In a rect
    // from -100 to 100 by -20 to 20, the local point (-90, 15) becomes (10, -5).
    return Layout().LinkAt(local.x - rect.XMin(), local.y - rect.YMax());
}

bool Text::HasCharacters(std::string_view text, std::u32string* missing, bool searchFallbacks) const
{
    return _settings.font && _settings.font->HasCharacters(text, missing, searchFallbacks);
}

const Texture* Text::MainTexture() const
{
    return _settings.font ? _settings.font->Atlas().Texture().get() : nullptr;
}

void Text::WatchAtlas()
{
    if (_watchedFont == _settings.font.get()) {
        return;
    }
    _watchedFont = _settings.font.get();
    // Drops the old font's subscription first, so a resize of its atlas no longer dirties this
    // label.
    _atlasResized.Reset();
    if (_settings.font) {
        // The atlas grew: every texture coordinate of our glyphs changed.
        _atlasResized = _settings.font->Atlas().OnResized().Subscribe([this] { SetVerticesDirty(); });
    }
}

void Text::OnEnable()
{
    WatchAtlas();
    Graphic::OnEnable();
    LayoutRebuilder::MarkLayoutForRebuild(Transform());
}

void Text::OnDisable()
{
    Graphic::OnDisable();
    // Asked for directly, because Changed makes no request for an inactive label and the parent
    // still has to lay out again.
    LayoutRebuilder::MarkLayoutForRebuild(Transform());
}

void Text::OnRectTransformDimensionsChange()
{
    // Nothing to invalidate here: Layout() compares the rectangle's size itself.
    Graphic::OnRectTransformDimensionsChange();
}

// Finds the child graphic for a texture or creates it; the texture must not be null. The child is
// stretched over the label with the same pivot, so both share local coordinates and sprite quads
// need no conversion.
TextSubMesh& Text::SubMeshFor(const std::shared_ptr<Texture2D>& texture)
{
    for (TextSubMesh* sub : _subMeshes) {
        if (sub->GetTexture() == texture) {
            return *sub;
        }
    }
    Node& child = GetNode().CreateChild("SubMesh " + texture->Name());
    RectTransform& rect = child.Transform();
    rect.SetAnchorMin(Vector2(0.0f, 0.0f));
    rect.SetAnchorMax(Vector2(1.0f, 1.0f));
    rect.SetSizeDelta(Vector2(0.0f, 0.0f));
    rect.SetPivot(Transform().Pivot());
    rect.SetAnchoredPosition(Vector2(0.0f, 0.0f));
    auto& sub = child.AddComponent<TextSubMesh>();
    sub.SetTexture(texture);
    _subMeshes.push_back(&sub);
    return sub;
}

void Text::OnPopulateMesh(VertexHelper& mesh)
{
    WatchAtlas();
    const TextLayout& layout = Layout();
    if (!_settings.font) {
        return;
    }
    const Rect rect = GetPixelAdjustedRect();
    const float ox = rect.XMin();
    const float oy = rect.YMax();
    const Color32 base = VertexColor();
    GlyphAtlas& atlas = _settings.font->Atlas();
    const auto colorOf = [&](std::uint32_t style) {
        const TextStyle& st = layout.styled.styles[style];
        // A style colour replaces the label's RGB but is still faded by its alpha: label alpha 128
        // with style alpha 128 gives 64. A separate style alpha multiplies on top of that.
        Color32 color = st.color ? Multiply(*st.color, Color32{255, 255, 255, base.a}) : base;
        if (st.alpha) {
            color = Multiply(color, Color32{255, 255, 255, *st.alpha});
        }
        return color;
    };

    // Glyphs first: rendering may grow the atlas and move every texture coordinate.
    struct Placed {
        // Held while later glyphs are added, so the atlas must keep its entries at fixed
        // addresses.
        const AtlasGlyph* glyph;
        const LaidOutGlyph* laid;
    };
    std::vector<Placed> placed;
    placed.reserve(layout.glyphs.size());
    // Rendered at the screen's pixel size so that a scaled canvas stays sharp; the quads stay
    // in canvas units.
    const Canvas* canvas = GetCanvas();
    const float pixelsPerUnit = canvas != nullptr && canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
    for (const LaidOutGlyph& g : layout.glyphs) {
        // Size 20 at scale 1.5 is drawn at 30 pixels, while size 200 at scale 2 would need 400 and
        // is held to 256. The lower bound of 1 keeps the division for k below from hitting zero.
        const int pixelSize = std::clamp(static_cast<int>(std::lround(g.size * pixelsPerUnit)), 1, MaxRasterSize);
        const AtlasGlyph* glyph = nullptr;
        if (g.placeholder) {
            glyph = &atlas.Placeholder(pixelSize);
        } else if (g.face.face != nullptr) {
            glyph = atlas.Get(*g.face.face, g.glyph, pixelSize, g.face.embolden, g.face.slant);
        }
        // Glyphs without pixels, such as spaces, need no quad; the positions of the others already
        // come from the layout.
        if (glyph != nullptr && glyph->width > 0) {
            placed.push_back({glyph, &g});
        }
    }
    const auto& texture = *atlas.Texture();
    // Read only after the loop above: x = 128 is 0.25 of a 512 wide atlas but 0.125 once it has
    // grown to 1024.
    const float tw = static_cast<float>(texture.Width());
    const float th = static_cast<float>(texture.Height());
    std::vector<UIVertex>& vertices = mesh.Vertices();
    vertices.reserve(placed.size() * 4);
    for (const Placed& p : placed) {
        const AtlasGlyph& a = *p.glyph;
        // Brings atlas pixels back to canvas units: size 200 drawn at 256 pixels gives k =
        // 0.78125.
        const float k = p.laid->size / static_cast<float>(a.pixelSize);
        const float left = ox + p.laid->x + static_cast<float>(a.left) * k;
        const float top = oy + p.laid->y + static_cast<float>(a.top) * k;
        AddQuadTo(vertices, left, top - static_cast<float>(a.height) * k, left + static_cast<float>(a.width) * k, top,
                  Vector2(static_cast<float>(a.x) / tw, static_cast<float>(a.y) / th),
                  Vector2(static_cast<float>(a.x + a.width) / tw, static_cast<float>(a.y + a.height) / th),
                  colorOf(p.laid->style));
    }
    for (std::size_t q = 0; q < placed.size(); ++q) {
        // Counts from vertex 0, so the mesh must arrive here without vertices.
        const int first = static_cast<int>(q * 4);
        mesh.AddTriangle(first, first + 1, first + 2);
        mesh.AddTriangle(first + 2, first + 3, first);
    }

    // Sprites keep their own colours; only the label's alpha applies.
    std::vector<std::pair<TextSubMesh*, std::vector<UIVertex>>> perTexture;
    perTexture.reserve(_subMeshes.size());
    // Known sub-meshes are entered even without sprites, so one whose texture is no longer used
    // receives an empty list and loses its old quads.
    for (TextSubMesh* sub : _subMeshes) {
        perTexture.emplace_back(sub, std::vector<UIVertex>{});
    }
    for (const LaidOutSprite& s : layout.sprites) {
        const auto& texture = s.sprite->GetTexture();
        TextSubMesh& sub = SubMeshFor(texture);
        auto it = std::find_if(perTexture.begin(), perTexture.end(), [&sub](const auto& e) { return e.first == &sub; });
        // SubMeshFor may just have created this one, after the list above was filled. The iterator
        // is taken again because adding can move the elements.
        if (it == perTexture.end()) {
            perTexture.emplace_back(&sub, std::vector<UIVertex>{});
            it = perTexture.end() - 1;
        }
        const std::uint8_t alpha = colorOf(s.style).a;
        AddQuadTo(it->second, ox + s.rect.XMin(), oy + s.rect.YMin(), ox + s.rect.XMax(), oy + s.rect.YMax(),
                  s.sprite->UvMin(), s.sprite->UvMax(), Color32{255, 255, 255, alpha});
    }
    for (auto& [sub, quads] : perTexture) {
        // Copied on each build, since the label's pivot may have changed after the child was
        // created and would shift the sprites against the text.
        sub->Transform().SetPivot(Transform().Pivot());
        sub->SetGeometry(std::move(quads));
    }
}

void TextSubMesh::SetGeometry(std::vector<UIVertex> vertices)
{
    _vertices = std::move(vertices);
    // Comes after the store, because OnPopulateMesh reads the stored vertices.
    UpdateGeometry();
}

void TextSubMesh::OnPopulateMesh(VertexHelper& mesh)
{
    // Takes four vertices per quad and ignores an incomplete rest. Written as q + 3 because size()
    // - 3 would wrap around on an empty list.
    for (std::size_t q = 0; q + 3 < _vertices.size(); q += 4) {
        mesh.AddQuad({_vertices[q], _vertices[q + 1], _vertices[q + 2], _vertices[q + 3]});
    }
}

} // namespace Platform
