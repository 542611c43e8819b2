#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/audio/IAudioEngine.h"

namespace Platform {

class IClock;

// A source whose time follows the given clock while it plays, at its pitch; it stops by itself at
// the clip's end. Every call is kept.
class FakeAudioSource final : public IAudioSource {
public:
    explicit FakeAudioSource(const IClock& clock) : _clock(clock) { }

    void SetClip(std::shared_ptr<AudioClip> clip) override;
    const std::shared_ptr<AudioClip>& Clip() const override { return _clip; }
    double Time() const override;
    void SetTime(double seconds) override;
    void Play() override;
    void Pause() override;
    bool IsPlaying() const override;
    float Pitch() const override { return _pitch; }
    void SetPitch(float pitch) override;
    AudioMixerGroup* OutputGroup() const override { return _group; }
    void SetOutputGroup(AudioMixerGroup* group) override { _group = group; }

    // "SetClip", "SetTime 5", "Play", "Pause", "SetPitch 1.5".
    std::vector<std::string> calls;

private:
    // Moves the time on to now and stops at the end.
    void Settle() const;

    const IClock& _clock;
    std::shared_ptr<AudioClip> _clip;
    float _pitch = 1.0f;
    AudioMixerGroup* _group = nullptr;
    mutable bool _playing = false;
    mutable double _time = 0.0;
    mutable double _since = 0.0;
};

// What a test sees of, and scripts for, one clip request.
struct FakeAudioClipRequestState {
    std::string url;
    AudioType type = AudioType::Unknown;
    std::map<std::string, std::string> headers;
    bool sent = false;
    bool aborted = false;
    // The request object was destroyed.
    bool disposed = false;
    float progress = 0.0f;
    bool done = false;
    AudioRequestResult result = AudioRequestResult::InProgress;
    long responseCode = 0;
    std::string error;
    std::shared_ptr<AudioClip> clip;

    void Succeed(std::shared_ptr<AudioClip> with);
    void Fail(AudioRequestResult failure, long code, std::string text);
};

// Sources on the clock and scripted clip requests.
class FakeAudioEngine final : public IAudioEngine {
public:
    explicit FakeAudioEngine(const IClock& clock) : _clock(clock) { }

    std::unique_ptr<IAudioSource> CreateSource() override;
    std::unique_ptr<IAudioClipRequest> GetAudioClip(std::string url, AudioType type) override;

    // Every source made; null once destroyed.
    std::vector<FakeAudioSource*> Sources() const;
    // Every request made, in order.
    std::vector<std::shared_ptr<FakeAudioClipRequestState>> requests;

    // A clip of that length whose bytes are empty.
    static std::shared_ptr<AudioClip> MakeClip(double length, int channels = 1, int frequency = 8000);

private:
    const IClock& _clock;
    std::vector<std::shared_ptr<FakeAudioSource*>> _sources;
};

} // namespace Platform
