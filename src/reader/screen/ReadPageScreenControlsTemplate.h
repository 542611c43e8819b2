#pragma once

#include <string_view>
#include <vector>

#include "src/reader/cells/ReadPageCellViewFactory.h"

namespace Platform {
class Node;
class RecyclingScroller;
class TemplateRegistry;
} // namespace Platform
namespace Orvane::UI {
class CustomScrollRect;
}

namespace Orvane::Reader {

class ReadPageScreen;
class ReadPageScreenInstaller;
class ReadPageScrollController;

// The reader's controls over its list, built in code in canvas units (1080 wide): the bars'
// fade, the bottom bar with the episode buttons, the settings button, the scroll buttons,
// auto-scroll, the next-button pulse, the coach marks and the side masks; plus the cell templates
// of the rows around the episodes.
class ReadPageScreenControlsTemplate {
public:
    static constexpr std::string_view NextEpisodeButton = "ReadPage/Cells/NextEpisodeButton";
    static constexpr std::string_view PreviousEpisodeButton = "ReadPage/Cells/PreviousEpisodeButton";
    static constexpr float EpisodeButtonRowHeight = 240.0f;
    static constexpr float BottomBarHeight = 168.0f;
    static constexpr float ScrollButtonSize = 132.0f;
    static constexpr float BarsFadeSeconds = 0.3f;

    // The screen's parts the controls attach to.
    struct Parts {
        Platform::Node& root;
        Platform::Node& list;
        Platform::Node& titleBar;
        ReadPageScreen& screen;
        ReadPageScreenInstaller& installer;
        ReadPageScrollController& scrollController;
        UI::CustomScrollRect& scrollRect;
        Platform::RecyclingScroller& scroller;
    };

    static void Build(const Parts& parts);
    // The end rows, the episode button rows and the settings panel.
    static void Register(Platform::TemplateRegistry& templates);
    // The rows' templates beside the content cells', for ReadPageCellViewFactory::Setup.
    static std::vector<ReadPageCellViewFactory::Item> Items();
};

} // namespace Orvane::Reader
