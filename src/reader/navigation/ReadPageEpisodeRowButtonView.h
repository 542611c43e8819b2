#pragma once

#include <memory>
#include <string_view>

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "platform/scene/Component.h"
#include "src/backend/records/ToonResource.h"

namespace Platform {
class Button;
}
namespace Orvane {
class UniversalPopupHelper;
}
namespace Orvane::Commerce {
class IToonsAccessManager;
}

namespace Orvane::Reader {

class BreathAnimation;
class IReadPageAutoUnlockController;
class IReadPageScreenManager;
class ReadPagePopupHelper;
class ToonResourceWrapper;

// A button standing as a row before or after the loaded episodes: asks the back end whether
// the neighbour episode is open, then opens it in the reader (appended where auto-unlock is
// on) or shows its unlock popup. Not interactable while an auto-unlock attempt runs.
class ReadPageEpisodeRowButtonView : public Platform::Component {
public:
    // Template settings.
    void SetButton(Platform::Button* button) { _button = button; }

    void Inject(Platform::Container& container) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool IsButtonInProgress() const { return _isButtonInProgress; }

protected:
    virtual std::string_view Channel() const = 0;
    // The episode the button leads to, or none.
    virtual std::shared_ptr<Protocol::EpisodeResource> Target() const = 0;
    // The token of this tap's access lookup.
    virtual Platform::CancellationToken StartLookup() = 0;
    virtual void OnTapStarted() { }

    ToonResourceWrapper* _toonResourceWrapper = nullptr;
    Platform::CancellationTokenSource _destroyCancellationTokenSource;

private:
    Platform::Task<> OnTap();
    void RefreshInteractable();

    Platform::Button* _button = nullptr;
    IReadPageScreenManager* _readPageScreenManager = nullptr;
    Commerce::IToonsAccessManager* _toonsAccessManager = nullptr;
    UniversalPopupHelper* _popupHelper = nullptr;
    IReadPageAutoUnlockController* _autoUnlockController = nullptr;
    ReadPagePopupHelper* _readPagePopupHelper = nullptr;
    bool _isButtonInProgress = false;
    Platform::Subscription _clicked;
    Platform::Subscription _requestInProgressChanged;
};

// The row after the last loaded episode; pulses while the reader is idle.
class ReadPageNextEpisodeButtonView final : public ReadPageEpisodeRowButtonView {
public:
    static constexpr std::string_view LogChannel = "ReadPageNextEpisodeButtonView";

    void SetBreathAnimation(BreathAnimation* breathAnimation) { _breathAnimation = breathAnimation; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void LaunchBreathAnimation();
    void StopBreathAnimation();

protected:
    std::string_view Channel() const override { return LogChannel; }
    std::shared_ptr<Protocol::EpisodeResource> Target() const override;
    // A new tap's lookup replaces the running one; leaving the screen cancels it.
    Platform::CancellationToken StartLookup() override;
    void OnTapStarted() override { StopBreathAnimation(); }

private:
    BreathAnimation* _breathAnimation = nullptr;
    std::unique_ptr<Platform::CancellationTokenSource> _updateToonAccessCancellationTokenSource;
    bool _isBreathOn = false;
};

// The row before the first loaded episode.
class ReadPagePreviousEpisodeButtonView final : public ReadPageEpisodeRowButtonView {
public:
    static constexpr std::string_view LogChannel = "ReadPagePreviousEpisodeButtonView";

protected:
    std::string_view Channel() const override { return LogChannel; }
    std::shared_ptr<Protocol::EpisodeResource> Target() const override;
    // Only destroying the button cancels its lookup.
    Platform::CancellationToken StartLookup() override { return _destroyCancellationTokenSource.Token(); }
};

} // namespace Orvane::Reader
