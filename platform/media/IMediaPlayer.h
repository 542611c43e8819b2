#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/media/MediaTypes.h"
#include "platform/render/Color.h"
#include "platform/runtime/Event.h"

namespace Platform {

class IMediaPlayer;
class Texture;

// Playback control of opened media; a player hands it out once the media has loaded.
class IMediaControl {
public:
    virtual ~IMediaControl() = default;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual bool IsPlaying() const = 0;
    // Seeks to the nearest key frame.
    virtual void SeekFast(double seconds) = 0;
    virtual double PlaybackRate() const = 0;
    virtual void SetPlaybackRate(double rate) = 0;
};

// What is known of opened media; a player hands it out once the media has loaded.
class IMediaInfo {
public:
    virtual ~IMediaInfo() = default;
    virtual bool IsPrepared() const = 0;
    // Seconds; negative while unknown.
    virtual double Duration() const = 0;
    virtual double CurrentTime() const = 0;
    // The player's own lists, read every frame: valid until the player next updates (a frame
    // on) or closes; copy what must be kept.
    virtual std::span<const TimeRange> SeekableRanges() const = 0;
    virtual std::span<const TimeRange> BufferedRanges() const = 0;
    // Frames that reached the display in the last second.
    virtual float DisplayRate() const = 0;
};

// A player of HLS streams and media files that shows its picture in a texture.
class IMediaPlayer {
public:
    virtual ~IMediaPlayer() = default;

    virtual void SetOptions(const MediaPlayerOptions& options) = 0;
    virtual const MediaPlayerOptions& Options() const = 0;

    // An empty address opens no media: no picture and no error.
    virtual void OpenMedia(const std::string& url, bool autoPlay) = 0;
    // Opens the last address again.
    virtual void Reopen(bool autoPlay) = 0;
    virtual void Stop() = 0;
    virtual void CloseMedia() = 0;
    virtual const std::string& Url() const = 0;

    // Null until the media has loaded.
    virtual IMediaControl* Control() = 0;
    virtual IMediaInfo* Info() = 0;

    virtual std::vector<QualityVariant> Variants() const = 0;
    virtual QualityVariant SelectedVariant() const = 0;
    // False (and nothing changes) for a width the media does not offer.
    virtual bool SelectVariant(int width) = 0;
    virtual void SelectAutomaticVariant() = 0;

    virtual std::vector<AudioTrack> AudioTracks() const = 0;
    virtual std::optional<std::size_t> ActiveAudioTrack() const = 0;
    // False (and nothing changes) for an index out of range.
    virtual bool SetActiveAudioTrack(std::size_t index) = 0;

    virtual std::vector<TextTrack> TextTracks() const = 0;
    virtual std::optional<std::size_t> ActiveTextTrack() const = 0;
    // None switches the text off; false (and nothing changes) for an index out of range.
    virtual bool SetActiveTextTrack(std::optional<std::size_t> index) = 0;
    // The text shown now; empty when none.
    virtual const std::string& CurrentCue() const = 0;

    // The picture; null until a frame arrived.
    virtual std::shared_ptr<Texture> DisplayTexture() const = 0;
    // The colour the picture is drawn with, so it can be faded in.
    virtual Color Tint() const = 0;
    virtual void SetTint(Color tint) = 0;

    Event<IMediaPlayer&, MediaEvent>& Events() { return _events; }
    // The app raises events on a player's stream too (a stall it detects itself).
    void RaiseEvent(MediaEvent event) { _events.Invoke(*this, event); }

private:
    Event<IMediaPlayer&, MediaEvent> _events;
};

} // namespace Platform
