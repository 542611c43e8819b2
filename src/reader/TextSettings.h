#pragma once

#include <memory>
#include <optional>

#include "platform/text/TextLayout.h"

namespace Platform {
class Text;
}

namespace Orvane::Reader {

// The paragraph text look, applied alike to the measuring settings and to the shown labels,
// which is what makes measured and drawn heights agree.
class TextSettings {
public:
    struct Overrides {
        float FontSize = 0.0f;
        float LineSpacing = 0.0f;
    };

    std::shared_ptr<Platform::FontAsset> _font;
    float _fontSize = 42.0f;
    Platform::HorizontalTextAlignment _alignment = Platform::HorizontalTextAlignment::Left;
    float _lineSpacing = 50.0f;
    Platform::TextWrappingMode _wrappingMode = Platform::TextWrappingMode::Normal;
    Platform::TextMargins _margin{};

    void ApplyTo(Platform::TextLayoutSettings& settings, const std::optional<Overrides>& overrides = {}) const;
    // Rebuilds the label's layout at once.
    void ApplyTo(Platform::Text& text, const std::optional<Overrides>& overrides = {}) const;
    void CopyFrom(const Platform::Text& text);
};

} // namespace Orvane::Reader
