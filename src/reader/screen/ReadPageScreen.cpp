/*
 * Runs the reader's list: it builds the rows, feeds them to the recycling scroller and keeps the
 * reading position across reloads. Awake connects events, Init gives the row provider its sources,
 * and Start makes the screen the scroller's delegate and does the first load. Each reload calls
 * PrepareForReload on the cell factory before ReloadData, and the scroller then pulls count, sizes
 * and cells through the delegate methods at the end. Row height and auto unlock updates that
 * arrive during a drag are flagged and run when it ends. The screen also reports its opening to
 * analytics and completes the wait for initial loading.
 */
#include "src/reader/screen/ReadPageScreen.h"

#include <utility>

#include "platform/input/PointerEventData.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "src/backend/records/EpisodeAccessData.h"
#include "src/backend/records/ToonAccessData.h"
#include "src/commerce/IToonsAccessManager.h"
#include "src/community/IBotPanelView.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/core/logging/Vessik.h"
#include "src/core/storage/AccountSpecificStorageExtensions.h"
#include "src/engagement/IAdManager.h"
#include "src/engagement/IContentScreenOpenAnalytics.h"
#include "src/reader/IReadPageAutoUnlockController.h"
#include "src/reader/IReadPageRequestController.h"
#include "src/reader/ReadPageNovelSettingsController.h"
#include "src/reader/ReadPageScrollerExtensions.h"
#include "src/reader/ReadPageViewModelProviderController.h"
#include "src/reader/settings/ReadPageOverlayDropdown.h"
#include "src/reader/ToonResourceWrapper.h"
#include "src/reader/cells/ReadPageCellViewFactory.h"
#include "src/reader/cells/ReadPageSliceLoadHandler.h"
#include "src/reader/screen/ReadPageCalculator.h"
#include "src/reader/screen/ReadPageRecyclingScroller.h"
#include "src/reader/screen/ReadPageScreenManager.h"
#include "src/reader/screen/RectTransformSizeTracker.h"
#include "src/series/ITryOtherFormatsController.h"
#include "src/ui/CustomScrollRect.h"
#include "src/ui/widgets/UniversalOverlay.h"

