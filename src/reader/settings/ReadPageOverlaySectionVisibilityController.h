#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

namespace Orvane::Reader {

class ToonResourceWrapper;

// Shows its sections only for titles of one content type ("comic", "novel", "show", "audio").
class ReadPageOverlaySectionVisibilityController : public Platform::Component {
public:
    void Inject(Platform::Container& container) override;

    // Template settings.
    void SetToonType(std::string toonType) { _toonType = std::move(toonType); }
    void SetSections(std::vector<Platform::Node*> sections) { _sections = std::move(sections); }
    void SetToonResourceWrapper(ToonResourceWrapper* wrapper) { _toonResourceWrapper = wrapper; }

    void Start() override;
    void OnDestroy() override;

private:
    void Apply();

    std::string _toonType;
    std::vector<Platform::Node*> _sections;
    ToonResourceWrapper* _toonResourceWrapper = nullptr;
    Platform::Subscription _toonUpdated;
};

} // namespace Orvane::Reader
