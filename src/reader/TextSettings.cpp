/*
 * Copies one set of paragraph settings to the measuring settings or to a label, or takes it over
 * from a label. Both ApplyTo overloads must set the same values, because a setting changed in just
 * one of them would make measured row heights differ from drawn ones.
 */
#include "src/reader/TextSettings.h"

#include "platform/ui/Text.h"

namespace Orvane::Reader {

void TextSettings::ApplyTo(Platform::TextLayoutSettings& settings, const std::optional<Overrides>& overrides) const
{
    // Uses the same fallback font as the label overload, so text without a font of its own is
    // still measured with the font it is drawn in.
    settings.font = _font ? _font : Platform::FontAsset::Default();
    // Overrides replace size and spacing together; an Overrides with only FontSize filled in sets
    // the line spacing to 0.
    settings.fontSize = overrides ? overrides->FontSize : _fontSize;
    settings.lineSpacing = overrides ? overrides->LineSpacing : _lineSpacing;
    settings.horizontal = _alignment;
    settings.wrapping = _wrappingMode;
    settings.margins = _margin;
}

void TextSettings::ApplyTo(Platform::Text& text, const std::optional<Overrides>& overrides) const
{
    // Off while changing, so the label rebuilds once instead of once per setting.
    const bool enabled = text.Enabled();
    text.SetEnabled(false);
    text.SetFont(_font ? _font : Platform::FontAsset::Default());
    text.SetFontSize(overrides ? overrides->FontSize : _fontSize);
    text.SetLineSpacing(overrides ? overrides->LineSpacing : _lineSpacing);
    // Only the horizontal alignment belongs to this look, so the label's own vertical one is
    // passed back unchanged.
    text.SetAlignment(_alignment, text.Vertical());
    text.SetWrappingMode(_wrappingMode);
    text.SetMargin(_margin);
    // Restores the earlier state, so a label that was disabled stays disabled.
    text.SetEnabled(enabled);
    text.ForceMeshUpdate();
}

void TextSettings::CopyFrom(const Platform::Text& text)
{
    _font = text.Font();
    _fontSize = text.FontSize();
    _lineSpacing = text.LineSpacing();
    _alignment = text.Horizontal();
    _wrappingMode = text.WrappingMode();
    _margin = text.Margin();
}

} // namespace Orvane::Reader
