#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/media/MpvCore.h"
#include "platform/media/audio/AudioClip.h"
#include "platform/media/audio/IAudioSource.h"
#include "platform/media/audio/MpvClipStreams.h"
#include "platform/runtime/Subscription.h"

struct mpv_event;

namespace Platform {

// A paused audio-only core that has opened a clip's file and started its output, with the
// streams it reads the file from (declared first: they outlive the core).
struct MpvPreparedClip final : PreparedAudio {
    std::unique_ptr<MpvClipStreams> streams;
    std::unique_ptr<MpvCore> core;
    std::string address;
};

// Destroys a core and its streams once this frame's work is done (mpv takes a while to stop).
void DestroyMpvCoreLater(std::unique_ptr<MpvCore> core, std::unique_ptr<MpvClipStreams> streams);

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
    // The options of a source's core: a core made with them may become a source's core.
    static MpvCore::Options CoreOptions(const MpvCore::Options& options);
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
    // The clip's file is open and started: playing and seeking go at once.
    bool IsLoaded() const { return _loaded; }

private:
    void Pump();
    void HandleEvent(const mpv_event& event);
    void ApplyPitch();
    void Seek(double seconds);
    void Watch();
    bool Adopt();

    // Declared before the core: mpv reads from it until the core is gone.
    std::unique_ptr<MpvClipStreams> _streams = std::make_unique<MpvClipStreams>();
    std::unique_ptr<MpvCore> _core;
    std::shared_ptr<AudioClip> _clip;
    std::string _address;
    // The file is open; loaded once its first start is done too.
    bool _opened = false;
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
