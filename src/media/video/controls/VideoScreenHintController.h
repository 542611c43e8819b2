/*
 * Declares the hint controller of the video screen and the mode that decides which hints it
 * offers. The controller receives the events, and the mode turns them into offers using a count
 * kept in the preferences.
 */
#pragma once

#include <string_view>

#include "platform/runtime/Subscription.h"
#include "src/screens/hints/HintControllerBase.h"
#include "src/screens/hints/IHintControllerMode.h"

namespace Orvane::StorageSystem {
class AppPreferences;
}

namespace Orvane::Media {

class IVideoScreen;
class VideoPlayerControl;

// Counts each showing of the show player and offers its show-controls and change-episode hints
// then, and its open-menu hint whenever the overlay appears.
class VideoScreenHintControllerShowMode final : public IHintControllerMode {
public:
    // Key of the stored count. Changing it would make counting start again from 0.
    static constexpr std::string_view ShowVideoScreenViewCount = "ShowVideoScreenViewCount";

    VideoScreenHintControllerShowMode(IHintController& hintController, StorageSystem::AppPreferences& preferences)
        : _hintController(hintController), _preferences(preferences)
    {
    }

    void TryEnqueueOpenMenuHint() override;
    void EnqueueHintsOnScreenOpen() override;
    bool ProcessScreenOpen() override;

    int VideoScreenViewCount() const;
    void SetVideoScreenViewCount(int value);

private:
    // Both are references, so the controller and the preferences must outlive the mode.
    IHintController& _hintController;
    StorageSystem::AppPreferences& _preferences;
};

class VideoScreenHintController : public HintControllerBase {
public:
    // Call this before Awake, which reads both pointers once to subscribe. Parts set later would
    // receive no subscription.
    void SetScreenParts(IVideoScreen* videoScreen, VideoPlayerControl* videoPlayerControl)
    {
        _videoScreen = videoScreen;
        _videoPlayerControl = videoPlayerControl;
    }
    void Inject(Platform::Container& container) override;
    // Null is accepted and leaves the controller without this mode.
    void Construct(StorageSystem::AppPreferences* preferences) { _preferences = preferences; }
    void Awake() override;

private:
    void OnOverlayVisibilityChanged(bool visible);

    // These pointers are not owned; the objects must stay alive while the controller uses them.
    IVideoScreen* _videoScreen = nullptr;
    VideoPlayerControl* _videoPlayerControl = nullptr;
    StorageSystem::AppPreferences* _preferences = nullptr;
    // They end with the screen.
    Platform::Subscription _screenShown;
    Platform::Subscription _overlayVisibility;
};

} // namespace Orvane::Media
