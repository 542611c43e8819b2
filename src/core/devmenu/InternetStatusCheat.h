#pragma once

#include "platform/render/Color.h"
#include "platform/scene/Component.h"
#include "src/core/time/InternetConnectionState.h"

#include <string>

namespace Platform {
class Text;
} // namespace Platform

namespace Orvane {
class InternetConnectionCheckManager;
} // namespace Orvane

namespace Orvane::Cheats {

// The connection-status page: the connectivity state and the last ping, at once and then
// every second while enabled.
class InternetStatusCheat : public Platform::Component {
public:
    static constexpr double RefreshSeconds = 1.0;

    void Inject(Platform::Container& container) override;
    void SetServices(const InternetConnectionCheckManager& connectionManager)
    {
        _connectionManager = &connectionManager;
    }
    void SetText(Platform::Text* text) { _text = text; }

    void OnEnable() override;
    void Update() override;

    static std::string StatusText(InternetConnectionState state, int lastPing);
    static Platform::Color StatusColor(InternetConnectionState state);

private:
    void Refresh();

    const InternetConnectionCheckManager* _connectionManager = nullptr;
    Platform::Text* _text = nullptr;
    double _sinceRefresh = 0;
};

} // namespace Orvane::Cheats
