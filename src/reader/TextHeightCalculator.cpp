#include "src/reader/TextHeightCalculator.h"

#include "src/reader/Approximately.h"

namespace Orvane::Reader {

namespace {
// Any paragraph's own first character would do for a line gap, but a blank one has no
// height; one fixed glyph keeps the cached gap independent of which paragraph came first.
constexpr std::string_view ReferenceLines = "X\nX";
} // namespace

void TextHeightCalculator::SetWidth(float width)
{
    if (Approximately(width, _previousWidth))
        return;
    _previousWidth = width;
}

float TextHeightCalculator::GetPreferredHeight(std::string_view text, bool applyLineSpacingToLastRow,
                                               float separatorHeightMultiplier)
{
    const float height = Platform::LayoutText(text, _textField, _previousWidth, 0.0f).preferredHeight;
    if (!applyLineSpacingToLastRow)
        return height;
    const TypographyKey key{_textField.font.get(), _textField.fontSize, _textField.lineSpacing};
    auto it = _lineSpaceHeightCache.find(key);
    if (it == _lineSpaceHeightCache.end())
        it = _lineSpaceHeightCache.emplace(key, CalculateLineSpaceHeight()).first;
    return height + it->second * separatorHeightMultiplier;
}

float TextHeightCalculator::CalculateLineSpaceHeight() const
{
    const Platform::TextLayout layout = Platform::LayoutText(ReferenceLines, _textField, _previousWidth, 0.0f);
    // Margins are part of the preferred height but not of the gap between lines.
    return layout.preferredHeight - layout.SumOfLineHeights() - _textField.margins.top - _textField.margins.bottom;
}

} // namespace Orvane::Reader
