#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/render/Color.h"

namespace Orvane::Reader {

enum class ReadPageThemeType : std::int32_t {
    BlackTheme = 0,
    WhiteTheme = 1,
};

std::string_view ReadPageThemeTypeName(ReadPageThemeType type);

// The colours of one reader theme.
struct ReadPageTheme {
    ReadPageThemeType type = ReadPageThemeType::BlackTheme;
    Platform::Color backgroundColor{0, 0, 0, 0};
    Platform::Color titleColor{0, 0, 0, 0};
    Platform::Color textColor{0, 0, 0, 0};
    Platform::Color themeSelectorColor{0, 0, 0, 0};
};

// The themes the reader offers and the look of rows outside the theme.
class ReadPageThemeRepository {
public:
    ReadPageThemeRepository() = default;
    ReadPageThemeRepository(std::vector<ReadPageTheme> themes, ReadPageTheme defaultTheme)
        : _themes(std::move(themes)), DefaultTheme(defaultTheme)
    {
    }

    // The app's own asset: a dark and a light theme.
    static ReadPageThemeRepository Builtin();

    const std::vector<ReadPageTheme>& Themes() const { return _themes; }
    // The first theme of the type; false with an all-zero theme otherwise.
    bool TryGetThemeByType(ReadPageThemeType themeType, ReadPageTheme& theme) const;

private:
    std::vector<ReadPageTheme> _themes;

public:
    ReadPageTheme DefaultTheme{ReadPageThemeType::BlackTheme, Platform::Color(28 / 255.0f, 28 / 255.0f, 28 / 255.0f, 0),
                               Platform::Color(1, 1, 1, 1), Platform::Color(1, 1, 1, 0.8f),
                               Platform::Color(28 / 255.0f, 28 / 255.0f, 28 / 255.0f, 1)};
};

} // namespace Orvane::Reader
