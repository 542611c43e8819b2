#pragma once

#include <string_view>
#include <vector>

#include "platform/scene/Node.h"

namespace Platform {
class TemplateRegistry;
}

namespace Orvane {
class IOverlaySectionFoldout;
}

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
    static void Register(Platform::TemplateRegistry& templates);

    // The panel's section cards, for other option panels built the same way. A drop-down
    // section: its header with title, value and arrow over a folding list of option rows; the
    // provider sits on the card before the section that reads it.
    template <class Provider>
    static Provider& DropdownSection(Platform::Node& column, const char* name, const char* title,
                                     std::vector<IOverlaySectionFoldout*>& foldouts)
    {
        Platform::Node& root = SectionCard(column, name);
        auto& provider = root.AddComponent<Provider>();
        FinishDropdownSection(root, title, foldouts);
        return provider;
    }
    // A card with its title and an on/off switch over `Provider`.
    template <class Provider>
    static Platform::Node& SwitchSection(Platform::Node& column, const char* name, const char* title)
    {
        Platform::Node& root = SwitchCard(column, name, title);
        root.AddComponent<Provider>();
        FinishSwitchSection(root);
        return root;
    }
    static Platform::Node& SectionCard(Platform::Node& column, const char* name);
    static ReadPageOverlaySectionFoldout& FinishDropdownSection(Platform::Node& root, const char* title,
                                                                std::vector<IOverlaySectionFoldout*>& foldouts);
    static Platform::Node& SwitchCard(Platform::Node& column, const char* name, const char* title);
    static void FinishSwitchSection(Platform::Node& root);
};

} // namespace Orvane::Reader
