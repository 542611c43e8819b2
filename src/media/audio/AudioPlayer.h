#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"
#include "platform/di/ITickable.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"

namespace Platform {
class AudioClip;
class AudioMixerGroup;
class IAudioEngine;
class IAudioSource;
class Node;
class Scene;
} // namespace Platform

namespace Orvane {
class SleepTimeoutManager;
}

namespace Orvane::Media {

// The app's one audio output: plays one clip at a time, reports its position every frame, tells
// when the clip has played out and keeps the screen awake meanwhile. The playback speed is one
// value for the whole process (kept across reloads, never stored), applied with the pitch kept.
class AudioPlayer : public Platform::IInitializable, public Platform::ITickable, public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "AudioPlayer";
    static constexpr std::string_view MixerGroupName = "PitchBendMixer";
    static constexpr std::string_view PitchShiftParameterName = "PitchShift";
    // Where the mixer group is among the app's resources.
    static constexpr std::string_view MixerGroupResourcePath = "Audio/PitchBendMixer";

    AudioPlayer(SleepTimeoutManager& sleepTimeoutManager, Platform::IAudioEngine& engine, Platform::Scene& scene);
    ~AudioPlayer() override;

    void Initialize() override;
    void Tick() override;
    void Dispose() override;

    // Null without a source; setting needs a source.
    std::shared_ptr<Platform::AudioClip> Clip() const;
    void SetClip(std::shared_ptr<Platform::AudioClip> clip);
    bool HasClip() const;

    float PlaybackPosition() const;
    void SetPlaybackPosition(float seconds);
    bool IsPlaying() const { return _isPlaying; }
    bool StoppedAtTheEnd() const { return _stoppedAtTheEnd; }
    void SetStoppedAtTheEnd(bool value) { _stoppedAtTheEnd = value; }

    void Play(std::shared_ptr<Platform::AudioClip> clip, std::optional<float> startPosition = std::nullopt);
    void Play(std::optional<float> startPosition = std::nullopt);
    void Pause();

    float GetNormalizedPlaybackPosition() const;
    void SetNormalizedPlaybackPosition(float value);
    void Skip(float addedSeconds);

    Platform::Event<>& OnPlaybackEnded() { return _onPlaybackEnded; }
    Platform::Event<bool>& OnIsPlayingChanged() { return _onIsPlayingChanged; }
    Platform::Event<float>& OnPlaybackPositionChanged() { return _onPlaybackPositionChanged; }
    Platform::Event<float>& OnPlaybackNormalizedPositionChanged() { return _onPlaybackNormalizedPositionChanged; }

    // The one speed of the process.
    static float GetSpeed();
    static void SetSpeed(float value);
    static Platform::Event<>& OnPlaybackSpeedChanged();
    // The output group every player routes through; null until a player has loaded it.
    static Platform::AudioMixerGroup* MixerGroup();

    // The source, for the tests that look at what reaches it.
    Platform::IAudioSource* Source() const { return _audioSource; }

private:
    void SetIsPlaying(bool value);
    void RaisePositionEvents();
    void ApplySpeed();

    SleepTimeoutManager& _sleepTimeoutManager;
    Platform::IAudioEngine& _engine;
    Platform::Scene& _scene;
    bool _isPlaying = false;
    bool _stoppedAtTheEnd = false;
    Platform::Event<> _onPlaybackEnded;
    Platform::Event<bool> _onIsPlayingChanged;
    Platform::Event<float> _onPlaybackPositionChanged;
    Platform::Event<float> _onPlaybackNormalizedPositionChanged;
    Platform::IAudioSource* _audioSource = nullptr;
    Platform::Node* _sourceNode = nullptr;
    Platform::Subscription _speedChanged;
};

} // namespace Orvane::Media
