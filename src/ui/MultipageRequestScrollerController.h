/*
 * Feeds a recycling scroller from a paged request. Middle picks the cell type and row count from
 * the request's total, and FillRow binds a row's cards to data indexes and asks the request for
 * their elements. An element that is missing at that point leaves its card on null data; when the
 * request later raises its update, OnDataUpdated finds the card through the index map and shows
 * the value. Replacing a request first unsubscribes from the old one, so the updates handled here
 * come from the current request.
 */
#pragma once
#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "src/backend/requests/MultipageRequest.h"
#include "src/ui/ScrollerControllerBase.h"

namespace Orvane::UI {

// A list or grid of cards over a paged back-end list: placeholder cards until the size and the
// pages arrive; only the pages of the rows the scroller builds are asked for.
template <class TResponse, class T>
class MultipageRequestScrollerController final : public ScrollerControllerBase {
public:
    static constexpr std::string_view LogChannel = "MultipageRequestScrollerController";
    using Request = Protocol::MultipageRequest<TResponse, T>;

    // The controller owns (disposes) every request it is given.
    bool disposeMultipageRequests = true;

    // Index -1 with a null item is a placeholder shown before the size is known; a real index with
    // a null item is a card whose element has not arrived.
    Platform::Event<ScrollerDataView<T>&, int, const T*> OnSetDataViewValue;
    Platform::Event<Platform::RecyclingScroller&, int, int, Platform::RecyclingScrollerCellView*> OnScrollerSnapped;

    MultipageRequestScrollerController(ScrollerControllerSettings settings, std::shared_ptr<Request> request,
                                       Platform::Container* diContainer, Platform::RecyclingScroller& scroller)
        : ScrollerControllerBase(LogChannel, std::move(settings), diContainer, scroller)
    {
        // Called from the constructor body, when the base and the members are already built, so a
        // reload started here can use this class's Middle and FillRow.
        SetMultipageRequest(std::move(request), false);
    }
    ~MultipageRequestScrollerController() override { Dispose(); }

    const std::shared_ptr<Request>& MultipageRequest() const { return _multipageRequest; }
    void SetMultipageRequest(std::shared_ptr<Request> request) { SetMultipageRequest(std::move(request), false); }

    void SetMultipageRequest(std::shared_ptr<Request> request, bool keepPosition)
    {
        // Setting the same request again does nothing, whatever keepPosition says.
        if (request == _multipageRequest)
            return;
        // Must come before the assignment, because Release works on the request currently held.
        Release();
        _multipageRequest = std::move(request);
        if (_multipageRequest) {
            _dataReset = _multipageRequest->OnDataReset().Subscribe([this] { ReloadDataAndKeepPosition(); });
            _dataUpdated = _multipageRequest->OnDataUpdated().Subscribe(
                [this](int index, const std::shared_ptr<T>& element) { OnDataUpdated(index, element); });
            if (Platform::RecyclingScroller* scroller = Scroller())
                _snapped = scroller->scrollerSnapped.Subscribe([this](Platform::RecyclingScroller& from, int cellIndex,
                                                                      int dataIndex,
                                                                      Platform::RecyclingScrollerCellView* cell) {
                    if (&from == Scroller())
                        OnScrollerSnapped.Invoke(from, cellIndex, dataIndex, cell);
                });
        }
        // Reached for a null request too, for which Middle reports the no-data cells.
        if (keepPosition)
            ReloadDataAndKeepPosition();
        else
            ReloadData();
    }

    // Pages still in flight may raise the request's events later; unsubscribing here keeps
    // them away from a scroller that died with its screen.
    void Dispose()
    {
        Release();
        _multipageRequest.reset();
    }

protected:
    std::pair<ScrollerControllerCellType, int> Middle() const override
    {
        if (!_multipageRequest)
            return {ScrollerControllerCellType::NoDataToLoadCell,
                    static_cast<int>(Settings().cellViewTemplatesNoDataToLoad.size())};
        const int total = _multipageRequest->Total();
        if (total == 0)
            return {ScrollerControllerCellType::LoadedDataHasZeroElementsCell,
                    static_cast<int>(Settings().cellViewTemplatesLoadedDataHasZeroElements.size())};
        // A negative total means the size is not known yet, so the configured number of
        // placeholder rows stands in for the real one.
        const int rows = total < 0 ? Settings().loadingPlaceholderRows : RowsFor(total);
        return {ScrollerControllerCellType::DataContainerCell, rows};
    }

    // With n = 3 and a total of 8, row 2 covers indexes 6, 7 and 8: the first two cards get data,
    // and the third is hidden if the row still has one from earlier use.
    void FillRow(ScrollerDataViewsContainer& row, int rowIndex) override
    {
        const int n = GetDataViewsCountInContainer();
        const int total = _multipageRequest ? _multipageRequest->Total() : 0;
        for (int i = 0; i < n; ++i) {
            const int d = rowIndex * n + i;
            bool existed = false;
            if (total < 0) {
                ScrollerDataView<>& card = TakeCard(row, i, existed);
                if (existed)
                    Forget(card);
                Show(card, -1, nullptr);
            } else if (d < total) {
                ScrollerDataView<>& card = TakeCard(row, i, existed);
                // A reused card may still be listed under its former index; a late update for that
                // index would then overwrite what the card shows now.
                if (existed)
                    Forget(card);
                // Listed before the element is asked for, so an update raised during that call
                // already finds the card.
                _dataViewsByDataIndex[d] = &card;
                const std::shared_ptr<T> element = _multipageRequest->GetOrRequestElementAt(d);
                Show(card, d, element.get());
            } else if (i < static_cast<int>(row.dataViews.size())) {
                ScrollerDataView<>& card = *row.dataViews[static_cast<std::size_t>(i)];
                card.GetNode().SetActive(false);
                Forget(card);
            }
        }
    }

private:
    // With disposeMultipageRequests off, the request is only unsubscribed from and stays usable
    // for its other holders.
    void Release()
    {
        _dataReset.Reset();
        _dataUpdated.Reset();
        _snapped.Reset();
        if (_multipageRequest && disposeMultipageRequests)
            _multipageRequest->Dispose();
    }

    void OnDataUpdated(int index, const std::shared_ptr<T>& element)
    {
        // An update for an index without a card is dropped; FillRow asks the request again when
        // that row is built.
        auto found = _dataViewsByDataIndex.find(index);
        if (found == _dataViewsByDataIndex.end())
            return;
        Show(*found->second, index, element.get());
    }

    // A card shows at most one data index.
    void Forget(const ScrollerDataView<>& card)
    {
        std::erase_if(_dataViewsByDataIndex, [&](const auto& entry) { return entry.second == &card; });
    }

    void Show(ScrollerDataView<>& card, int dataIndex, const T* item)
    {
        // A card for another data type is passed over: it gets no data and raises no event.
        auto* typed = dynamic_cast<ScrollerDataView<T>*>(&card);
        if (typed == nullptr)
            return;
        typed->SetDataOrNull(item);
        OnSetDataViewValue.Invoke(*typed, dataIndex, item);
    }

    std::shared_ptr<Request> _multipageRequest;
    std::unordered_map<int, ScrollerDataView<>*> _dataViewsByDataIndex;
    Platform::Subscription _dataReset;
    Platform::Subscription _dataUpdated;
    Platform::Subscription _snapped;
};

} // namespace Orvane::UI
