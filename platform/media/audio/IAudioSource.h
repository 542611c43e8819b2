#pragma once

#include <memory>

namespace Platform {

class AudioClip;
class AudioMixerGroup;

// Plays one clip. Times are clip seconds whatever the pitch. A source that plays to the end
// stops by itself: IsPlaying turns false and it stands at 0 again, so Play starts over.
class IAudioSource {
public:
    virtual ~IAudioSource() = default;

    virtual void SetClip(std::shared_ptr<AudioClip> clip) = 0;
    virtual const std::shared_ptr<AudioClip>& Clip() const = 0;

    // A time set reads back at once, though the backend may reach it later.
    virtual double Time() const = 0;
    virtual void SetTime(double seconds) = 0;

    // From the current time; nothing without a clip.
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual bool IsPlaying() const = 0;

    // The playback rate: 2 plays twice as fast (and, unless the output group cancels it, an
    // octave higher).
    virtual float Pitch() const = 0;
    virtual void SetPitch(float pitch) = 0;

    // Not owned; must outlive the source or be taken off it first.
    virtual AudioMixerGroup* OutputGroup() const = 0;
    virtual void SetOutputGroup(AudioMixerGroup* group) = 0;
};

} // namespace Platform
