#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/media/MpvCore.h"
#include "platform/media/audio/IAudioSource.h"
#include "platform/media/audio/MpvClipStreams.h"
#include "platform/runtime/Subscription.h"

struct mpv_event;

namespace Platform {

// An audio source on a libmpv core of its own. The pitch is mpv's speed; an output group whose
// "PitchShift" cancels it turns on mpv's pitch correction, so the voice keeps its pitch.
// Main thread only.
class MpvAudioSource final : public IAudioSource {
public:
    static constexpr const char* PitchShiftParameter = "PitchShift";
    // mpv takes speeds in this range only.
    static constexpr float MinSpeed = 0.01f;
    static constexpr float MaxSpeed = 100.0f;

    // The options go to its core after the audio-only ones (tests choose the audio output here).
    explicit MpvAudioSource(const MpvCore::Options& options = {});
    ~MpvAudioSource() override;

    void SetClip(std::shared_ptr<AudioClip> clip) override;
    const std::shared_ptr<AudioClip>& Clip() const override { return _clip; }
    double Time() const override;
    void SetTime(double seconds) override;
    void Play() override;
    void Pause() override;
    bool IsPlaying() const override { return _playing; }
    float Pitch() const override { return _pitch; }
    void SetPitch(float pitch) override;
    AudioMixerGroup* OutputGroup() const override { return _group; }
    void SetOutputGroup(AudioMixerGroup* group) override;

    // What mpv applies now: its speed and whether it corrects the pitch.
    double AppliedSpeed() const;
    bool AppliedPitchCorrection() const;

private:
    void Pump();
    void HandleEvent(const mpv_event& event);
    void ApplyPitch();
    void Seek(double seconds);

    // Declared before the core: mpv reads from it until the core is gone.
    MpvClipStreams _streams;
    std::unique_ptr<MpvCore> _core;
    std::shared_ptr<AudioClip> _clip;
    std::string _address;
    bool _loaded = false;
    bool _playing = false;
    // Played to the end and stopped there; the next play starts over.
    bool _ended = false;
    // mpv stands at the end of the file.
    bool _eof = false;
    // Seeks sent that mpv has not finished; until then the time set is the time.
    int _seeksPending = 0;
    double _setTime = 0.0;
    float _pitch = 1.0f;
    AudioMixerGroup* _group = nullptr;
    Subscription _groupChanged;
    Subscription _frame;
};

} // namespace Platform
