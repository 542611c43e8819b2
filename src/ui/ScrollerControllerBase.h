#pragma once
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "platform/runtime/Event.h"
#include "platform/runtime/WeakRef.h"
#include "platform/ui/RecyclingScroller.h"
#include "src/ui/ScrollerControllerSettings.h"
#include "src/ui/ScrollerDataViewsContainer.h"

namespace Platform {
class Container;
}

namespace Orvane::UI {

// What both list controllers share: they act as the scroller's delegate and turn a data
// source into start cells, then data rows of N cards (or one state section), then end cells.
class ScrollerControllerBase : public Platform::IRecyclingScrollerDelegate {
public:
    ~ScrollerControllerBase() override;
    ScrollerControllerBase(const ScrollerControllerBase&) = delete;
    ScrollerControllerBase& operator=(const ScrollerControllerBase&) = delete;

    // cell view, cell type, index within the type; raised for every cell but the data rows.
    Platform::Event<Platform::RecyclingScrollerCellView&, ScrollerControllerCellType, int> OnSetCellViewData;

    // Rebuilds the cells and shows the start.
    void ReloadData();
    // Rebuilds the cells at the current normalized position.
    void ReloadDataAndKeepPosition();
    // Cards per row.
    int GetDataViewsCountInContainer() const;
    int GetDataContainersCount() const;
    float GetDataViewsContainerSizePixels() const;
    std::pair<ScrollerControllerCellType, int> GetCellType(int position) const;

    int GetNumberOfCells(Platform::RecyclingScroller& scroller) override;
    float GetCellViewSize(Platform::RecyclingScroller& scroller, int dataIndex) override;
    Platform::RecyclingScrollerCellView& GetCellView(Platform::RecyclingScroller& scroller, int dataIndex,
                                                     int cellIndex) override;

protected:
    ScrollerControllerBase(std::string_view logChannel, ScrollerControllerSettings settings,
                           Platform::Container* diContainer, Platform::RecyclingScroller& scroller);

    // The section between the start and end cells: its type and its cell count.
    virtual std::pair<ScrollerControllerCellType, int> Middle() const = 0;
    // Rows for a known size; the request controller also needs the placeholder rows.
    int RowsFor(int count) const;
    virtual void FillRow(ScrollerDataViewsContainer& row, int rowIndex) = 0;
    // Injection of recycled cells made by the scroller; only the list controller does it.
    virtual bool InjectsCells() const { return false; }

    // The card of slot i of the row: reactivated when the row has one, else made and injected.
    ScrollerDataView<>& TakeCard(ScrollerDataViewsContainer& row, int slot, bool& existed);
    Platform::RecyclingScroller* Scroller() const { return _scroller.Get(); }
    const ScrollerControllerSettings& Settings() const { return _settings; }

    std::string_view _logChannel;
    ScrollerControllerSettings _settings;
    Platform::Container* _diContainer;
    Platform::WeakRef<Platform::RecyclingScroller> _scroller;

private:
    float TemplateSize(const std::string& path);
    void InjectOnce(Platform::RecyclingScrollerCellView& cell);

    std::unordered_set<const Platform::RecyclingScrollerCellView*> _injectedCellViews;
    // Unlaid-out copies of the extra cell templates, measured for their sizes.
    Platform::WeakRef<Platform::Node> _prototypes;
    std::map<std::string, float, std::less<>> _templateSizes;
};

} // namespace Orvane::UI
