/*
 * Declares the button component together with a narrow scroller interface that keeps it apart from
 * the concrete scroll controller. The setters supply the template's parts, Inject the services,
 * Awake connects the clicks and Start connects the toon events, so parts and services must be in
 * place before those steps. The raw pointers are borrowed and may be null; the scroll adapter is
 * the one collaborator the component owns.
 */
#pragma once

#include <memory>
#include <string_view>

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "platform/scene/Component.h"
#include "src/backend/records/ToonResource.h"

namespace Platform {
class Button;
}
namespace Orvane {
class BaseScreen;
class IScreenManager;
class UniversalPopupHelper;
} // namespace Orvane
namespace Orvane::Localization {
class TextLocalizer;
}
namespace Orvane::StorageSystem {
class AccountSpecificStorage;
}
namespace Orvane::Commerce {
class IToonsAccessManager;
}

namespace Orvane::Reader {

class IReadPageScreenManager;
class ReadPagePopupHelper;
class ReadPageScrollController;
class ToonReadingProgressService;
class ToonResourceWrapper;

// What the bar buttons need of the reader's animated jumps.
class IReadPageEpisodeScroller {
public:
    virtual ~IReadPageEpisodeScroller() = default;
    // While this is true, taps on the previous and next buttons are ignored.
    virtual bool ScrollInProgress() const = 0;
    // Called only for an episode the wrapper reports as loaded.
    virtual void ScrollToEpisodeStart(int episodeId) = 0;
};

// The previous, next and all-episodes buttons of the reader's bars. A neighbour already in
// the list is scrolled to; any other opens in the reader when the account may read it, or
// shows its unlock popup. The all-episodes drawer is filled with the title's access data, or
// closed with the no-connection popup when none comes.
class ReadPageEpisodeButtons : public Platform::Component {
public:
    static constexpr std::string_view LogChannel = "ReadPageEpisodeButtons";

    ReadPageEpisodeButtons();
    // Defined in the source file, where ScrollControllerAdapter is a complete type.
    ~ReadPageEpisodeButtons() override;

    // Template settings.
    void SetScreen(BaseScreen* screen) { _screen = screen; }
    // Replaces whatever scroller was set before; null leaves the component without one.
    void SetScrollController(ReadPageScrollController* scrollController);
    // Takes a scroller directly, without an adapter. The caller keeps ownership and must keep it
    // alive as long as this component uses it.
    void SetEpisodeScroller(IReadPageEpisodeScroller* scroller) { _scrollController = scroller; }
    // Must be called before Awake, which subscribes to the buttons it finds at that moment. Any of
    // the parts may be null.
    void SetButtons(Platform::Button* allEpisodes, Platform::Button* previous,
                    Localization::TextLocalizer* previousLabel, Platform::Button* next,
                    Localization::TextLocalizer* nextLabel)
    {
        _allEpisodesButton = allEpisodes;
        _previousEpisodeButton = previous;
        _previousEpisodeButtonLabel = previousLabel;
        _nextEpisodeButton = next;
        _nextEpisodeButtonLabel = nextLabel;
    }

    void Inject(Platform::Container& container) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    class ScrollControllerAdapter;

    void Refresh();
    void OnEpisodesChanged();
    Platform::Task<> OnNeighbourTap(bool next);
    // Takes the episode by value, so the coroutine keeps it alive across its await.
    Platform::Task<> OpenEpisodeAsync(std::shared_ptr<Protocol::EpisodeResource> episode);
    Platform::Task<> OnAllEpisodesTap();

    BaseScreen* _screen = nullptr;
    // Points either at the owned adapter below or at a scroller from outside.
    IReadPageEpisodeScroller* _scrollController = nullptr;
    std::unique_ptr<ScrollControllerAdapter> _scrollControllerAdapter;
    Platform::Button* _allEpisodesButton = nullptr;
    Platform::Button* _previousEpisodeButton = nullptr;
    Localization::TextLocalizer* _previousEpisodeButtonLabel = nullptr;
    Platform::Button* _nextEpisodeButton = nullptr;
    Localization::TextLocalizer* _nextEpisodeButtonLabel = nullptr;

    IScreenManager* _screenManager = nullptr;
    ToonResourceWrapper* _toonResourceWrapper = nullptr;
    Commerce::IToonsAccessManager* _toonsAccessManager = nullptr;
    IReadPageScreenManager* _readPageScreenManager = nullptr;
    ReadPagePopupHelper* _popupHelper = nullptr;
    UniversalPopupHelper* _universalPopupHelper = nullptr;
    StorageSystem::AccountSpecificStorage* _accountSpecificStorage = nullptr;
    ToonReadingProgressService* _readingProgressService = nullptr;

    bool _allEpisodesButtonInProgress = false;
    // Shared by the previous and next buttons, so a running lookup for one blocks the other too.
    bool _episodeSwitchInProgress = false;
    // Set when the toon or current episode changes and cleared by the next neighbour lookup that
    // returns data.
    bool _toonAccessDataForceUpdateRequired = false;
    Platform::CancellationTokenSource _destroyCancellationTokenSource;

    Platform::Subscription _allEpisodesClicked;
    Platform::Subscription _previousClicked;
    Platform::Subscription _nextClicked;
    Platform::Subscription _toonResourceUpdated;
    Platform::Subscription _currentEpisodeChanged;
    // Held only while the all-episodes tap waits for its access data.
    Platform::Subscription _drawerClosed;
};

} // namespace Orvane::Reader
