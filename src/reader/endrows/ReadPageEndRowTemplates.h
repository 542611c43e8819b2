#pragma once

#include <string_view>
#include <vector>

#include "src/reader/cells/ReadPageCellViewFactory.h"

namespace Platform {
class TemplateRegistry;
}

namespace Orvane::Reader {

// The cell templates of the rows below the last loaded episode, built in code. The cards, toggles,
// share button and similar-titles strip inside them come from their own subsystems' templates; until
// then each row holds its view with those parts empty.
class ReadPageEndRowTemplates {
public:
    static constexpr std::string_view EndMessage = "ReadPage/Cells/EndMessage";
    static constexpr std::string_view NextEpisode = "ReadPage/Cells/NextEpisode";
    static constexpr std::string_view NextToon = "ReadPage/Cells/NextToon";
    static constexpr std::string_view FooterButtons = "ReadPage/Cells/FooterButtons";
    static constexpr std::string_view YouMayAlsoLike = "ReadPage/Cells/YouMayAlsoLike";

    static constexpr float EndMessageHeight = 140.0f;
    static constexpr float NextEpisodeHeight = 340.0f;
    static constexpr float NextToonHeight = 300.0f;
    static constexpr float FooterButtonsHeight = 120.0f;
    static constexpr float YouMayAlsoLikeHeight = 360.0f;

    static void Register(Platform::TemplateRegistry& templates);
    // The template of every end row type, for ReadPageCellViewFactory::Setup beside the content cells'.
    static std::vector<ReadPageCellViewFactory::Item> Items();
};

} // namespace Orvane::Reader
