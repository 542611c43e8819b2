#pragma once

#include <optional>

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

namespace Orvane::Discovery {
class IYouMayAlsoLike;
}

namespace Orvane::Reader {

class ToonResourceWrapper;

// The similar-titles strip below the episodes, set once per title and leaving that title out.
class ReadPageYouMayAlsoLikeView : public Platform::Component {
public:
    // Template settings.
    void SetYouMayAlsoLike(Discovery::IYouMayAlsoLike* youMayAlsoLike) { _youMayAlsoLike = youMayAlsoLike; }

    void Inject(Platform::Container& container) override;
    void Construct(ToonResourceWrapper& toonResourceWrapper) { _toonResourceWrapper = &toonResourceWrapper; }
    void Start() override;
    void OnDestroy() override;

private:
    void UpdateStrip();

    Discovery::IYouMayAlsoLike* _youMayAlsoLike = nullptr;
    ToonResourceWrapper* _toonResourceWrapper = nullptr;
    std::optional<int> _toonId;
    Platform::Subscription _toonResourceUpdated;
};

} // namespace Orvane::Reader
