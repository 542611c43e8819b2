#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "platform/scene/Component.h"
#include "src/backend/client/IGameClient.h"
#include "src/backend/records/ToonResource.h"
#include "src/backend/records/ToonTypeFlags.h"

namespace Platform {
class LayoutElement;
class Node;
} // namespace Platform
namespace Orvane::Localization {
class ILocalizationManager;
}

namespace Orvane::Series {

class OtherFormatElementView;

// The same story in the other content types, looked up by the title's story group.
class ComicPageTryOtherFormatsView final : public Platform::Component {
public:
    static constexpr std::string_view LogChannel = "ComicPageTryOtherFormatsView";
    static constexpr int DefaultElementsByDefault = 3;

    struct Parts {
        std::string elementTemplate;
        Platform::Node* elementsContainer = nullptr;
        Platform::LayoutElement* elementsContainerLayout = nullptr;
        int elementsByDefault = DefaultElementsByDefault;
    };
    void SetParts(Parts parts) { _parts = std::move(parts); }

    void Inject(Platform::Container& container) override;
    void Awake() override;
    void OnDestroy() override;
    void OnRectTransformDimensionsChange() override;

    // Fire and forget; a newer call supersedes the lookup of an older one.
    void Setup(std::shared_ptr<Protocol::ToonResource> toonResource);

    // Every other content type than the title's; all of them when its type is unknown.
    static Protocol::ToonTypeFlags OtherTypesFilter(const Protocol::ToonResource& toonResource);

    const std::vector<OtherFormatElementView*>& Elements() const { return _elements; }
    // The running lookup, for those who wait for it.
    const Platform::Task<>& Lookup() const { return _lookup; }

private:
    Platform::Task<> SetupAsync(std::shared_ptr<Protocol::ToonResource> toonResource,
                                Platform::CancellationToken token);
    OtherFormatElementView* AddElement();
    void ShowIfAnyElement();

    Parts _parts;
    Platform::Container* _instantiator = nullptr;
    Protocol::IGameClient* _client = nullptr;
    Localization::ILocalizationManager* _localizationManager = nullptr;
    std::vector<OtherFormatElementView*> _elements;
    std::unique_ptr<Platform::CancellationTokenSource> _cancellationTokenSource;
    std::shared_ptr<Protocol::ToonResource> _toonResource;
    Platform::Subscription _languageChanged;
    Platform::Task<> _lookup;
};

} // namespace Orvane::Series
