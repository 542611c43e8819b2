#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "src/screens/hints/HintControllerBase.h"

namespace Orvane::StorageSystem {
class AppPreferences;
}

namespace Orvane::Reader {

class ReadPageUiVisibilityController;
class ToonResourceWrapper;

// The reader's coach marks: the content type's mode counts each showing of the screen and offers
// its hints then, and the open-menu hint each time the bars finish appearing.
class ReadPageHintController : public HintControllerBase {
public:
    static constexpr std::string_view LogChannel = "ReadPageHintController";
    // The texts of the reader's coach marks, the same for comics and novels.
    static constexpr std::string_view ScrollHintKey = "hint_scroll_to_read";
    static constexpr std::string_view ShowUiHintKey = "hint_tap_to_show_controls";
    static constexpr std::string_view OpenMenuHintKey = "hint_open_reader_settings";
    static constexpr std::string_view ChangeEpisodeHintKey = "hint_change_episode";

    // A coach mark for each hint of the comic and novel modes.
    static std::vector<HintTemplate> ReaderHintTemplates();

    // Template settings: the screen's shown event and analytics id, and the bars.
    void SetScreenParts(Platform::Event<>* screenShown, std::function<std::string()> analyticScreenId,
                        ReadPageUiVisibilityController* uiVisibilityController)
    {
        _screenShown = screenShown;
        _analyticScreenId = std::move(analyticScreenId);
        _uiVisibilityController = uiVisibilityController;
    }

    void Inject(Platform::Container& container) override;
    void Construct(ToonResourceWrapper& toonResourceWrapper, StorageSystem::AppPreferences* preferences)
    {
        _toonResourceWrapper = &toonResourceWrapper;
        _preferences = preferences;
    }
    void Awake() override;
    void OnDestroy() override;

    using HintControllerBase::ControllerMode;

private:
    void Initialize();
    void OnUiVisibilityChangeFinished(bool visible);

    Platform::Event<>* _screenShown = nullptr;
    std::function<std::string()> _analyticScreenId;
    ReadPageUiVisibilityController* _uiVisibilityController = nullptr;
    ToonResourceWrapper* _toonResourceWrapper = nullptr;
    StorageSystem::AppPreferences* _preferences = nullptr;
    Platform::Subscription _screenShownSubscription;
    Platform::Subscription _visibilityFinished;
    Platform::Subscription _toonResourceUpdated;
};

} // namespace Orvane::Reader
