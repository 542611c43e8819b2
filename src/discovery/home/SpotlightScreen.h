/*
 * Declares a full-screen list that owns the data it shows. SetParts hands over the widgets, Inject
 * the container, Awake wires both together, and SetBlockData supplies the content. The list
 * controller reads the screen's own title vector through a pointer, so the two lifetimes are tied.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Subscription.h"
#include "src/backend/records/BlockResponseData.h"
#include "src/backend/records/ConfigurableToonsResponseData.h"
#include "src/backend/records/ToonResource.h"
#include "src/screens/BaseScreen.h"
#include "src/ui/DataListScrollerController.h"
#include "src/ui/ScrollerControllerSettings.h"

namespace Platform {
class Button;
class RecyclingScroller;
class Text;
} // namespace Platform

namespace Orvane::Discovery {

// Every title of one spotlight block, opened by the block's see-all button.
class SpotlightScreen final : public BaseScreen {
public:
    static constexpr std::string_view ScreenType = "SpotlightScreen";
    static constexpr std::string_view TemplatePath = "Screens/SpotlightScreen";
    static constexpr std::string_view ScreenId = "spotlight_see_all";

    // Must run before Awake, which reads these fields once. A null scroller leaves the screen
    // without a list, and a null button without a close action.
    void SetParts(Platform::Button* closeButton, Platform::Text* headerText, Platform::RecyclingScroller* scroller,
                  UI::ScrollerControllerSettings settings)
    {
        _closeButton = closeButton;
        _headerText = headerText;
        _scroller = scroller;
        _scrollerControllerSettings = std::move(settings);
    }

    void Inject(Platform::Container& container) override;
    void Awake() override;
    void OnDestroy() override;
    std::string AnalyticsScreenId() const override { return std::string(ScreenId); }

    // Keeps its own copy of the titles.
    void SetBlockData(const Protocol::BlockResponseData<Protocol::ConfigurableToonsResponseData>& blockData);

    const std::vector<Protocol::ToonResource>& Toons() const { return _toons; }
    const std::string& Header() const { return _header; }

private:
    Platform::Container* _container = nullptr;
    Platform::Button* _closeButton = nullptr;
    Platform::Text* _headerText = nullptr;
    Platform::RecyclingScroller* _scroller = nullptr;
    UI::ScrollerControllerSettings _scrollerControllerSettings;
    // Made in Awake only when there is a scroller, and released in OnDestroy while the scroller
    // pointer and the titles are still there.
    std::unique_ptr<UI::DataListScrollerController<Protocol::ToonResource>> _scrollerController;
    // The controller holds this vector's address, so changing it calls for a new SetData.
    std::vector<Protocol::ToonResource> _toons;
    std::string _header;
    Platform::Subscription _closeClick;
};

} // namespace Orvane::Discovery
