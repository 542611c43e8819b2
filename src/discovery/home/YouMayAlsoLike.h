/*
 * Declares the component behind a strip of recommended titles. Its services may come from the
 * container through Inject or directly through Construct, and its parts through SetParts. After
 * that SetContentType drives everything: it replaces the request, and the response replaces the
 * titles and the row. Owners listen to OnResponseNull to learn that there is nothing to show.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "src/backend/records/ToonResource.h"
#include "src/backend/records/ToonTypeSingle.h"
#include "src/backend/records/responses/GetBlocksResponse.h"
#include "src/backend/requests/RequestWrapper.h"
#include "src/core/config/records/YouMayAlsoLikeConfig.h"
#include "src/discovery/IYouMayAlsoLike.h"
#include "src/discovery/home/HomeCardsRow.h"

namespace Orvane::Config {
class GameBalanceController;
}
namespace Orvane::Protocol {
class GetBlocksRequest;
class IGameClient;
} // namespace Orvane::Protocol

namespace Orvane::Discovery {

// The recommended-titles strip: one spotlight block chosen by content type, without the title
// the reader is on.
class YouMayAlsoLike : public Platform::Component, public IYouMayAlsoLike {
public:
    static constexpr std::string_view ConfigKey = "you_may_also_like_config";
    static constexpr std::string_view LogChannel = "YouMayAlsoLike";

    // Raised whenever the list became empty or none.
    Platform::Event<> OnResponseNull;

    // Has to come before the first ScrollerController call, since the row is built once from these
    // two values and later changes do not reach it.
    void SetParts(Platform::Node* listContent, std::string cardTemplate)
    {
        _listContent = listContent;
        _cardTemplate = std::move(cardTemplate);
    }

    void Inject(Platform::Container& container) override;
    // Takes plain pointers that the component does not own. A null client leaves the strip empty,
    // because Rebuild clears the row and stops before making a request.
    void Construct(Platform::Container* container, Localization::ILocalizationManager* localizationManager,
                   Protocol::IGameClient* client, Config::GameBalanceController* gameBalanceController)
    {
        _container = container;
        _localizationManager = localizationManager;
        _client = client;
        _gameBalanceController = gameBalanceController;
    }
    void Awake() override;
    void OnDestroy() override;

    void SetContentType(std::optional<Protocol::ToonTypeSingle> toonType, std::optional<int> excludedToonId) override;

    // The slug the config names for the type.
    static std::string GetSlug(const YouMayAlsoLikeConfig& config, std::optional<Protocol::ToonTypeSingle> toonType);

    const Protocol::RecordList<Protocol::ToonResource>& ToonResources() const { return _toonResources; }
    // Builds the row on first use, so it can be called before any response has arrived; later
    // calls return the same object.
    HomeCardsRow<Protocol::ToonResource>* ScrollerController();
    const std::shared_ptr<Protocol::GetBlocksRequest>& Request() const { return _request; }

private:
    void ReadConfig();
    void Rebuild();
    void DisposeRequest();
    void OnResponseOrNull(const std::shared_ptr<Protocol::GetBlocksResponse>& response);

    Platform::Container* _container = nullptr;
    Localization::ILocalizationManager* _localizationManager = nullptr;
    Protocol::IGameClient* _client = nullptr;
    Config::GameBalanceController* _gameBalanceController = nullptr;
    Platform::Node* _listContent = nullptr;
    std::string _cardTemplate;
    // Null until the balance controller delivers it; a request made before that carries an empty
    // slug.
    std::shared_ptr<YouMayAlsoLikeConfig> _config;
    std::optional<Protocol::ToonTypeSingle> _toonType;
    std::optional<int> _excludedToonId;
    // Still holds the latest request after DisposeRequest, which drops only the wrapper and the
    // subscription.
    std::shared_ptr<Protocol::GetBlocksRequest> _request;
    // Also serves as the sign that _toonType and _excludedToonId describe a request already made,
    // which SetContentType relies on for its early return.
    std::unique_ptr<Protocol::RequestWrapper<Protocol::GetBlocksResponse>> _requestWrapper;
    std::unique_ptr<HomeCardsRow<Protocol::ToonResource>> _scrollerController;
    Protocol::RecordList<Protocol::ToonResource> _toonResources;
    // Declared after the wrapper, so on destruction it is released first.
    Platform::Subscription _response;
};

} // namespace Orvane::Discovery
