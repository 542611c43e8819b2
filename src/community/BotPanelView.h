/*
 * Declares the bot strip, which is at once a scene component, the panel its host drives through
 * Init, and the data source of its own carousel. SetViews and Inject supply the parts and
 * services, Awake wires them, and Init may then be called repeatedly, each call replacing the
 * previous load. The view and service pointers are not owned and may be null; the code checks them
 * before use.
 */
#pragma once

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/ListPool.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "platform/scene/Component.h"
#include "platform/ui/RecyclingScroller.h"
#include "src/community/BotData.h"
#include "src/community/IBotPanelView.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Platform {
class Button;
class CanvasGroup;
class Container;
class Node;
} // namespace Platform

namespace Orvane {
class IScreenManager;
} // namespace Orvane

namespace Orvane::Ugmc {

class BotView;
class IUgmcClient;
class IUgmcFacade;

// The strip of a story group's community bots: a horizontal carousel of cards and "see all".
class BotPanelView : public Platform::Component,
                     public Community::IBotPanelView,
                     public Platform::IRecyclingScrollerDelegate {
public:
    static constexpr std::string_view LogChannel = "BotPanelView";
    static constexpr std::string_view TemplatePath = "Community/BotPanel";
    static constexpr std::string_view OpenBotSource = "open_bot_button";

    // Returns the list to its pool; cancelling loads is the work of OnDestroy.
    ~BotPanelView() override;

    // Template values: the carousel, the part shown or hidden as a whole, the loading indicator,
    // the card template's path and width, "see all" and the panel's input switch.
    void SetViews(Platform::RecyclingScroller* scroller, Platform::Node* root, Platform::Node* loadingState,
                  std::string botViewTemplate, float botViewTemplateWidth, Platform::Button* seeAllButton,
                  Platform::CanvasGroup* canvasGroup)
    {
        _botViewTemplateWidth = botViewTemplateWidth;
        _scroller = scroller;
        _root = root;
        _loadingState = loadingState;
        _botViewTemplate = std::move(botViewTemplate);
        _seeAllButton = seeAllButton;
        _canvasGroup = canvasGroup;
    }

    void Inject(Platform::Container& container) override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // An empty group id, or a missing client, hides the strip instead of loading.
    void Init(const std::string& storyGroupId, const std::string& analyticsScreenId) override;

    int GetNumberOfCells(Platform::RecyclingScroller& scroller) override;
    // The same width for each card, and 0 until the first Fill.
    float GetCellViewSize(Platform::RecyclingScroller& scroller, int dataIndex) override;
    Platform::RecyclingScrollerCellView& GetCellView(Platform::RecyclingScroller& scroller, int dataIndex,
                                                     int cellIndex) override;

    // Empty while a load is running; Init clears it and Fill refills it, so do not hold references
    // to its elements.
    const std::vector<Bots::BotData>& LoadedData() const { return _loadedData; }
    bool IsInitialized() const { return _initialized; }

private:
    // Static with an explicit self, as a reminder that the panel may be gone after a suspension:
    // check the tokens before using self.
    static Platform::Task<> Load(BotPanelView* self, std::string storyGroupId, Platform::CancellationToken token);
    void Fill(const std::vector<Protocol::Ugmc::QlBotInfo>& bots, const std::string& storyGroupId);
    void Hide();
    void ReloadCarouselIfLive();
    void OnBotClicked(const Bots::BotData& bot);
    void OpenAllBots();

    Platform::RecyclingScroller* _scroller = nullptr;
    Platform::Node* _root = nullptr;
    Platform::Node* _loadingState = nullptr;
    std::string _botViewTemplate;
    Platform::Button* _seeAllButton = nullptr;
    Platform::CanvasGroup* _canvasGroup = nullptr;

    // Passed along when cards are created, so they can be injected too.
    Platform::Container* _instantiator = nullptr;
    IUgmcFacade* _ugmcFacade = nullptr;
    IScreenManager* _screenManager = nullptr;
    IUgmcClient* _ugmcClient = nullptr;

    // One source per load, empty when Init had nothing to load. A new source is needed each time
    // because a cancelled one stays cancelled.
    std::optional<Platform::CancellationTokenSource> _initTokenSource;
    // Lifetime of the component: a load resumed after the panel went away leaves it alone.
    Platform::CancellationTokenSource _lifetime;
    // Borrowed from the pool for the life of the panel, so it is cleared and refilled rather than
    // replaced.
    std::vector<Bots::BotData> _loadedData = Platform::ListPool<Bots::BotData>::Get();
    float _botViewTemplateWidth = 0;
    // The width in use; Fill copies it from the template width while it is still about zero.
    float _botViewWidth = 0;
    // Turns true at the first Fill and stays true, even while a later load runs or the strip is
    // hidden.
    bool _initialized = false;
    std::string _storyGroupId;
    std::string _analyticsScreenId;
    Platform::Subscription _seeAllClick;
    // Keyed by card, so a recycled card replaces its own entry and the map grows with the cards
    // created, not with the bots shown.
    std::unordered_map<BotView*, Platform::Subscription> _cardClicks;
};

} // namespace Orvane::Ugmc
