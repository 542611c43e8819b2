/*
 * Declares the reader's screen, which is at once a screen with a lifecycle and the delegate its
 * recycled list asks for row counts, sizes and cells. Template code passes the view parts in
 * through the setters, Inject brings the services, and Init belongs to the open flow, after
 * creation. The refresh methods share a few flags, so a change that arrives during a drag can
 * wait. Controls outside the class follow it through two events, one for updated list data and one
 * for the screen being shown.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "platform/ui/RecyclingScroller.h"
#include "src/reader/ReadPageViewModel.h"
#include "src/screens/BaseScreen.h"

namespace Platform {
// The platform and module types declared ahead here appear below as pointers and references, so
// this header compiles without their full definitions and a change in them does not rebuild its
// includers.
class Button;
class RectTransform;
class Text;
} // namespace Platform

namespace Orvane::Localization {
class ILocalizationManager;
class TextLocalizer;
} // namespace Orvane::Localization
namespace Orvane::StorageSystem {
class AccountSpecificStorage;
}
namespace Orvane::UI {
class CustomScrollRect;
class UniversalOverlay;
} // namespace Orvane::UI
namespace Orvane::Engagement {
class IAdManager;
}
namespace Orvane::Commerce {
class IToonsAccessManager;
}
namespace Orvane::Analytics {
class IContentScreenOpenAnalytics;
}
namespace Orvane::Series {
class ITryOtherFormatsController;
}
namespace Orvane::Community {
class IBotPanelView;
}

namespace Orvane::Reader {

class IReadPageAutoUnlockController;
class ReadPageCellViewFactory;
class IReadPageRequestController;
class ReadPageSliceLoadHandler;
class ReadPageCalculator;
class ReadPageNovelSettingsController;
class ReadPageOverlayDropdown;
class ReadPageScreenManager;
class ReadPageViewModelProviderController;
class RectTransformSizeTracker;
// Still incomplete where the shared_ptr member below uses it. That is allowed, because a
// shared_ptr gets its deleter where the object is first handed to one.
class ToonResourceWrapper;

// The episode reader for comics and novels: one recycled list of every loaded episode's rows,
// refreshed in place by the open flow, grown by appended episodes without moving the rows on
// screen, and placed at the saved reading position after every (re)open.
class ReadPageScreen : public BaseScreen, public Platform::IRecyclingScrollerDelegate {
public:
    static constexpr std::string_view LogChannel = "ReadPageScreen";
    static constexpr std::string_view ScreenType = "ReadPageScreen";
    static constexpr std::string_view ComicScreenId = "toon_read_page";
    static constexpr std::string_view NovelScreenId = "novel_read";

    ReadPageScreen();
    ~ReadPageScreen() override;

    // Template settings.
    void SetScroller(Platform::RecyclingScroller* scroller) { _scroller = scroller; }
    // Like the setters around it, this just stores a borrowed pointer. Nothing is subscribed or
    // refreshed here, so a call has no visible effect until other code reads the field.
    void SetCloseButton(Platform::Button* button) { _closeButton = button; }
    void SetTitleFields(Platform::Text* toonName, Platform::Text* episodeName,
                        Localization::TextLocalizer* episodeNumber)
    {
        _toonNameField = toonName;
        _episodeNameField = episodeName;
        _episodeNumberField = episodeNumber;
    }
    void SetCellViewFactory(ReadPageCellViewFactory* factory) { _cellViewFactory = factory; }
    void SetSliceLoadHandler(ReadPageSliceLoadHandler* handler) { _sliceLoadHandler = handler; }
    void SetUniversalOverlay(UI::UniversalOverlay* overlay) { _universalOverlay = overlay; }
    // BuildRightPanel calls this when the template registry holds the column's template. Otherwise
    // the field keeps its null default, so code that uses it has to allow for null.
    void SetTryOtherFormatsController(Series::ITryOtherFormatsController* controller)
    {
        _tryOtherFormatsController = controller;
    }
    void SetBotPanelView(Community::IBotPanelView* view) { _botPanelView = view; }
    // While the settings overlay is open the top-right buttons are hidden.
    void SetSettingsOverlayDropdown(ReadPageOverlayDropdown* dropdown) { _settingsOverlayDropdown = dropdown; }

    // The open flow's loaded title and content source outlive its hold on them until the
    // screen is destroyed, which disposes the content source.
    void KeepPerReaderObjects(std::shared_ptr<ToonResourceWrapper> toonResourceWrapper,
                              std::shared_ptr<IReadPageRequestController> requestController)
    {
        // Both arguments arrive by value and are moved in, so the caller's own share stays
        // untouched unless it moved it. A second call drops the shares kept by the first. The
        // borrowed pointers _toonResourceWrapper and _requestController are not changed here.
        _keptToonResourceWrapper = std::move(toonResourceWrapper);
        _keptRequestController = std::move(requestController);
    }

    void Inject(Platform::Container& container) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

    // Called by the open flow right after creating the screen.
    void Init();
    void UpdateScrollerData();
    // Completes once every slice row the list placed on screen has finished loading.
    Platform::Task<bool> WaitForInitialLoadingAsync();
    Platform::Task<> LoadAdditionalEpisode(int episodeId);
    // After an append: refreshes keeping the rows in place, at once or when the drag ends.
    void ScheduleScrollerUpdateForAutoUnlock();
    void OnBeforeUpdate();
    void OnScreenManagerReuseScreenInstance();

    // Overriding one overload would hide the base class's other CloseScreen overloads from callers
    // that hold a ReadPageScreen; the using-declaration that follows makes them visible again.
    void CloseScreen(bool closeInstantly) override;
    using BaseScreen::CloseScreen;
    // The base class asks for an owning string, so the view returned by AnalyticScreenId() is
    // copied here.
    std::string AnalyticsScreenId() const override { return std::string(AnalyticScreenId()); }

    Platform::RecyclingScroller* Scroller() const { return _scroller; }
    // Returned as const, so outside code can read the provider but cannot call its non-const
    // methods.
    const ReadPageViewModelProviderController* ViewModelProviderController() const
    {
        return _viewModelProviderController;
    }
    Platform::RectTransform* RectTransform() const { return _rectTransform; }
    std::string_view AnalyticScreenId() const;
    // Handed out by reference because controls keep its address: the scroll buttons and the
    // next-button pulse both receive a pointer to this event, so it must stay at one place while
    // they use it.
    Platform::Event<>& OnScrollerDataUpdated() { return _onScrollerDataUpdated; }
    Platform::Event<>& OnScreenShown() { return _onScreenShown; }
    bool IsDragging() const { return _isDragging; }

    // The list's delegate.
    int GetNumberOfCells(Platform::RecyclingScroller& scroller) override;
    float GetCellViewSize(Platform::RecyclingScroller& scroller, int dataIndex) override;
    // The result is a reference, so every index the list asks for must yield a real cell; there is
    // no null to stand for a missing one. The count from GetNumberOfCells therefore has to match
    // the rows that can be built.
    Platform::RecyclingScrollerCellView& GetCellView(Platform::RecyclingScroller& scroller, int dataIndex,
                                                     int cellIndex) override;

protected:
    bool IsSendScreenOpenAnalyticsAutomatically() const override { return true; }
    void SendScreenOpenBaseEvent() override;

private:
    void RefreshTitleTexts();
    void InitBotPanel();
    void JumpToReadingPosition();
    void UpdateScrollerDataForAutoUnlock();
    void UpdateScrollerDataForSettingChanged();
    // A slice's picture gave the size its address did not: lays the rows out again in place.
    void UpdateScrollerDataForRowHeights();
    // Rebuilds the rows and reloads the list with the first reader row on screen where it was.
    void ReloadKeepingReferenceRow(bool handTexturesOver);
    void ReloadAtCurrentPosition();
    void ForceCanvasUpdate();
    void OnEndDrag();
    bool HasSliceRows() const;
    void CompleteInitialLoadingWhenNoSlices();
    // The token comes by value, so the call has its own copy even when the caller's is gone.
    Platform::Task<> SendScreenOpenAnalyticsAsync(Platform::CancellationToken token);

    // Settings.
    Platform::RecyclingScroller* _scroller = nullptr;
    Platform::Button* _closeButton = nullptr;
    Platform::Text* _toonNameField = nullptr;
    Platform::Text* _episodeNameField = nullptr;
    Localization::TextLocalizer* _episodeNumberField = nullptr;
    ReadPageCellViewFactory* _cellViewFactory = nullptr;
    ReadPageSliceLoadHandler* _sliceLoadHandler = nullptr;
    UI::UniversalOverlay* _universalOverlay = nullptr;
    Series::ITryOtherFormatsController* _tryOtherFormatsController = nullptr;
    Community::IBotPanelView* _botPanelView = nullptr;
    ReadPageOverlayDropdown* _settingsOverlayDropdown = nullptr;

    // Injected.
    ReadPageViewModelProviderController* _viewModelProviderController = nullptr;
    Localization::ILocalizationManager* _localizationManager = nullptr;
    Platform::Container* _instantiator = nullptr;
    Commerce::IToonsAccessManager* _toonAccessManager = nullptr;
    Analytics::IContentScreenOpenAnalytics* _screenOpenAnalytics = nullptr;
    RectTransformSizeTracker* _rectSizeTracker = nullptr;
    ReadPageCalculator* _calculator = nullptr;
    // Borrowed, like the pointer after it. The shares that keep objects of these two types alive
    // are _keptRequestController and _keptToonResourceWrapper.
    IReadPageRequestController* _requestController = nullptr;
    ToonResourceWrapper* _toonResourceWrapper = nullptr;
    IReadPageAutoUnlockController* _autoUnlockController = nullptr;
    ReadPageNovelSettingsController* _novelSettingsController = nullptr;
    StorageSystem::AccountSpecificStorage* _accountSpecificStorage = nullptr;
    ReadPageScreenManager* _readPageScreenManager = nullptr;
    const Engagement::IAdManager* _adManager = nullptr;
    UI::CustomScrollRect* _customScrollRect = nullptr;

    // A completion source can be completed once, so waiting anew takes a new one. The unique_ptr
    // lets it be replaced, or be absent.
    std::unique_ptr<Platform::TaskCompletionSource<bool>> _initializationLoadingCompletionSource;
    // Remembers that a refresh is owed after an append. A flag holds no count, so several appends
    // during one drag lead to one refresh.
    bool _scrollerUpdateForAutoUnlockScheduled = false;
    // Kept apart from the flag above because the two refreshes have different causes and one may
    // be pending without the other.
    bool _scrollerUpdateForRowHeightsScheduled = false;
    bool _isDragging = false;
    bool _rowsBuilt = false;
    Platform::Event<> _onScrollerDataUpdated;
    Platform::Event<> _onScreenShown;
    Platform::RectTransform* _rectTransform = nullptr;

    // One handle for each event the screen listens to, so a single subscription can be replaced or
    // dropped without touching the others.
    Platform::Subscription _loadingChanged;
    Platform::Subscription _beginDrag;
    Platform::Subscription _endDrag;
    Platform::Subscription _sizeChanged;
    Platform::Subscription _closeClicked;
    Platform::Subscription _settingsOverlayState;
    Platform::Subscription _sizeChangingSettingApplied;
    Platform::Subscription _rowHeightsChanged;
    Platform::Subscription _toonResourceUpdated;
    Platform::Subscription _currentEpisodeChanged;
    Platform::Subscription _otherFormatsUpdated;
    Platform::Subscription _languageChanged;
    Platform::Subscription _allSlicesLoaded;
    std::shared_ptr<ToonResourceWrapper> _keptToonResourceWrapper;
    std::shared_ptr<IReadPageRequestController> _keptRequestController;
    // Members are destroyed in reverse order of declaration, so this source goes first, ahead of
    // the kept objects and the subscriptions.
    Platform::CancellationTokenSource _lifetime;
};

} // namespace Orvane::Reader
