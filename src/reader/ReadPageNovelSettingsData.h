/*
 * Defines the saved novel settings record and the mapping between its members and their JSON keys.
 */
#pragma once

#include "src/core/json/JsonField.h"
#include "src/reader/ReadPageTheme.h"

namespace Orvane::Reader {

// The account's novel typography and theme, as saved.
struct ReadPageNovelSettingsData {
    float fontSizeScale = 1.0f;
    float lineSpacingScale = 1.0f;
    ReadPageThemeType theme = ReadPageThemeType::BlackTheme;

    // The strings are the saved keys: renaming a member is harmless, but a changed string no
    // longer matches text saved earlier.
    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&ReadPageNovelSettingsData::fontSizeScale, "fontSizeScale"),
                            Json::Field(&ReadPageNovelSettingsData::lineSpacingScale, "lineSpacingScale"),
                            Json::Field(&ReadPageNovelSettingsData::theme, "theme"));
    }
};

} // namespace Orvane::Reader