namespace Orvane::Reader {

namespace {

// A comic opens with the saved slice's top this fraction of the viewport above the screen's
// top, so the slice is plainly the one being read.
constexpr float ComicResumeViewportOffset = -0.01f;

} // namespace

ReadPageScreen::ReadPageScreen() = default;
ReadPageScreen::~ReadPageScreen() = default;

void ReadPageScreen::Inject(Platform::Container& container)
{
    BaseScreen::Inject(container);
    // Kept for the scroller's instantiator set in Awake, so the container must outlive the
    // creation of cells. The services below may be missing from the scope, which is why later code
    // tests the pointers for null.
    _instantiator = &container;
    _viewModelProviderController = container.TryResolve<ReadPageViewModelProviderController>();
    _localizationManager = container.TryResolve<Localization::ILocalizationManager>();
    _toonAccessManager = container.TryResolve<Commerce::IToonsAccessManager>();
    _screenOpenAnalytics = container.TryResolve<Analytics::IContentScreenOpenAnalytics>();
    _rectSizeTracker = container.TryResolve<RectTransformSizeTracker>();
    _calculator = container.TryResolve<ReadPageCalculator>();
    _requestController = container.TryResolve<IReadPageRequestController>();
    _toonResourceWrapper = container.TryResolve<ToonResourceWrapper>();
    _autoUnlockController = container.TryResolve<IReadPageAutoUnlockController>();
    _novelSettingsController = container.TryResolve<ReadPageNovelSettingsController>();
    _accountSpecificStorage = container.TryResolve<StorageSystem::AccountSpecificStorage>();
    _readPageScreenManager = container.TryResolve<ReadPageScreenManager>();
    _adManager = container.TryResolve<Engagement::IAdManager>();
}

void ReadPageScreen::Awake()
{
    BaseScreen::Awake();
    // SendScreenOpenBaseEvent returns early while the manager is loading, so calling it again on
    // each loading change lets the event go out once loading has ended.
    if (_readPageScreenManager)
        _loadingChanged = _readPageScreenManager->OnLoadingChanged().Subscribe([this] { SendScreenOpenBaseEvent(); });
    _rectTransform = &GetNode().Transform();
    if (_scroller) {
        // Cell templates are instantiated with this screen's container, so that cells can get
        // their services from the same scope as the screen.
        _scroller->SetInstantiator([this](std::string_view path, Platform::Node& parent) -> Platform::Node& {
            return Platform::TemplateRegistry::Shared().Instantiate(path, &parent, true, _instantiator);
        });
        _customScrollRect = _scroller->GetNode().GetComponent<UI::CustomScrollRect>();
    }
    if (_customScrollRect) {
        // Tracks the finger for the reloads that must wait. If no scroll rect was found,
        // _isDragging is not set here and those reloads run at once.
        _beginDrag =
            _customScrollRect->OnBeginDragEvent.Subscribe([this](Platform::PointerEventData&) { _isDragging = true; });
        _endDrag = _customScrollRect->OnEndDragEvent.Subscribe([this](Platform::PointerEventData&) { OnEndDrag(); });
    } else {
        Vessik::LogError("Custom scroll rect not found on the list, drags are not tracked", LogChannel);
    }
    // A new size calls for new cell sizes but not new rows, so this takes the lighter reload that
    // leaves the row list alone.
    if (_rectSizeTracker)
        _sizeChanged = _rectSizeTracker->OnRectTransformSizeChanged().Subscribe([this] { ReloadAtCurrentPosition(); });
    if (_closeButton)
        _closeClicked = _closeButton->onClick.Subscribe([this] { CloseScreen(false); });
    // The overlay's top right buttons give way to the open dropdown: open being true passes false
    // for their visibility.
    if (_settingsOverlayDropdown)
        _settingsOverlayState = _settingsOverlayDropdown->OnStateChanged().Subscribe([this](bool open) {
            if (_universalOverlay)
                _universalOverlay->ChangeTopRightButtonsVisibility(!open);
        });
    if (_cellViewFactory)
        _rowHeightsChanged =
            _cellViewFactory->OnRowHeightsChanged().Subscribe([this] { UpdateScrollerDataForRowHeights(); });
    if (_novelSettingsController)
        _sizeChangingSettingApplied = _novelSettingsController->OnSizeChangingSettingApplied().Subscribe(
            [this] { UpdateScrollerDataForSettingChanged(); });
}

void ReadPageScreen::Init()
{
    if (!_toonResourceWrapper || !_requestController || !_viewModelProviderController) {
        Vessik::LogError("Unable to init the reader screen, its scope lacks the loaded title or content", LogChannel);
        return;
    }
    // Both calls read the title's data, so a replaced title resource has to reach the texts and
    // the bot panel again.
    _toonResourceUpdated = _toonResourceWrapper->OnToonResourceUpdated().Subscribe([this] {
        RefreshTitleTexts();
        InitBotPanel();
    });
    _currentEpisodeChanged = _toonResourceWrapper->OnCurrentEpisodeChanged().Subscribe([this] { RefreshTitleTexts(); });
    // The provider builds its rows from this scope on Reload. The title and content are passed as
    // references, hence the null checks above, while the ad manager is a pointer and may be null.
    _viewModelProviderController->Init(ReadPageViewModelScope{*_toonResourceWrapper, *_requestController, _adManager});
    if (_autoUnlockController)
        _autoUnlockController->Init();
    // Passes on the formats already known; the subscription at the end of Init passes on those
    // that arrive later.
    if (_tryOtherFormatsController)
        _tryOtherFormatsController->SetOtherFormatToonResources(_toonResourceWrapper->OtherFormatsToonResources());
    InitBotPanel();
    _otherFormatsUpdated = _toonResourceWrapper->OnOtherFormatsToonResourcesUpdated().Subscribe([this] {
        if (_tryOtherFormatsController)
            _tryOtherFormatsController->SetOtherFormatToonResources(_toonResourceWrapper->OtherFormatsToonResources());
    });
}

void ReadPageScreen::OnEnable()
{
    BaseScreen::OnEnable();
    // The subscription lasts only while the screen is enabled. The refresh below makes up for a
    // language change that happened while it was disabled.
    if (_localizationManager)
        _languageChanged =
            _localizationManager->OnLanguageChanged().Subscribe([this](const std::string&) { RefreshTitleTexts(); });
    RefreshTitleTexts();
}

void ReadPageScreen::OnDisable()
{
    BaseScreen::OnDisable();
    _languageChanged.Reset();
}

void ReadPageScreen::Start()
{
    BaseScreen::Start();
    // The delegate must be set before UpdateScrollerData, because the reload asks it for the row
    // count, sizes and cells.
    if (_scroller)
        _scroller->SetDelegate(this);
    RefreshTitleTexts();
    UpdateScrollerData();
    _onScreenShown.Invoke();
}

void ReadPageScreen::OnDestroy()
{
    // Cancelled first, so that an analytics send still waiting for access data finds its token
    // cancelled when it resumes and leaves the members alone. The subscriptions are dropped next
    // because their callbacks capture this screen.
    _lifetime.Cancel();
    _loadingChanged.Reset();
    _sizeChanged.Reset();
    _toonResourceUpdated.Reset();
    _currentEpisodeChanged.Reset();
    _otherFormatsUpdated.Reset();
    _sizeChangingSettingApplied.Reset();
    _rowHeightsChanged.Reset();
    _allSlicesLoaded.Reset();
    // Clears the delegate only if it is still this screen, so a delegate set by someone else in
    // the meantime is kept.
    if (_scroller && _scroller->Delegate() == this)
        _scroller->SetDelegate(nullptr);
    if (_requestController)
        _requestController->Dispose();
    BaseScreen::OnDestroy();
}

std::string_view ReadPageScreen::AnalyticScreenId() const
{
    // Any type other than "comic" counts as a novel, and so does a title that has not been loaded
    // yet.
    const bool comic = _toonResourceWrapper && _toonResourceWrapper->GetToonResource() &&
                       _toonResourceWrapper->GetToonResource()->type == "comic";
    return comic ? ComicScreenId : NovelScreenId;
}

void ReadPageScreen::RefreshTitleTexts()
{
    if (!_toonResourceWrapper || !_toonResourceWrapper->GetToonResource())
        return;
    const auto& toon = _toonResourceWrapper->GetToonResource();
    const auto& episode = _toonResourceWrapper->CurrentEpisodeResource();
    if (_toonNameField)
        _toonNameField->SetText(toon->title);
    // The title's name is set even without an episode; only the episode's fields keep their old
    // text.
    if (!episode)
        return;
    if (_episodeNameField)
        _episodeNameField->SetText(episode->title);
    if (_episodeNumberField)
        _episodeNumberField->Localize("num", std::to_string(episode->number));
}

void ReadPageScreen::InitBotPanel()
{
    if (_botPanelView && _toonResourceWrapper && _toonResourceWrapper->GetToonResource())
        _botPanelView->Init(_toonResourceWrapper->GetToonResource()->storyGroupId, std::string(AnalyticScreenId()));
}

// Full rebuild for the first show and for a reused screen. The list is loaded at the top and only
// then moved to the saved position, since the jump needs the new rows in place.
void ReadPageScreen::UpdateScrollerData()
{
    if (!_viewModelProviderController || !_scroller || !_cellViewFactory)
        return;
    _viewModelProviderController->Reload();
    // Opens the way for reloads on row height and size changes, which can be signalled before the
    // first build and are ignored until then.
    _rowsBuilt = true;
    _cellViewFactory->PrepareForReload();
    _scroller->ReloadData(0.0f);
    JumpToReadingPosition();
    ForceCanvasUpdate();
    _onScrollerDataUpdated.Invoke();
    // A wait for initial loading may have begun before the rows existed, so the case without
    // slices is tested again now.
    CompleteInitialLoadingWhenNoSlices();
}

void ReadPageScreen::JumpToReadingPosition()
{
    if (!_toonResourceWrapper || !_toonResourceWrapper->GetToonResource() || !_requestController)
        return;
    const int episodeId = _toonResourceWrapper->CurrentEpisodeId();
    const int position = _requestController->GetCurrentPosition(episodeId);
    // Position 0 needs no jump, because the reload has just put the list at the top.
    if (position == 0)
        return;
    int dataIndex = _viewModelProviderController->GetDataIndex(episodeId, position);
    if (dataIndex < 0)
        return;
    if (_toonResourceWrapper->GetToonResource()->type != "comic") {
        // A reader who had reached the last content item is taken past it to the end of the
        // episode. With the end message at row 12 and a separator at row 13, dataIndex becomes 13;
        // without a separator it stays 12.
        if (_viewModelProviderController->IsDataIndexTheLastContentItem(dataIndex)) {
            const int endMessage = _viewModelProviderController->GetEpisodeEndMessageItemIndex(episodeId);
            if (endMessage >= 0) {
                dataIndex = endMessage;
                const auto& rows = _viewModelProviderController->ViewModels();
                const auto next = static_cast<std::size_t>(dataIndex) + 1;
                if (next < rows.size() && rows[next].Type() == ReadPageViewModelType::Separator)
                    ++dataIndex;
            }
        }
        // A novel lines up the end of the row with the end of the viewport, while a comic, below,
        // lines up the slice's top.
        _scroller->JumpToDataIndex(dataIndex, 1.0f, 1.0f, true);
        return;
    }
    _scroller->JumpToDataIndex(dataIndex, ComicResumeViewportOffset, 0.0f, true);
}

void ReadPageScreen::ScheduleScrollerUpdateForAutoUnlock()
{
    // Repeated requests during one drag collapse into a single flag, and so into one update when
    // the drag ends.
    if (_isDragging) {
        _scrollerUpdateForAutoUnlockScheduled = true;
        return;
    }
    UpdateScrollerDataForAutoUnlock();
}

void ReadPageScreen::OnEndDrag()
{
    // Cleared before the updates run; otherwise UpdateScrollerDataForRowHeights would see a drag
    // and schedule itself again.
    _isDragging = false;
    const bool rowHeights = std::exchange(_scrollerUpdateForRowHeightsScheduled, false);
    // An auto unlock update also reloads the rows and re-measures them, so it covers a pending row
    // height update. Both flags are cleared before either update starts, so a nested end of drag
    // finds nothing left to do.
    if (std::exchange(_scrollerUpdateForAutoUnlockScheduled, false))
        UpdateScrollerDataForAutoUnlock();
    else if (rowHeights)
        UpdateScrollerDataForRowHeights();
}

void ReadPageScreen::UpdateScrollerDataForRowHeights()
{
    if (!_viewModelProviderController || !_scroller || !_cellViewFactory || !_rowsBuilt)
        return;
    // A reload under the finger would end the drag.
    if (_isDragging) {
        _scrollerUpdateForRowHeightsScheduled = true;
        return;
    }
    // Pairs with OnAfterScrollerReloadForAutoUnlock, which ReloadKeepingReferenceRow calls when
    // given true. The two calls must enclose the reload.
    _cellViewFactory->OnBeforeScrollerReloadForAutoUnlock();
    ReloadKeepingReferenceRow(true);
}

void ReadPageScreen::UpdateScrollerDataForAutoUnlock()
{
    if (!_viewModelProviderController || !_scroller || !_cellViewFactory)
        return;
    // Saved before the reload, while the wrapper still names the episode being read.
    if (_accountSpecificStorage && _toonResourceWrapper && _toonResourceWrapper->GetToonResource())
        StorageSystem::AccountSpecificStorageExtensions::SaveReadEpisodeId(
            *_accountSpecificStorage, _toonResourceWrapper->ToonId(), _toonResourceWrapper->CurrentEpisodeId());
    // Unlike the row height update, this one does not wait for a drag the scroll rect still
    // reports; it ends the drag itself before reloading.
    if (_customScrollRect && _customScrollRect->IsDragging()) {
        Platform::PointerEventData endOfDrag;
        _customScrollRect->OnEndDrag(endOfDrag);
    }
    _cellViewFactory->OnBeforeScrollerReloadForAutoUnlock();
    ReloadKeepingReferenceRow(true);
}

void ReadPageScreen::UpdateScrollerDataForSettingChanged()
{
    if (!_viewModelProviderController || !_scroller || !_cellViewFactory)
        return;
    // Passes false because the factory's call before the reload was not made here, so its
    // counterpart must not be made either.
    ReloadKeepingReferenceRow(false);
}

// Rebuilds the rows while the first visible reader row stays where it is on screen. The row is
// remembered by id, not index, since rows added or removed ahead of it shift the indices. With
// rows of 200, 200 and 400, a viewport of 400 and the list at 300, the second row is kept with an
// overflow of 100. If a 200 tall row then appears before it, the new position is (400 + 100) /
// (1000 - 400), about 0.83.
void ReadPageScreen::ReloadKeepingReferenceRow(bool handTexturesOver)
{
    const ReadPageRecyclingScroller scroller(*_scroller);
    const Platform::Rect screen = _rectTransform->GetWorldRect();
    const auto& rowsBefore = _viewModelProviderController->ViewModels();
    std::optional<ReadPageViewModelId> reference;
    float topOverflow = 0.0f;
    int firstVisible = 0;
    if (!rowsBefore.empty() &&
        ReadPageScrollerExtensions::TryGetFirstVisibleDataIndex(scroller, screen, firstVisible)) {
        const auto [dataIndex, id] =
            ReadPageScrollerExtensions::GetFirstReadPageCellViewId(scroller, screen, rowsBefore, LogChannel);
        // The id is copied out because Reload below replaces the rows that rowsBefore describes.
        reference = id;
        // Content units, as the calculator counts the rows.
        topOverflow = _scroller->ScrollPosition() - _scroller->GetScrollPositionForDataIndex(dataIndex);
    }
    // Must be read before the reload, which changes both the content height and the position.
    const float normalizedBefore = _scroller->NormalizedScrollPosition();

    _viewModelProviderController->Reload();
    // Taken before ReloadData and put back after it, so that a list still gliding goes on moving
    // through the reload.
    const Platform::Vector2 velocity = _scroller->Velocity();
    _cellViewFactory->PrepareForReload();
    // Without a reader row on screen there is nothing to hold in place: stay where the list was.
    const float position =
        reference && _calculator
            ? _calculator->CalculateScrollPositionForViewModelId(*reference, topOverflow, _scroller->ScrollRectSize())
            : normalizedBefore;
    _scroller->ReloadData(position);
    if (handTexturesOver)
        _cellViewFactory->OnAfterScrollerReloadForAutoUnlock();
    _scroller->SetVelocity(velocity);
    ForceCanvasUpdate();
    _onScrollerDataUpdated.Invoke();
}

// Keeps the rows and the normalized position and only has cells and sizes asked for again. The
// fraction is what stays: a list at 0.5 remains at 0.5 even if its total height changes, so the
// row at the top may shift a little.
void ReadPageScreen::ReloadAtCurrentPosition()
{
    if (!_scroller || !_cellViewFactory || !_rowsBuilt)
        return;
    _cellViewFactory->PrepareForReload();
    _scroller->ReloadData(_scroller->NormalizedScrollPosition());
}

void ReadPageScreen::ForceCanvasUpdate()
{
    Platform::Canvas::ForceUpdateCanvases();
}

// Needs the row provider. Its caller tests _rowsBuilt first, which UpdateScrollerData sets after
// its own null check.
bool ReadPageScreen::HasSliceRows() const
{
    for (const ReadPageViewModel& row : _viewModelProviderController->ViewModels())
        if (row.Type() == ReadPageViewModelType::PageSlice)
            return true;
    return false;
}

Platform::Task<bool> ReadPageScreen::WaitForInitialLoadingAsync()
{
    // Each call starts a new wait. Continuations run asynchronously, so completing the wait does
    // not run the waiting code inside a scroller update or the load handler's event.
    _initializationLoadingCompletionSource = std::make_unique<Platform::TaskCompletionSource<bool>>(
        Platform::TaskCreationOptions::RunContinuationsAsynchronously);
    Platform::Task<bool> task = _initializationLoadingCompletionSource->GetTask();
    // With no load handler there is nothing to wait for, so the task is returned already
    // completed.
    if (!_sliceLoadHandler) {
        _initializationLoadingCompletionSource->TrySetResult(true);
        return task;
    }
    _allSlicesLoaded = _sliceLoadHandler->OnAllSlicesLoaded().Subscribe([this] {
        if (_initializationLoadingCompletionSource)
            _initializationLoadingCompletionSource->TrySetResult(true);
    });
    // Asked after subscribing, so slices that finished loading before this call still complete the
    // wait. Several paths may try to complete it, which TrySetResult tolerates.
    _sliceLoadHandler->CheckIfAllSlicesLoaded();
    CompleteInitialLoadingWhenNoSlices();
    return task;
}

void ReadPageScreen::CompleteInitialLoadingWhenNoSlices()
{
    // The load handler speaks only once slice cells exist; an episode without slice rows
    // would otherwise keep the wait, and the open flow's blocker, for ever.
    if (_initializationLoadingCompletionSource && _rowsBuilt && !HasSliceRows())
        _initializationLoadingCompletionSource->TrySetResult(true);
}

// Without an auto unlock controller the task completes at once and no episode is appended.
Platform::Task<> ReadPageScreen::LoadAdditionalEpisode(int episodeId)
{
    if (!_autoUnlockController)
        return Platform::Task<>::CompletedTask();
    return _autoUnlockController->RequestAndAppendEpisode(episodeId);
}

void ReadPageScreen::OnBeforeUpdate()
{
    if (_autoUnlockController)
        _autoUnlockController->Cancel();
}

void ReadPageScreen::OnScreenManagerReuseScreenInstance()
{
    // Start does not run a second time for an existing instance, so the reload and the shown event
    // are repeated here.
    UpdateScrollerData();
    _onScreenShown.Invoke();
}

void ReadPageScreen::CloseScreen(bool closeInstantly)
{
    BaseScreen::CloseScreen(closeInstantly);
    if (_settingsOverlayDropdown)
        _settingsOverlayDropdown->CloseOptionsImmediately();
    // Records the episode current at closing, which may differ from the opening one after further
    // episodes were appended.
    if (_accountSpecificStorage && _toonResourceWrapper && _toonResourceWrapper->GetToonResource())
        StorageSystem::AccountSpecificStorageExtensions::SaveReadEpisodeId(
            *_accountSpecificStorage, _toonResourceWrapper->ToonId(), _toonResourceWrapper->CurrentEpisodeId());
}

void ReadPageScreen::SendScreenOpenBaseEvent()
{
    // Nothing is sent until loading is over and both title and episode are known; a later loading
    // change tries again.
    if (_readPageScreenManager && _readPageScreenManager->IsLoading())
        return;
    if (!_toonResourceWrapper || !_toonResourceWrapper->GetToonResource() ||
        !_toonResourceWrapper->CurrentEpisodeResource())
        return;
    if (!_screenOpenAnalytics) {
        BaseScreen::SendScreenOpenBaseEvent();
        return;
    }
    // Runs detached, as nobody awaits it; the lifetime token is what stops it after the screen is
    // destroyed.
    SendScreenOpenAnalyticsAsync(_lifetime.Token()).Forget();
}

Platform::Task<> ReadPageScreen::SendScreenOpenAnalyticsAsync(Platform::CancellationToken token)
{
    const int toonId = _toonResourceWrapper->ToonId();
    std::shared_ptr<Protocol::ToonAccessData> access;
    // The request gets no cancellation from this screen, so it may finish after the screen has
    // gone; the token is tested afterwards instead.
    if (_toonAccessManager)
        access = co_await _toonAccessManager->GetToonAccess(toonId, false, Platform::CancellationToken::None());
    // The token is the coroutine's own copy and is tested first, before any member is touched. The
    // title and episode are read again because they may have changed during the wait.
    if (token.IsCancellationRequested() || !_toonResourceWrapper->GetToonResource())
        co_return;
    const auto& episode = _toonResourceWrapper->CurrentEpisodeResource();
    if (!episode)
        co_return;
    const Protocol::EpisodeAccessData* episodeAccess =
        access && _toonAccessManager ? _toonAccessManager->GetEpisodeAccessData(*access, episode->id) : nullptr;
    // Stands in when no access record was found, so the event is still sent, with default access
    // values.
    const Protocol::EpisodeAccessData noAccessData;
    const int contentVersion = _requestController ? _requestController->GetContentVersion(episode->id) : 0;
    _screenOpenAnalytics->SendScreenOpenAnalytics(AnalyticScreenId(), *episode,
                                                  episodeAccess ? *episodeAccess : noAccessData, contentVersion);
}

int ReadPageScreen::GetNumberOfCells(Platform::RecyclingScroller&)
{
    // Without a provider the list is empty, so the scroller has no index to ask a size or cell
    // for.
    return _viewModelProviderController ? static_cast<int>(_viewModelProviderController->ViewModels().size()) : 0;
}

float ReadPageScreen::GetCellViewSize(Platform::RecyclingScroller&, int dataIndex)
{
    // The index must lie below the count from GetNumberOfCells. ReadPageCalculator sums the same
    // GetHeight values, so a size changed only here would make the restored positions miss their
    // rows.
    return _cellViewFactory->GetHeight(_viewModelProviderController->ViewModels()[static_cast<std::size_t>(dataIndex)]);
}

Platform::RecyclingScrollerCellView& ReadPageScreen::GetCellView(Platform::RecyclingScroller& scroller, int dataIndex,
                                                                 int)
{
    const auto index = static_cast<std::size_t>(dataIndex);
    const auto& applicability = _viewModelProviderController->ThemeApplicability();
    // The flags run parallel to the rows. A row beyond the end of the flag list is treated as one
    // the theme does not apply to.
    const bool themeApplicable = index < applicability.size() && applicability[index];
    return _cellViewFactory->GetCellView(scroller, _viewModelProviderController->ViewModels()[index], themeApplicable);
}

} // namespace Orvane::Reader
