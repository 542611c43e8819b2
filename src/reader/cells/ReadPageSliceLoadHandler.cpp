/*
 * Keeps the last reported loading state of each slice cell the list has made and decides, on a
 * state change or a row rebuild, whether loading is over. Awake subscribes to the list, the
 * rebuild event and the user's drags; from then on changes lead to Evaluate, which may open the
 * popup and then raises the all-loaded signal. Closing the popup leads to ReloadFailedSlices,
 * whose reloads report back through OnStateChanged. Setup has to run before Awake, which gives up
 * when no list is set.
 */
#include "src/reader/cells/ReadPageSliceLoadHandler.h"

#include <algorithm>

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/ui/RecyclingScroller.h"
#include "src/core/logging/Vessik.h"
#include "src/screens/PopupScreen.h"
#include "src/screens/UniversalPopupHelper.h"
#include "src/ui/CustomScrollRect.h"

namespace Orvane::Reader {

using Logging::Vessik;
using State = ReadPageSlice::State;

void ReadPageSliceLoadHandler::Inject(Platform::Container& container)
{
    if (auto* popupHelper = container.TryResolve<UniversalPopupHelper>())
        Construct(*popupHelper);
    else
        Vessik::LogError("Unable to find the popup helper; failed slices will not ask to retry", LogChannel);
}

void ReadPageSliceLoadHandler::Setup(Platform::RecyclingScroller& scroller, Platform::Event<>& scrollerDataUpdated)
{
    _scroller = &scroller;
    _scrollerDataUpdated = &scrollerDataUpdated;
}

void ReadPageSliceLoadHandler::Awake()
{
    if (_scroller == nullptr) {
        Vessik::LogError("Unable to watch the slices: no list is set", LogChannel);
        return;
    }
    _cellCreated = _scroller->cellViewInstantiated.Subscribe(
        [this](Platform::RecyclingScroller&, Platform::RecyclingScrollerCellView& cell) {
            OnCellViewInstantiated(cell);
        });
    if (_scrollerDataUpdated)
        _dataUpdated = _scrollerDataUpdated->Subscribe([this] { OnScrollerDataUpdated(); });
    // Only the user's own drag lifts the pause of the popup; the reader's jumps move the list too.
    if (auto* scrollRect = _scroller->GetNode().GetComponent<UI::CustomScrollRect>())
        _userDrag =
            scrollRect->OnBeginDragEvent.Subscribe([this](Platform::PointerEventData&) { _retriedRows.clear(); });
}

void ReadPageSliceLoadHandler::OnDestroy()
{
    _cellCreated.Reset();
    _dataUpdated.Reset();
    _userDrag.Reset();
    _popupClosed.Reset();
    _states.clear();
}

void ReadPageSliceLoadHandler::OnCellViewInstantiated(Platform::RecyclingScrollerCellView& cell)
{
    auto* slice = dynamic_cast<ReadPageSlice*>(&cell);
    if (slice == nullptr)
        return;
    // The slice's current state is copied first, because the subscription below brings only later
    // changes.
    Entry& entry = _states.emplace_back();
    entry.slice = slice->WeakAs<ReadPageSlice>();
    entry.state = slice->LoadingState();
    entry.stateChanged = slice->OnLoadingStateChanged().Subscribe(
        [this](ReadPageSlice& changed, State state) { OnStateChanged(changed, state); });
}

void ReadPageSliceLoadHandler::OnStateChanged(ReadPageSlice& slice, State state)
{
    auto entry = std::find_if(_states.begin(), _states.end(), [&](const Entry& e) { return e.slice.Get() == &slice; });
    if (entry == _states.end())
        return;
    entry->state = state;
    Evaluate();
}

void ReadPageSliceLoadHandler::OnScrollerDataUpdated()
{
    // Rebuilt rows (a reopen, an appended episode) are a new start for slices that failed before.
    _listFilled = true;
    _retriedRows.clear();
    Evaluate();
}

void ReadPageSliceLoadHandler::CheckIfAllSlicesLoaded()
{
    if (_states.empty() && !_listFilled)
        return;
    Evaluate();
}

void ReadPageSliceLoadHandler::Evaluate()
{
    bool failed = false;
    bool failedBefore = true;
    for (const Entry& entry : _states) {
        ReadPageSlice* slice = entry.slice.Get();
        if (slice == nullptr || !slice->GetNode().ActiveSelf())
            continue;
        // One unfinished active slice ends the whole evaluation, so neither the popup nor the
        // signal comes before the last one settles.
        if (entry.state == State::NotLoaded || entry.state == State::Loading)
            return;
        if (entry.state == State::Error) {
            failed = true;
            // Stays true only while every failed row is in _retriedRows. With rows 1 and 4 failed
            // and only row 1 retried before, it turns false and the popup may open.
            failedBefore = failedBefore && _retriedRows.count(slice->ViewModelId()) != 0;
        }
    }
    if (failed && !_errorPopupOpened && !failedBefore)
        OpenErrorPopup();
    // Raised by every evaluation that gets this far, failures included, so a listener can hear it
    // more than once.
    _onAllSlicesLoaded.Invoke();
}

void ReadPageSliceLoadHandler::OpenErrorPopup()
{
    PopupScreen* popup = _popupHelper ? _popupHelper->ShowNoConnectionPopup() : nullptr;
    if (popup == nullptr) {
        Vessik::LogError("Unable to show the no connection popup for failed slices", LogChannel);
        return;
    }
    // Set only when a popup is really shown; after the early return above it stays false and a
    // later evaluation tries again.
    _errorPopupOpened = true;
    _popupClosed = popup->OnClose().Subscribe([this] { ReloadFailedSlices(); });
}

void ReadPageSliceLoadHandler::ReloadFailedSlices()
{
    std::vector<ReadPageSlice*> failed;
    failed.reserve(_states.size());
    // Collected before anything is reloaded, since a reload can report a new state through
    // OnStateChanged and change the entries read here.
    for (const Entry& entry : _states)
        if (ReadPageSlice* slice = entry.slice.Get(); slice != nullptr && entry.state == State::Error)
            failed.push_back(slice);
    _retriedRows.clear();
    for (ReadPageSlice* slice : failed)
        _retriedRows.insert(slice->ViewModelId());
    // The flag and the retried rows are both settled before the first Reload, because an
    // evaluation it sets off reads them.
    _errorPopupOpened = false;
    for (ReadPageSlice* slice : failed)
        slice->Reload();
}

} // namespace Orvane::Reader
