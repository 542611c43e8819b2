#pragma once

#include <string_view>
#include <vector>

#include "src/reader/TextSettings.h"
#include "src/reader/cells/ReadPageCellViewFactory.h"

namespace Platform {
class TemplateRegistry;
}

namespace Orvane::Reader {

// The reader's cell templates, built in code: content slices and paragraphs, the episode heading,
// the safe-area row and the spacing rows.
class ReadPageCellTemplates {
public:
    static constexpr std::string_view PageSlice = "ReadPage/Cells/PageSlice";
    static constexpr std::string_view Paragraph = "ReadPage/Cells/Paragraph";
    static constexpr std::string_view EpisodeTitle = "ReadPage/Cells/EpisodeTitle";
    static constexpr std::string_view SafeAreaIndent = "ReadPage/Cells/SafeAreaIndent";
    static constexpr std::string_view Separator = "ReadPage/Cells/Separator";
    static constexpr std::string_view SeparatorLine = "ReadPage/Cells/SeparatorLine";
    // A row type without a template of its own is drawn as this empty row.
    static constexpr std::string_view Empty = "ReadPage/Cells/Empty";

    static constexpr float EpisodeTitleHeight = 160.0f;
    static constexpr float SeparatorHeight = 60.0f;
    static constexpr float SeparatorLineHeight = 2.0f;
    // The heading's own localization key; "num" takes the episode number.
    static constexpr std::string_view EpisodeTitleKey = "episode_num";

    static void Register(Platform::TemplateRegistry& templates);
    // The template of every row type above, for ReadPageCellViewFactory::Setup.
    static std::vector<ReadPageCellViewFactory::Item> Items();
    // The paragraph look: the paragraph cells show it and the novel content source measures with it.
    static const TextSettings& ParagraphTextSettings();
};

} // namespace Orvane::Reader
