#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "platform/scene/Component.h"
#include "src/ui/widgets/CanvasVisibilityController.h"

#include <string>
#include <string_view>
#include <vector>

namespace Orvane {

// The full-screen input blocker, shown while at least one owner blocks. Owners pass
// themselves; a blocker that stays up is reported in the log, naming its owners.
class UiBlocker : public Platform::Component {
public:
    static constexpr std::string_view LogChannel = "UiBlocker";

    // An owner: its identity, and the text the long-block log line shows for it.
    struct Owner {
        const void* identity;
        std::string name;
    };

    // The blocker as the app's scene has it: a full-size node under `parent` whose shade catches
    // every tap while it fades in and out. Made last under its parent, it lies over everything.
    static UiBlocker& CreateUnder(Platform::Node& parent);

    // Template settings.
    void SetBlocker(Platform::Node* blocker) { _blocker = blocker; }
    void SetVisibilityController(UI::CanvasVisibilityController* controller) { _visibilityController = controller; }
    void SetErrorMinDuration(float seconds) { _errorMinDuration = seconds; }
    void SetErrorDurationStep(float seconds) { _errorDurationStep = seconds; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Block(const void* blockingObject, std::string name = {});
    // Completes when the fade-in has finished, at once when none was needed.
    Platform::Task<> BlockAsync(const void* blockingObject, std::string name = {});
    void Unblock(const void* blockingObject);
    // Completes when the fade-out has finished; at once when none was needed or the owner was unknown.
    Platform::Task<> UnblockAsync(const void* blockingObject);
    bool IsBlockedBy(const void* blockingObject) const;

    // After a fade of the blocker finished: true when it is now shown.
    Platform::Event<bool>& OnBlockChanged() { return _onBlockChanged; }
    bool IsBlocked() const { return _isBlocked; }

private:
    bool Add(const void* blockingObject, std::string name);
    bool Remove(const void* blockingObject);
    Platform::Task<> Synchronize();
    void OnFadeFinished(bool visible);

    Platform::Node* _blocker = nullptr;
    UI::CanvasVisibilityController* _visibilityController = nullptr;
    float _errorMinDuration = 30.0f;
    float _errorDurationStep = 10.0f;
    std::vector<Owner> _blockingObjects;
    bool _isBlocked = false;
    float _blockedDuration = 0.0f;
    float _nextErrorDuration = 0.0f;
    Platform::Event<bool> _onBlockChanged;
    Platform::Subscription _fadeFinished;
};

} // namespace Orvane
