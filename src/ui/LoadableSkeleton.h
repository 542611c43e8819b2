#pragma once

#include <string>

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

namespace Orvane::UI {

class LoadableImage;

// Shows placeholder shapes while its image has no address; a download in progress is covered by
// the image's loading animation instead.
class LoadableSkeleton final : public Platform::Component {
public:
    // Follows the image's address from now on, starting with the current one.
    void Setup(LoadableImage& loadableImage, Platform::Node& placeholdersRoot);

    bool IsActive() const;
    Platform::Event<>& OnActiveChanged() { return _onActiveChanged; }

    void OnDestroy() override { _urlChanged.Reset(); }

private:
    void Apply(const std::string& url);

    LoadableImage* _loadableImage = nullptr;
    Platform::Node* _placeholdersRoot = nullptr;
    Platform::Subscription _urlChanged;
    Platform::Event<> _onActiveChanged;
};

} // namespace Orvane::UI
