/*
 * Shows a row of episode covers from a fixed pool of cells. Awake creates the pool, AddIfNeed
 * fills the cell whose position equals the episode's list index, and NotifyEverythingLoaded hides
 * the cells left without a cover. A tap hands the collected cover urls to a preview screen.
 * ResetPreviews belongs before the next title's episodes, because the urls of the previous title
 * stay until then.
 */
#include "src/series/page/ComicPagePreviewEpisodesView.h"

#include <algorithm>

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/scene/TemplateRegistry.h"
#include "src/backend/resources/CoverType.h"
#include "src/backend/resources/EpisodeResourceExtensions.h"
#include "src/screens/IScreenManager.h"
#include "src/series/page/ComicEpisodePreviewCellView.h"
#include "src/series/page/ComicPreviewScreen.h"

namespace Orvane::Series {

void ComicPagePreviewEpisodesView::Inject(Platform::Container& container)
{
    _screenManager = container.TryResolve<IScreenManager>();
    _instantiator = &container;
}

void ComicPagePreviewEpisodesView::Awake()
{
    Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared();
    if (!_parts.cellsContainer || !templates.Contains(_parts.episodePreviewCellTemplate))
        return;
    // A cell that can't be instantiated is skipped, so _cells may hold fewer than maxEpisodesCount
    // entries; AddIfNeed therefore checks the index against both.
    for (int i = 0; i < _parts.maxEpisodesCount; ++i)
        if (auto* cell = templates.Instantiate<ComicEpisodePreviewCellView>(_parts.episodePreviewCellTemplate,
                                                                            _parts.cellsContainer, true, _instantiator))
            _cells.push_back(cell);
}

void ComicPagePreviewEpisodesView::ResetPreviews()
{
    if (_cells.empty())
        return;
    _coverUrls.clear();
    for (ComicEpisodePreviewCellView* cell : _cells) {
        cell->ResetCell();
        cell->GetNode().SetActive(true);
    }
}

void ComicPagePreviewEpisodesView::AddIfNeed(int dataIndex, const std::shared_ptr<Protocol::EpisodeResource>& episode)
{
    if (dataIndex < 0 || dataIndex >= _parts.maxEpisodesCount || dataIndex >= static_cast<int>(_cells.size()) ||
        !episode)
        return;
    // The first episode after a reset sizes the list for all indexes at once. With a maximum of 5
    // and index 3 first, slots 0, 1, 2 and 4 stay empty strings.
    if (_coverUrls.empty())
        _coverUrls.resize(static_cast<std::size_t>(_parts.maxEpisodesCount));
    ComicEpisodePreviewCellView* cell = _cells[static_cast<std::size_t>(dataIndex)];
    cell->GetNode().SetActive(true);
    cell->GetNode().SetSiblingIndex(dataIndex);
    std::string url =
        Protocol::EpisodeResourceExtensions::GetCoverUrl(*episode, Protocol::CoverType::Vertical).value_or("");
    cell->Init(url, dataIndex, nullptr, [this](int index) { OnCellClick(index); });
    _coverUrls[static_cast<std::size_t>(dataIndex)] = std::move(url);
}

void ComicPagePreviewEpisodesView::NotifyEverythingLoaded()
{
    for (ComicEpisodePreviewCellView* cell : _cells) {
        const std::string& url = cell->Url();
        // Slots without a cover are empty strings, so this search alone would count a cell without
        // a url as remembered; the separate empty check hides it.
        const bool remembered = std::find(_coverUrls.begin(), _coverUrls.end(), url) != _coverUrls.end();
        if (!cell->IsInitialized() || url.empty() || !remembered)
            cell->GetNode().SetActive(false);
    }
}

void ComicPagePreviewEpisodesView::OnCellClick(int index)
{
    if (!_screenManager)
        return;
    if (auto* preview = _screenManager->CreateScreen<ComicPreviewScreen>())
        preview->Setup(_coverUrls, index);
}

} // namespace Orvane::Series
