/*
 * Turns a list held elsewhere into what a recycling scroller asks for: the kind and number of
 * cells in the middle section, and the cards in each row. SetData stores the pointer and the
 * placeholder flag, then reloads. Middle answers from those two fields, and FillRow later reads
 * them again for each row. Both work on the live list, so it must outlive this controller or be
 * replaced first.
 */
#pragma once
#include <string_view>
#include <vector>

#include "platform/runtime/Event.h"
#include "src/ui/ScrollerControllerBase.h"

namespace Orvane::UI {

// A list or grid of cards over an in-memory list. The list is read, never copied: its owner
// calls SetData (or ReloadData) after changing it.
template <class T>
class DataListScrollerController final : public ScrollerControllerBase {
public:
    static constexpr std::string_view LogChannel = "DataListScrollerController";

    // card, data index (-1 for a placeholder), the item (null for a placeholder).
    Platform::Event<ScrollerDataView<T>&, int, const T*> OnSetDataViewValue;

    DataListScrollerController(ScrollerControllerSettings settings, const std::vector<T>* data,
                               Platform::Container* diContainer, Platform::RecyclingScroller& scroller)
        : ScrollerControllerBase(LogChannel, std::move(settings), diContainer, scroller)
    {
        // The overload ignores values equal to the current ones, so a null list here starts no
        // reload.
        SetData(data, _showPlaceholdersWhenDataIsNull, false);
    }

    const std::vector<T>* Data() const { return _data; }
    void SetData(const std::vector<T>* data) { SetData(data, _showPlaceholdersWhenDataIsNull, false); }
    bool ShowPlaceholdersWhenDataIsNull() const { return _showPlaceholdersWhenDataIsNull; }
    void SetShowPlaceholdersWhenDataIsNull(bool value) { SetData(_data, value, false); }

    void SetData(const std::vector<T>* data, bool showPlaceholdersWhenDataIsNull, bool keepPosition)
    {
        // Only the pointer and the flag are compared, not the items. A list changed in place under
        // the same pointer gets past this only through ReloadData.
        if (data == _data && showPlaceholdersWhenDataIsNull == _showPlaceholdersWhenDataIsNull)
            return;
        _data = data;
        _showPlaceholdersWhenDataIsNull = showPlaceholdersWhenDataIsNull;
        if (keepPosition)
            ReloadDataAndKeepPosition();
        else
            ReloadData();
    }

    void RefreshActiveCellViews()
    {
        if (Platform::RecyclingScroller* scroller = Scroller())
            scroller->RefreshActiveCellViews();
    }
    void SetScrollPositionImmediately(float position)
    {
        if (Platform::RecyclingScroller* scroller = Scroller())
            scroller->SetScrollPosition(position);
    }

protected:
    // A null list and an empty one mean different things: null is not loaded yet, empty is loaded
    // with nothing in it. The template count serves as the cell count for both message kinds.
    std::pair<ScrollerControllerCellType, int> Middle() const override
    {
        if (_data != nullptr && _data->empty())
            return {ScrollerControllerCellType::LoadedDataHasZeroElementsCell,
                    static_cast<int>(Settings().cellViewTemplatesLoadedDataHasZeroElements.size())};
        if (_data == nullptr && !_showPlaceholdersWhenDataIsNull)
            return {ScrollerControllerCellType::NoDataToLoadCell,
                    static_cast<int>(Settings().cellViewTemplatesNoDataToLoad.size())};
        const int rows =
            _data == nullptr ? Settings().loadingPlaceholderRows : RowsFor(static_cast<int>(_data->size()));
        return {ScrollerControllerCellType::DataContainerCell, rows};
    }

    bool InjectsCells() const override { return true; }

    void FillRow(ScrollerDataViewsContainer& row, int rowIndex) override
    {
        // With 3 cards a row and 7 items, row 2 covers indexes 6 to 8: card 0 shows item 6, and
        // cards 1 and 2 are hidden if they exist.
        const int n = GetDataViewsCountInContainer();
        for (int i = 0; i < n; ++i) {
            const int d = rowIndex * n + i;
            bool existed = false;
            if (_data == nullptr) {
                Show(TakeCard(row, i, existed), -1, nullptr);
            } else if (d < static_cast<int>(_data->size())) {
                // The pointer leads into the vector's own storage, so it dies when the vector
                // reallocates.
                Show(TakeCard(row, i, existed), d, &(*_data)[static_cast<std::size_t>(d)]);
            } else if (i < static_cast<int>(row.dataViews.size())) {
                // A recycled row may still hold cards from a fuller row. They are switched off,
                // and no card is made just to be hidden.
                row.dataViews[static_cast<std::size_t>(i)]->GetNode().SetActive(false);
            }
        }
    }

private:
    void Show(ScrollerDataView<>& card, int dataIndex, const T* item)
    {
        auto* typed = dynamic_cast<ScrollerDataView<T>*>(&card);
        if (typed == nullptr)
            return;
        // The data is set before the event, so handlers find the card already filled. A card of
        // another type gets neither.
        typed->SetDataOrNull(item);
        OnSetDataViewValue.Invoke(*typed, dataIndex, item);
    }

    const std::vector<T>* _data = nullptr;
    bool _showPlaceholdersWhenDataIsNull = true;
};

} // namespace Orvane::UI
