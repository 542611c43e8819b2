#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Subscription.h"
#include "platform/scene/ILayoutElement.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/Graphic.h"

namespace Platform {

class TextSubMesh;

// The engine's text label: shaped, wrapped rich text drawn as glyph quads over its font's
// atlas, with inline sprites drawn by child sub-mesh graphics (one per sprite texture). Its
// layout is a pure function of text, settings and rectangle size, rebuilt only when one of
// them changed. Reports its preferred size to layout groups.
class Text : public Graphic, public ILayoutElement {
public:
    Text();
    ~Text() override;

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);

    // The font; the system default when none is set.
    const std::shared_ptr<FontAsset>& Font() const { return _settings.font; }
    void SetFont(std::shared_ptr<FontAsset> font);
    const std::shared_ptr<SpriteAsset>& GetSpriteAsset() const { return _settings.spriteAsset; }
    void SetSpriteAsset(std::shared_ptr<SpriteAsset> asset);
    float FontSize() const { return _settings.fontSize; }
    void SetFontSize(float size);
    // Hundredths of the font size added between two lines.
    float LineSpacing() const { return _settings.lineSpacing; }
    void SetLineSpacing(float spacing);
    const TextMargins& Margin() const { return _settings.margins; }
    void SetMargin(const TextMargins& margins);
    HorizontalTextAlignment Horizontal() const { return _settings.horizontal; }
    VerticalTextAlignment Vertical() const { return _settings.vertical; }
    void SetAlignment(HorizontalTextAlignment horizontal, VerticalTextAlignment vertical);
    TextWrappingMode WrappingMode() const { return _settings.wrapping; }
    void SetWrappingMode(TextWrappingMode mode);
    TextOverflowMode OverflowMode() const { return _settings.overflow; }
    void SetOverflowMode(TextOverflowMode mode);
    bool RichText() const { return _settings.richText; }
    void SetRichText(bool value);
    bool IsRightToLeftText() const { return _settings.rightToLeft; }
    void SetRightToLeftText(bool value);
    void SetLanguage(std::string language);
    const TextLayoutSettings& Settings() const { return _settings; }

    // The layout for the current rectangle, rebuilt now when anything changed.
    const TextLayout& Layout();
    // Rebuilds layout and mesh now.
    void ForceMeshUpdate();
    // The size the text wants at a width (0 for unlimited); the rectangle is left alone.
    Vector2 GetPreferredValues(float width) const;
    Vector2 GetPreferredValues(std::string_view text, float width) const;

    // The id of the <link> under a screen point, or empty.
    std::string FindIntersectingLink(Vector2 screenPoint);

    // Whether the font (and, when asked, its fallbacks) can draw every character of the text.
    bool HasCharacters(std::string_view text, std::u32string* missing = nullptr, bool searchFallbacks = true) const;

    const Texture* MainTexture() const override;
    const std::vector<TextSubMesh*>& SubMeshes() const { return _subMeshes; }

    // ILayoutElement
    void CalculateLayoutInputHorizontal() override { }
    void CalculateLayoutInputVertical() override { }
    float MinWidth() const override { return 0.0f; }
    float PreferredWidth() const override;
    float FlexibleWidth() const override { return -1.0f; }
    float MinHeight() const override { return 0.0f; }
    float PreferredHeight() const override;
    float FlexibleHeight() const override { return -1.0f; }
    int LayoutPriority() const override { return 0; }

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;

protected:
    void OnPopulateMesh(VertexHelper& mesh) override;

private:
    void Changed();
    void WatchAtlas();
    TextSubMesh& SubMeshFor(const std::shared_ptr<Texture2D>& texture);

    std::string _text;
    TextLayoutSettings _settings;
    TextLayout _layout;
    bool _layoutValid = false;
    float _layoutWidth = 0.0f;
    float _layoutHeight = 0.0f;
    // Layout groups ask for preferred sizes several times per rebuild; each is laid out once.
    mutable bool _preferredValid = false;
    mutable float _preferredWidth = 0.0f;
    mutable float _preferredHeightWidth = 0.0f;
    mutable float _preferredHeight = 0.0f;
    std::vector<TextSubMesh*> _subMeshes;
    Subscription _atlasResized;
    const FontAsset* _watchedFont = nullptr;
};

// Draws the inline sprites of one texture for its parent label.
class TextSubMesh : public Graphic {
public:
    TextSubMesh() { SetRaycastTarget(false); }
    const Texture* MainTexture() const override { return _texture.get(); }
    const std::shared_ptr<Texture2D>& GetTexture() const { return _texture; }
    void SetTexture(std::shared_ptr<Texture2D> texture) { _texture = std::move(texture); }
    // Takes the quads and builds the mesh at once.
    void SetGeometry(std::vector<UIVertex> vertices);

protected:
    void OnPopulateMesh(VertexHelper& mesh) override;

private:
    std::shared_ptr<Texture2D> _texture;
    std::vector<UIVertex> _vertices;
};

} // namespace Platform
