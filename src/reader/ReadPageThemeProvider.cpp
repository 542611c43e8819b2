/*
 * Marks, row by row, where the novel theme applies. Text and titles qualify by their own type,
 * while separators and safe area indents depend on the rows directly beside them.
 */
#include "src/reader/ReadPageThemeProvider.h"

#include "src/reader/ToonResourceWrapper.h"

namespace Orvane::Reader {

void ReadPageThemeProvider::PopulateApplicability(const std::vector<ReadPageViewModel>& viewModels,
                                                  std::vector<bool>& result) const
{
    // Discards old contents and sizes the result to the rows, so a missing or non-novel title
    // still yields one false per row.
    result.assign(viewModels.size(), false);
    const auto& toon = _toonResourceWrapper.GetToonResource();
    if (!toon || toon->type != Protocol::ToonResource::NovelType)
        return;
    using Type = ReadPageViewModelType;
    const auto typeAt = [&viewModels](std::size_t i, std::ptrdiff_t offset, Type wanted) {
        // Signed arithmetic makes the neighbour before row 0 come out as -1, which is rejected,
        // instead of wrapping to a huge index.
        const std::ptrdiff_t j = static_cast<std::ptrdiff_t>(i) + offset;
        return j >= 0 && static_cast<std::size_t>(j) < viewModels.size() &&
               viewModels[static_cast<std::size_t>(j)].Type() == wanted;
    };
    for (std::size_t i = 0; i < viewModels.size(); ++i) {
        switch (viewModels[i].Type()) {
        case Type::Paragraph:
        case Type::EpisodeTitle:
            result[i] = true;
            break;
        case Type::Separator:
            // Only direct neighbours count: in Paragraph, Separator, Separator, EndMessage the
            // first separator is themed and the second is not.
            result[i] = typeAt(i, -1, Type::Paragraph) || typeAt(i, 1, Type::Paragraph) ||
                        typeAt(i, 1, Type::EpisodeTitle) || typeAt(i, -1, Type::EpisodeTitle);
            break;
        case Type::SafeAreaIndent:
            result[i] = typeAt(i, 1, Type::EpisodeTitle);
            break;
        default:
            break;
        }
    }
}

} // namespace Orvane::Reader
