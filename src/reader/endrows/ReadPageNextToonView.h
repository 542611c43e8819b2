#pragma once

#include <string_view>

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "platform/scene/Component.h"

namespace Platform {
class Node;
class Text;
} // namespace Platform
namespace Orvane::Localization {
class TextLocalizer;
}
namespace Orvane::Protocol {
class IGameClient;
}
namespace Orvane::Series {
class IToonCard;
}

namespace Orvane::Reader {

class ToonResourceWrapper;

// The card of the title that follows this one in its story, loaded with its media and tags; an
// update that arrives while the row is off screen is done when the row is next shown.
class ReadPageNextToonView : public Platform::Component {
public:
    static constexpr std::string_view LogChannel = "ReadPageNextToonView";
    static constexpr std::string_view ComicHeaderKey = "next_toon_header";
    static constexpr std::string_view NovelHeaderKey = "next_novel_header";

    // Template settings.
    void SetParts(Series::IToonCard* toonCard, Platform::Text* descriptionField,
                  Localization::TextLocalizer* titleField, Platform::Node* loadingRoot)
    {
        _toonCard = toonCard;
        _descriptionField = descriptionField;
        _titleField = titleField;
        _loadingRoot = loadingRoot;
    }

    // The title card of the series module is made here once the view wakes.
    void SetCardSlot(Platform::Node* slot) { _cardSlot = slot; }

    void Inject(Platform::Container& container) override;
    void Construct(ToonResourceWrapper* toonResourceWrapper, Protocol::IGameClient& client)
    {
        _toonResourceWrapper = toonResourceWrapper;
        _client = &client;
    }
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void UpdateViewIfActive();
    Platform::Task<> UpdateView();

    Series::IToonCard* _toonCard = nullptr;
    Platform::Node* _cardSlot = nullptr;
    Platform::Container* _instantiator = nullptr;
    Platform::Text* _descriptionField = nullptr;
    Localization::TextLocalizer* _titleField = nullptr;
    Platform::Node* _loadingRoot = nullptr;
    ToonResourceWrapper* _toonResourceWrapper = nullptr;
    Protocol::IGameClient* _client = nullptr;
    bool _updateOnEnabled = false;
    bool _started = false;
    Platform::Subscription _toonResourceUpdated;
    Platform::Subscription _reloadFailedRequests;
    Platform::CancellationTokenSource _lifetime;
};

} // namespace Orvane::Reader
