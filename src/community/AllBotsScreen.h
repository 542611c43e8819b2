#pragma once

#include "platform/runtime/Subscription.h"
#include "src/community/BotData.h"
#include "src/screens/BaseScreen.h"
#include "src/ui/DataListScrollerController.h"
#include "src/ui/ScrollerControllerSettings.h"

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Platform {
class Button;
class RecyclingScroller;
class TemplateRegistry;
} // namespace Platform

namespace Orvane {

class BotCardView;

namespace Ugmc {
class IUgmcFacade;
} // namespace Ugmc

// Every bot of a story group, as a full-screen list of cards.
class AllBotsScreen : public BaseScreen {
public:
    static constexpr std::string_view ScreenType = "AllBotsScreen";
    static constexpr std::string_view TemplatePath = "Screens/AllBotsScreen";
    static constexpr std::string_view ScreenId = "all_bots_page";

    void SetViews(Platform::Button* closeButton, Platform::RecyclingScroller* scroller,
                  UI::ScrollerControllerSettings scrollerSettings)
    {
        _closeButton = closeButton;
        _scroller = scroller;
        _scrollerSettings = std::move(scrollerSettings);
    }

    void Inject(Platform::Container& container) override;
    void Awake() override;
    std::string AnalyticsScreenId() const override { return std::string(ScreenId); }

    // Called once, right after the screen is made. The screen keeps its own copy: the strip
    // that opened it refills its list on its next load.
    void Setup(const std::vector<Ugmc::Bots::BotData>& botsData);
    const std::vector<Ugmc::Bots::BotData>& Bots() const { return _bots; }

    static void RegisterTemplate(Platform::TemplateRegistry& templates);

private:
    void OnDataView(UI::ScrollerDataView<Ugmc::Bots::BotData>& view);

    Platform::Button* _closeButton = nullptr;
    Platform::RecyclingScroller* _scroller = nullptr;
    UI::ScrollerControllerSettings _scrollerSettings;
    Platform::Container* _container = nullptr;
    Ugmc::IUgmcFacade* _ugmcFacade = nullptr;
    std::vector<Ugmc::Bots::BotData> _bots;
    std::unique_ptr<UI::DataListScrollerController<Ugmc::Bots::BotData>> _scrollerController;
    bool _isInitialized = false;
    Platform::Subscription _closeClick;
    Platform::Subscription _dataViews;
    std::unordered_map<BotCardView*, Platform::Subscription> _cardClicks;
};

} // namespace Orvane
