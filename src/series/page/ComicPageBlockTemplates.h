#pragma once

#include <string_view>

namespace Platform {
class Node;
class TemplateRegistry;
} // namespace Platform

namespace Orvane::Series {

class ComicPageBannerPass;
class ComicPageCardBlockView;
class ComicPageDescriptionView;
class ComicPagePreviewEpisodesView;
class ComicPageTryOtherFormatsView;

// The series page's view blocks, each built as a child of the page's scrolling column, and
// the small templates they instantiate.
struct ComicPageBlockTemplates {
    static constexpr std::string_view GenreChip = "UiElements/ComicPageGenreChip";
    static constexpr std::string_view TagChip = "UiElements/ComicPageTagChip";
    static constexpr std::string_view EpisodePreviewCell = "UiElements/ComicEpisodePreviewCell";
    static constexpr std::string_view OtherFormatElement = "UiElements/OtherFormatElement";

    static void Register(Platform::TemplateRegistry& templates);

    static ComicPageCardBlockView& BuildCardBlock(Platform::Node& column);
    static ComicPageDescriptionView& BuildDescription(Platform::Node& column);
    static ComicPageBannerPass& BuildBannerPass(Platform::Node& column);
    static ComicPagePreviewEpisodesView& BuildPreviewEpisodes(Platform::Node& column);
    static ComicPageTryOtherFormatsView& BuildTryOtherFormats(Platform::Node& column);
};

} // namespace Orvane::Series
