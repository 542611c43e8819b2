#pragma once

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/Rect.h"
#include "src/reader/IReadPageScroller.h"
#include "src/reader/ReadPageViewModel.h"

namespace Orvane::Reader {

// The rows on screen, found through the scroller's active cells.
class ReadPageScrollerExtensions final {
public:
    ReadPageScrollerExtensions() = delete;

    static constexpr std::array<ReadPageViewModelType, 4> SkipPageViewModelTypes = {
        ReadPageViewModelType::Separator, ReadPageViewModelType::SeparatorLine, ReadPageViewModelType::SafeAreaIndent,
        ReadPageViewModelType::PreviousEpisodeButton};

    // Corners compared inclusively, so a cell touching the screen's edge counts.
    static bool Overlaps(const Platform::Rect& cell, const Platform::Rect& screen);
    static bool TryGetFirstVisibleDataIndex(const IReadPageScroller& scroller, const Platform::Rect& screen,
                                            int& result);
    static bool TryGetLastVisibleDataIndex(const IReadPageScroller& scroller, const Platform::Rect& screen,
                                           int& result);
    // (data index, row id) of the first reader row on screen that is not spacing; (0, row 0)
    // logged when none.
    static std::pair<int, ReadPageViewModelId> GetFirstReadPageCellViewId(const IReadPageScroller& scroller,
                                                                          const Platform::Rect& screen,
                                                                          const std::vector<ReadPageViewModel>& rows,
                                                                          std::string_view logChannel);
};

} // namespace Orvane::Reader
