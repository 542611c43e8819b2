/*
 * A popup screen offering a whole title at its bulk price. Inject supplies the services, SetView
 * the widgets and Init the title, languages and access record. OnEnable and OnDisable connect and
 * drop the tap handler, and OnDestroy signals a purchase that is still waiting.
 */
#pragma once

#include "src/commerce/IUnlockAllEpisodesPopup.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "platform/scene/TemplateRegistry.h"
#include "src/backend/records/ToonAccessData.h"
#include "src/backend/records/ToonResource.h"
#include "src/screens/PopupScreen.h"

namespace Platform {
class Text;
}
namespace Orvane::Analytics {
class IContentScreenOpenAnalytics;
}
namespace Orvane::UI {
class LoadableImage;
class MultiGraphicsButton;
} // namespace Orvane::UI

namespace Orvane::Commerce {

class ICurrenciesManager;
class IToonsAccessManager;

// The whole title for its bulk coin price.
class UnlockAllEpisodesPopup final : public PopupScreen, public IUnlockAllEpisodesPopup {
public:
    static constexpr std::string_view LogChannel = "UnlockAllEpisodesPopup";
    static constexpr std::string_view ScreenType = "UnlockAllEpisodesPopup";
    static constexpr std::string_view TemplatePath = "Popups/UnlockAllEpisodesPopup";
    static constexpr std::string_view ScreenId = "unlock_all_popup";

    // The widgets the popup fills. Each may be null, and the methods test a pointer before using
    // it.
    struct View {
        UI::MultiGraphicsButton* coinsButton = nullptr;
        Platform::Text* titleText = nullptr;
        Platform::Text* coinsPriceText = nullptr;
        UI::LoadableImage* cover = nullptr;
        Platform::Text* languagesText = nullptr;
    };

    void Inject(Platform::Container& container) override;
    void Init(std::shared_ptr<Protocol::ToonResource> toonResource, std::vector<std::string> toonLocales,
              std::shared_ptr<Protocol::ToonAccessData> toonAccessData) override;
    // May be called again after Init. Null clears the stored list and leaves only the label in the
    // languages line.
    void SetToonLocales(const std::vector<std::string>* toonLocales) override;
    const std::shared_ptr<Protocol::ToonResource>& ToonResource() const override { return _toonResource; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Template settings.
    void SetView(const View& view) { _view = view; }
    const View& GetView() const { return _view; }

    static void RegisterTemplate(Platform::TemplateRegistry& templates);

protected:
    // Init sends the report itself because it names the title; without a title nothing is sent.
    bool IsSendScreenOpenAnalyticsAutomatically() const override { return false; }

private:
    void SetUpView();
    Platform::Task<> OnCoinsClick();

    // The three services are not owned. Inject stores addresses of resolved objects, which must
    // outlive the popup.
    IToonsAccessManager* _toonsAccessManager = nullptr;
    ICurrenciesManager* _currenciesManager = nullptr;
    Analytics::IContentScreenOpenAnalytics* _screenOpenAnalytics = nullptr;

    View _view;
    std::shared_ptr<Protocol::ToonResource> _toonResource;
    // Its bulkPrice gives both the price shown and the amount checked on a tap. While this is null
    // a tap does nothing.
    std::shared_ptr<Protocol::ToonAccessData> _toonAccessData;
    std::vector<std::string> _toonLocales;
    // Tells a null list from an empty one, as _toonLocales is empty for both.
    bool _hasToonLocales = false;

    Platform::CancellationTokenSource _destroyed;
    // The handler captures this, so it must be dropped before the popup goes.
    Platform::Subscription _coinsClick;
};

} // namespace Orvane::Commerce
