/*
 * Plays one clip through an engine source held by a scene node and turns the source's state into
 * events. Play, Pause and Tick meet in SetIsPlaying, which keeps the sleep timeout in step and
 * announces each change once. Tick compares the source with _isPlaying and takes a source that
 * stopped by itself as the end of the clip. Initialize must run before playback: until then there
 * is no source, and playback calls do nothing or only log. The speed and the mixer group are
 * shared by the process, and each initialized player applies a new speed through its own
 * subscription.
 */
#include "src/media/audio/AudioPlayer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "platform/media/audio/AudioClip.h"
#include "platform/media/audio/AudioMixerGroup.h"
#include "platform/media/audio/IAudioEngine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "src/core/logging/Vessik.h"
#include "src/core/time/SleepTimeoutManager.h"
#include "src/media/audio/AudioSpeedText.h"

namespace Orvane::Media {

namespace {

// The scene object that holds the player's source, so the source goes with it.
class AudioPlayerSourceObject final : public Platform::Component {
public:
    // The owner of the source: AudioPlayer keeps only a raw pointer to it, which is invalid once
    // the node is destroyed.
    std::unique_ptr<Platform::IAudioSource> source;
};

// Shared by every player for the life of the process.
struct SharedPlayback {
    float speed = 1.0f;
    // Null until a load has succeeded, then kept for the players that come later.
    std::unique_ptr<Platform::AudioMixerGroup> mixerGroup;
    Platform::Event<> speedChanged;
};

// A function-local static is built on first use, so the static speed functions work before any
// player exists.
SharedPlayback& Shared()
{
    static SharedPlayback shared;
    return shared;
}

// Collects the numeric entries of "exposedParameters" and skips the others. A group without the
// pitch shift parameter is refused, because ApplySpeed has to set it.
std::unique_ptr<Platform::AudioMixerGroup> LoadMixerGroup()
{
    const std::optional<nlohmann::json> asset = Platform::Resources::LoadSettings(AudioPlayer::MixerGroupResourcePath);
    // The transparent std::less<> lets contains() look up a string_view without building a string.
    std::map<std::string, float, std::less<>> parameters;
    if (asset && asset->contains("exposedParameters") && (*asset)["exposedParameters"].is_object())
        for (const auto& [name, value] : (*asset)["exposedParameters"].items())
            if (value.is_number())
                parameters.emplace(name, value.get<float>());
    if (!parameters.contains(AudioPlayer::PitchShiftParameterName)) {
        Vessik::LogError("Unable to load the mixer group " + std::string(AudioPlayer::MixerGroupName),
                         AudioPlayer::LogChannel);
        return nullptr;
    }
    return std::make_unique<Platform::AudioMixerGroup>(std::string(AudioPlayer::MixerGroupName), std::move(parameters));
}

} // namespace

AudioPlayer::AudioPlayer(SleepTimeoutManager& sleepTimeoutManager, Platform::IAudioEngine& engine,
                         Platform::Scene& scene)
    : _sleepTimeoutManager(sleepTimeoutManager), _engine(engine), _scene(scene)
{
}

AudioPlayer::~AudioPlayer()
{
    if (_audioSource != nullptr)
        Dispose();
}

void AudioPlayer::Initialize()
{
    Platform::Node& node = _scene.CreateNode("[AudioPlayer]");
    auto& holder = node.AddComponent<AudioPlayerSourceObject>();
    holder.source = _engine.CreateSource();
    _sourceNode = &node;
    _audioSource = holder.source.get();
    // A failed load leaves null behind, so the next player to be initialized tries again.
    if (!Shared().mixerGroup)
        Shared().mixerGroup = LoadMixerGroup();
    _speedChanged = Shared().speedChanged.Subscribe([this] { ApplySpeed(); });
    // The event tells only of later changes, so a speed chosen before this player existed is
    // applied by hand.
    ApplySpeed();
}

// The source is paused and unrouted while its pointer is still valid; then the node that owns it
// is destroyed, and the pointers are cleared. A second call finds no node and skips that part.
void AudioPlayer::Dispose()
{
    if (_sourceNode != nullptr) {
        _audioSource->Pause();
        _audioSource->SetOutputGroup(nullptr);
        _sourceNode->Destroy();
    }
    _sourceNode = nullptr;
    _audioSource = nullptr;
    _speedChanged.Reset();
    _sleepTimeoutManager.RestoreSleepTimeout(this);
}

void AudioPlayer::ApplySpeed()
{
    if (_audioSource == nullptr)
        return;
    const float speed = Shared().speed;
    _audioSource->SetPitch(speed);
    Platform::AudioMixerGroup* group = Shared().mixerGroup.get();
    _audioSource->SetOutputGroup(group);
    // Playing at a changed rate also moves the tone, and the inverse shift cancels this: speed 2
    // gets 0.5, speed 0.5 gets 2. Without a group the rate still changes, but the tone moves with
    // it.
    if (group != nullptr)
        group->SetFloat(PitchShiftParameterName, 1.0f / speed);
}

float AudioPlayer::GetSpeed()
{
    return Shared().speed;
}

// The negated comparison also rejects NaN, for which `value <= 0` would be false.
void AudioPlayer::SetSpeed(float value)
{
    // Only a positive rate plays: 1 / speed must be a pitch the shifter can take.
    if (!(value > 0.0f) || !std::isfinite(value)) {
        Vessik::LogError("Speed " + SpeedText(value) + " is not allowed, this call will be ignored.", LogChannel);
        return;
    }
    if (value == Shared().speed)
        return;
    Shared().speed = value;
    // The value is stored first, because the subscribers read it back from Shared() instead of
    // receiving it.
    Shared().speedChanged.Invoke();
}

Platform::Event<>& AudioPlayer::OnPlaybackSpeedChanged()
{
    return Shared().speedChanged;
}

Platform::AudioMixerGroup* AudioPlayer::MixerGroup()
{
    return Shared().mixerGroup.get();
}

std::shared_ptr<Platform::AudioClip> AudioPlayer::Clip() const
{
    return _audioSource != nullptr ? _audioSource->Clip() : nullptr;
}

void AudioPlayer::SetClip(std::shared_ptr<Platform::AudioClip> clip)
{
    if (_audioSource != nullptr)
        _audioSource->SetClip(std::move(clip));
}

bool AudioPlayer::HasClip() const
{
    return _audioSource != nullptr && _audioSource->Clip() != nullptr;
}

float AudioPlayer::PlaybackPosition() const
{
    // After the clip has played out, its full length is reported, whatever time the stopped source
    // gives.
    if (_stoppedAtTheEnd)
        return HasClip() ? static_cast<float>(_audioSource->Clip()->Length()) : 0.0f;
    return _audioSource != nullptr ? static_cast<float>(_audioSource->Time()) : 0.0f;
}

void AudioPlayer::SetPlaybackPosition(float seconds)
{
    if (_audioSource == nullptr)
        return;
    // A stopped source takes a position only once it has been started.
    if (HasClip() && !_audioSource->IsPlaying()) {
        // Started on the source itself, not through Play(), so _isPlaying stays as it is and no
        // listener hears of a start.
        _audioSource->Play();
        _audioSource->Pause();
    }
    _audioSource->SetTime(seconds);
    _stoppedAtTheEnd = false;
    RaisePositionEvents();
}

void AudioPlayer::Play(std::shared_ptr<Platform::AudioClip> clip, std::optional<float> startPosition)
{
    // A null clip is set too; Play then finds no clip, logs and returns.
    SetClip(std::move(clip));
    Play(startPosition);
}

void AudioPlayer::Play(std::optional<float> startPosition)
{
    if (!HasClip()) {
        Vessik::LogError("You're trying to play the clip but clip is null. This call will be ignored.", LogChannel);
        return;
    }
    if (startPosition)
        _audioSource->SetTime(*startPosition);
    _audioSource->Play();
    // Cleared before the events below, so that their listeners no longer see the old end.
    _stoppedAtTheEnd = false;
    SetIsPlaying(true);
    RaisePositionEvents();
}

void AudioPlayer::Pause()
{
    if (_audioSource != nullptr)
        _audioSource->Pause();
    SetIsPlaying(false);
}

void AudioPlayer::SetIsPlaying(bool value)
{
    if (value == _isPlaying)
        return;
    // Changed before the listeners run, so a handler that asks IsPlaying() gets the new answer.
    _isPlaying = value;
    if (value)
        _sleepTimeoutManager.DisableSleepTimeout(this);
    else
        _sleepTimeoutManager.RestoreSleepTimeout(this);
    _onIsPlayingChanged.Invoke(value);
}

float AudioPlayer::GetNormalizedPlaybackPosition() const
{
    if (!HasClip())
        return 0.0f;
    return static_cast<float>(_audioSource->Time() / _audioSource->Clip()->Length());
}

void AudioPlayer::SetNormalizedPlaybackPosition(float value)
{
    if (!HasClip()) {
        Vessik::LogError(
            "You're trying to set normalized playback position but clip is null. This call will be ignored.",
            LogChannel);
        return;
    }
    SetPlaybackPosition(std::clamp(value, 0.0f, 1.0f) * static_cast<float>(_audioSource->Clip()->Length()));
}

void AudioPlayer::Skip(float addedSeconds)
{
    if (!HasClip())
        return;
    const double length = _audioSource->Clip()->Length();
    // Clamped to the clip: going back 15 s from second 5 lands on 0, and a skip past the end lands
    // on the length.
    _audioSource->SetTime(std::clamp(_audioSource->Time() + addedSeconds, 0.0, length));
    RaisePositionEvents();
}

void AudioPlayer::RaisePositionEvents()
{
    if (_audioSource == nullptr)
        return;
    const double time = _audioSource->Time();
    _onPlaybackPositionChanged.Invoke(static_cast<float>(time));
    // The normalized position needs a clip to divide by; both events use the one time read above.
    if (HasClip())
        _onPlaybackNormalizedPositionChanged.Invoke(static_cast<float>(time / _audioSource->Clip()->Length()));
}

void AudioPlayer::Tick()
{
    if (_audioSource == nullptr)
        return;
    if (_isPlaying)
        RaisePositionEvents();
    const bool sourcePlaying = _audioSource->IsPlaying();
    // Pause() changes the source and _isPlaying together, so a difference here means the source
    // changed by itself. A source found playing is adopted in the same way.
    if (sourcePlaying != _isPlaying) {
        SetIsPlaying(sourcePlaying);
        if (!sourcePlaying) {
            // Set before the end is announced, so that a handler asking for PlaybackPosition()
            // gets the full length. OnIsPlayingChanged has already been raised by then, with the
            // flag not yet set.
            _stoppedAtTheEnd = true;
            _onPlaybackEnded.Invoke();
        }
    }
}

} // namespace Orvane::Media
