#pragma once

#include <string_view>

namespace Platform {
class Node;
class TemplateRegistry;
} // namespace Platform

namespace Orvane::Reader {

class ReadPageOverlayDropdown;
class ReadPageOverlaySectionFoldout;

// The reader's settings button and the panel it opens, built in code in canvas units (1080 wide):
// auto-scroll speed, auto-unlock, then for novels font size, line spacing and theme, then the
// app language.
class ReadPageSettingsPanelTemplate {
public:
    static constexpr std::string_view PanelPath = "ReadPage/SettingsPanel";
    static constexpr std::string_view OptionPath = "ReadPage/SettingsPanel/Option";
    static constexpr std::string_view ThemeSwatchPath = "ReadPage/SettingsPanel/ThemeSwatch";
    static constexpr float ButtonSize = 108.0f;
    static constexpr float HeaderHeight = 168.0f;
    static constexpr float RowHeight = 120.0f;
    static constexpr int MaxVisibleRows = 5;

    // The settings button at the title bar's right, left of the close button, and its dropdown.
    static ReadPageOverlayDropdown& Build(Platform::Node& root, Platform::Node& titleBar);
    // A section of a card column: its header with the title, the value and an arrow over the
    // folding rows; the section reads the options of the provider put on its node.
    static ReadPageOverlaySectionFoldout& BuildDropdownSection(Platform::Node& column, const char* name,
                                                               const char* title);
    static void Register(Platform::TemplateRegistry& templates);
};

} // namespace Orvane::Reader
