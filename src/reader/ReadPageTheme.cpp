/*
 * Supplies the built-in reader themes, looks them up by type and names the types. Lookup is a
 * linear search, so with duplicate types the earliest entry wins.
 */
#include "src/reader/ReadPageTheme.h"

namespace Orvane::Reader {

std::string_view ReadPageThemeTypeName(ReadPageThemeType type)
{
    switch (type) {
    case ReadPageThemeType::BlackTheme:
        return "BlackTheme";
    case ReadPageThemeType::WhiteTheme:
        return "WhiteTheme";
    }
    // Reached by a value outside the enumerators, such as 2 cast to the type.
    return "Unknown";
}

ReadPageThemeRepository ReadPageThemeRepository::Builtin()
{
    const Platform::Color dark(28 / 255.0f, 28 / 255.0f, 28 / 255.0f, 1);
    const Platform::Color light(1, 1, 1, 1);
    // The default theme is copied from a temporary repository, which keeps its colours in one
    // place. Its background has alpha 0, while the black theme's is opaque.
    ReadPageThemeRepository repository(
        {
            {ReadPageThemeType::BlackTheme, dark, Platform::Color(1, 1, 1, 1), Platform::Color(1, 1, 1, 0.8f), dark},
            {ReadPageThemeType::WhiteTheme, light, Platform::Color(0.1f, 0.1f, 0.1f, 1),
             Platform::Color(0.1f, 0.1f, 0.1f, 0.85f), light},
        },
        ReadPageThemeRepository().DefaultTheme);
    return repository;
}

bool ReadPageThemeRepository::TryGetThemeByType(ReadPageThemeType themeType, ReadPageTheme& theme) const
{
    for (const ReadPageTheme& candidate : _themes) {
        if (candidate.type == themeType) {
            theme = candidate;
            return true;
        }
    }
    theme = ReadPageTheme{};
    return false;
}

} // namespace Orvane::Reader
