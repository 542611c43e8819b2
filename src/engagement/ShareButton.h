#pragma once

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "platform/scene/Component.h"
#include "src/backend/records/EpisodeResource.h"
#include "src/backend/records/ToonResource.h"
#include "src/engagement/EventParameter.h"
#include "src/engagement/IShareButton.h"
#include "src/engagement/SharingOptions.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class Button;
class TemplateRegistry;
} // namespace Platform

namespace Orvane {
class UiBlocker;
namespace Commerce {
class IToonsAccessManager;
}
namespace Localization {
class ILocalizationManager;
}
namespace Network {
class Client;
}
namespace UI {
class ContentLoader;
class ContentLoaderPool;
} // namespace UI
} // namespace Orvane

namespace Orvane::Analytics {

class SharingManager;

// Shares one title or episode: its sharing cover, its description as text and the content's
// analytics parameters. Hidden while sharing is disabled. A press before the cover has loaded
// waits for it behind the UI blocker; a cover that failed shares the text alone.
class ShareButton final : public Platform::Component, public IShareButton {
public:
    static constexpr std::string_view LogChannel = "ShareButton";

    // The stored template: the icon over its caption.
    static void RegisterTemplate(Platform::TemplateRegistry& templates);

    // Template setting; the button defaults to the one on the node.
    void SetButton(Platform::Button* button) { _button = button; }

    struct Services {
        SharingManager* sharingManager = nullptr;
        UiBlocker* uiBlocker = nullptr;
        Network::Client* client = nullptr;
        Localization::ILocalizationManager* localization = nullptr;
        Commerce::IToonsAccessManager* toonsAccessManager = nullptr;
        UI::ContentLoaderPool* loaderPool = nullptr;
    };
    void Inject(Platform::Container& container) override;
    void Construct(Services services) { _services = services; }
    void Awake() override;
    void OnDestroy() override;

    void Init(std::shared_ptr<Protocol::ToonResource> toonResource) override;
    void Init(std::shared_ptr<Protocol::EpisodeResource> episodeResource, int contentVersion) override;
    void Init(std::optional<std::string> coverSharingUrl, std::string body,
              std::vector<EventParameter> eventParameters);

    bool Interactable() const;
    void SetInteractable(bool value);
    void Dispose() override { _languageChanged.Reset(); }

    // A press, as a tap gives it.
    void Press();

    const SharingOptions& Options() const { return _sharingOptions; }
    bool IsSharingImageLoading() const { return _isSharingImageLoading; }

private:
    bool IsSharingEnabled() const;
    Platform::Task<> PrepareToon(std::shared_ptr<Protocol::ToonResource> toon, Platform::CancellationToken token);
    Platform::Task<> PrepareEpisode(std::shared_ptr<Protocol::EpisodeResource> episode, int contentVersion,
                                    Platform::CancellationToken token);
    Platform::Task<> LoadCover(std::string url, Platform::CancellationToken token);
    Platform::Task<> ReinitAfterLanguageChange(std::string code, Platform::CancellationToken token);
    void OnCoverLoadEnded(bool success);
    void Share();

    Services _services;
    Platform::Button* _button = nullptr;
    SharingOptions _sharingOptions;
    UI::ContentLoader* _contentLoader = nullptr;
    Platform::CancellationTokenSource _cancellation;
    Platform::CancellationTokenSource _lifetime;
    std::shared_ptr<Protocol::ToonResource> _toonResource;
    std::optional<std::string> _coverSharingUrl;
    std::string _body;
    std::vector<EventParameter> _eventParameters;
    bool _isSharingImageLoading = false;
    bool _coverFailed = false;
    bool _shareWhenLoaded = false;
    bool _isSubscribed = false;
    Platform::Subscription _languageChanged;
    Platform::Subscription _click;
};

} // namespace Orvane::Analytics
