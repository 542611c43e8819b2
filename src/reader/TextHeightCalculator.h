#pragma once

#include <map>
#include <string_view>
#include <tuple>

#include "platform/text/TextLayout.h"

namespace Orvane::Reader {

// Measures how tall a paragraph is at the current width and typography, so the list knows
// every row's height before it is shown. The measurement is the layout the labels draw.
class TextHeightCalculator {
public:
    // The settings measured with; the content source applies the paragraph look to them.
    Platform::TextLayoutSettings& TextField() { return _textField; }
    float Width() const { return _previousWidth; }
    void SetWidth(float width);

    float GetPreferredHeight(std::string_view text, bool applyLineSpacingToLastRow, float separatorHeightMultiplier);
    // The space line spacing adds between two lines of the current typography.
    float CalculateLineSpaceHeight() const;

private:
    using TypographyKey = std::tuple<const Platform::FontAsset*, float, float>;

    std::map<TypographyKey, float> _lineSpaceHeightCache;
    Platform::TextLayoutSettings _textField;
    float _previousWidth = 0.0f;
};

} // namespace Orvane::Reader
