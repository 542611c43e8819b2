#pragma once

#include <string_view>

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

namespace Orvane::Localization {
class TextLocalizer;
}

namespace Orvane::Reader {

class ToonResourceWrapper;

// The closing message below an episode: the season's end for a completed title read to its
// last episode, "to be continued" otherwise.
class ReadPageEndMessageView : public Platform::Component {
public:
    static constexpr std::string_view SeasonEndKey = "season_end";
    static constexpr std::string_view ToBeContinuedKey = "end_tbc";

    // Template settings.
    void SetMessageText(Localization::TextLocalizer* messageText) { _messageText = messageText; }

    void Inject(Platform::Container& container) override;
    void Construct(ToonResourceWrapper& toonResourceWrapper) { _toonResourceWrapper = &toonResourceWrapper; }
    void Start() override;
    void OnDestroy() override;

private:
    void UpdateMessage();

    Localization::TextLocalizer* _messageText = nullptr;
    ToonResourceWrapper* _toonResourceWrapper = nullptr;
    Platform::Subscription _toonResourceUpdated;
};

} // namespace Orvane::Reader
