#pragma once

#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/WeakRef.h"
#include "platform/scene/Component.h"
#include "src/reader/cells/ReadPageSlice.h"

namespace Platform {
class RecyclingScroller;
class RecyclingScrollerCellView;
} // namespace Platform

namespace Orvane {
class UniversalPopupHelper;
}

namespace Orvane::Reader {

// Watches every slice cell of the list: tells when every slice in use has finished loading, with
// or without success, and offers the no-connection popup when some failed. Closing the popup
// tries the failed slices again; when the same slices fail again the popup waits until the user
// drags the list or the rows are rebuilt, so slices that can never load do not hold the reader
// in a popup loop.
class ReadPageSliceLoadHandler final : public Platform::Component {
public:
    static constexpr std::string_view LogChannel = "ReadPageSliceLoadHandler";

    void Inject(Platform::Container& container) override;
    // What injection gives; for handlers made in code.
    void Construct(UniversalPopupHelper& popupHelper) { _popupHelper = &popupHelper; }
    // Settings: the reader's list, and the event raised after every row rebuild with a list
    // reload (the screen's OnScrollerDataUpdated). Before the handler's Awake.
    void Setup(Platform::RecyclingScroller& scroller, Platform::Event<>& scrollerDataUpdated);

    // Evaluates at once when a slice is known or the list has been filled: a list without any
    // slice in use has nothing left to load.
    void CheckIfAllSlicesLoaded();
    Platform::Event<>& OnAllSlicesLoaded() { return _onAllSlicesLoaded; }

    bool IsErrorPopupOpened() const { return _errorPopupOpened; }
    std::size_t TrackedSlicesCount() const { return _states.size(); }

    void Awake() override;
    void OnDestroy() override;

private:
    struct Entry {
        Platform::WeakRef<ReadPageSlice> slice;
        ReadPageSlice::State state = ReadPageSlice::State::NotLoaded;
        Platform::Subscription stateChanged;
    };

    void OnCellViewInstantiated(Platform::RecyclingScrollerCellView& cell);
    void OnStateChanged(ReadPageSlice& slice, ReadPageSlice::State state);
    void OnScrollerDataUpdated();
    void Evaluate();
    void OpenErrorPopup();
    void ReloadFailedSlices();

    UniversalPopupHelper* _popupHelper = nullptr;
    Platform::RecyclingScroller* _scroller = nullptr;
    Platform::Event<>* _scrollerDataUpdated = nullptr;
    std::vector<Entry> _states;
    bool _errorPopupOpened = false;
    bool _listFilled = false;
    // Rows tried again after the popup last closed; their failing again opens no popup.
    std::unordered_set<ReadPageViewModelId> _retriedRows;
    Platform::Event<> _onAllSlicesLoaded;
    Platform::Subscription _cellCreated;
    Platform::Subscription _dataUpdated;
    Platform::Subscription _userDrag;
    Platform::Subscription _popupClosed;
};

} // namespace Orvane::Reader
