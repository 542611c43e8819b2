#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "platform/scene/Component.h"
#include "src/backend/records/ToonResource.h"
#include "src/series/ITryOtherFormatsController.h"

namespace Orvane::Protocol {
class IGameClient;
}

namespace Orvane::Series {

class ComicPageScreensManager;
class TryOtherFormatsView;

// The column of the same story's other content types beside the reader and the players: one
// icon per other title, from titles handed over or looked up on the back end; a tap opens the
// title's series page. Icons are only hidden and reused, never destroyed.
class TryOtherFormatsController : public Platform::Component, public ITryOtherFormatsController {
public:
    static constexpr std::string_view LogChannel = "TryOtherFormatsController";
    static constexpr std::string_view ViewTemplatePath = "Cards/TryOtherFormatsView";

    using Toons = std::vector<std::shared_ptr<Protocol::ToonResource>>;

    // Template settings.
    void SetContainer(Platform::Node* container) { _container = container; }
    void SetViewTemplate(std::string path) { _viewTemplate = std::move(path); }

    void Inject(Platform::Container& container) override;
    void Construct(Protocol::IGameClient* client, Platform::Container* instantiator, ComicPageScreensManager* pages)
    {
        _client = client;
        _instantiator = instantiator;
        _comicPageScreensManager = pages;
    }
    void OnDestroy() override;

    // Fire and forget: looks the story's other titles up and shows them; a newer call wins.
    void SetToonResource(std::shared_ptr<Protocol::ToonResource> toon);
    void SetOtherFormatToonResources(const std::shared_ptr<const Toons>& toonResources) override;

    Platform::Event<>& OnViewsUpdated() { return _onViewsUpdated; }
    const std::vector<TryOtherFormatsView*>& Views() const { return _views; }
    // The titles of the shown icons, top to bottom.
    Toons ShownToons() const;

    // Show first, then comic, novel and audio; an unknown type counts as a comic.
    static int GetWeight(const Protocol::ToonResource& toon);
    static void SortByWeight(Toons& toons);

private:
    Platform::Task<> SetToonResourceAsync(std::shared_ptr<Protocol::ToonResource> toon,
                                          Platform::CancellationToken token);
    void OnSetToonResourceFailed(const std::string& message);
    void CreateViews(Toons toons);
    void HideViews();
    void OnViewClicked(const std::shared_ptr<Protocol::ToonResource>& toon);

    Platform::Node* _container = nullptr;
    std::string _viewTemplate{ViewTemplatePath};
    Protocol::IGameClient* _client = nullptr;
    Platform::Container* _instantiator = nullptr;
    ComicPageScreensManager* _comicPageScreensManager = nullptr;
    std::vector<TryOtherFormatsView*> _views;
    std::vector<Platform::Subscription> _viewClicks;
    std::unique_ptr<Platform::CancellationTokenSource> _cancellationTokenSource;
    Platform::Event<> _onViewsUpdated;
};

} // namespace Orvane::Series
