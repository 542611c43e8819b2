/*
 * Declares the owner of the reader's row list, which keeps the rows, their episode index and their
 * theme flags side by side. Init comes before Reload, and Reload fills all of them; the const
 * queries then only read.
 */
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "src/reader/IReadPageViewModelProvider.h"
#include "src/reader/ReadPageThemeProvider.h"
#include "src/reader/ReadPageViewModelIndexer.h"

namespace Orvane::Reader {

// The reader's rows, rebuilt from the template's provider tree, and the position questions
// asked of them.
class ReadPageViewModelProviderController {
public:
    static constexpr std::string_view LogChannel = "ReadPageViewModelProviderController";

    explicit ReadPageViewModelProviderController(ReadPageViewModelProviders providers)
        : _providers(std::move(providers))
    {
    }

    void Init(const ReadPageViewModelScope& scope);
    void Reload();

    // The reference stays valid across Reload, but the contents are replaced.
    const std::vector<ReadPageViewModel>& ViewModels() const { return _viewModels; }
    // One flag per row, at the same index as in ViewModels().
    const std::vector<bool>& ThemeApplicability() const { return _themeApplicability; }

    int GetDataIndex(int episodeId, int contentIndex) const;
    std::pair<int, int> GetContentIndex(int dataIndex) const;
    int GetLastSliceIndex(int episodeId) const;
    int GetEpisodeEndMessageItemIndex(int currentEpisodeId) const;
    bool IsDataIndexTheLastContentItem(int dataIndex) const;

private:
    ReadPageViewModelProviders _providers;
    // Not owned; null until Init, and GetDataIndex returns -1 while it is.
    ToonResourceWrapper* _toonResourceWrapper = nullptr;
    ReadPageViewModelIndexer _indexer;
    std::optional<ReadPageThemeProvider> _themeProvider;
    std::vector<ReadPageViewModel> _viewModels;
    std::vector<bool> _themeApplicability;
};

} // namespace Orvane::Reader
