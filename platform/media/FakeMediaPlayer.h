/*
 * Declares one object that is player, control and info at once, so a call through any of the three
 * interfaces changes the same state. Tests fill the public fields to script what the media offers;
 * the getters return them and the track and variant setters check against them. The usual order is
 * OpenMedia, CompleteLoad, then control calls, with the results read from the getters, the events
 * or the call list.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/IMediaPlayer.h"

namespace Platform {

class IClock;

// A media player for logic tests: the timeline follows the given clock while playing; tracks,
// cues, ranges, the display rate and events are scripted; every call is kept.
class FakeMediaPlayer final : public IMediaPlayer, public IMediaControl, public IMediaInfo {
public:
    explicit FakeMediaPlayer(const IClock& clock) : _clock(clock) { }

    void SetOptions(const MediaPlayerOptions& options) override;
    const MediaPlayerOptions& Options() const override { return _options; }
    void OpenMedia(const std::string& url, bool autoPlay) override;
    void Reopen(bool autoPlay) override;
    void Stop() override;
    void CloseMedia() override;
    const std::string& Url() const override { return _url; }
    // The player itself, so the pointer needs no separate ownership; null again after CloseMedia
    // or a new OpenMedia.
    IMediaControl* Control() override { return _loaded ? this : nullptr; }
    IMediaInfo* Info() override { return _loaded ? this : nullptr; }

    std::vector<QualityVariant> Variants() const override { return variants; }
    QualityVariant SelectedVariant() const override { return _selectedVariant; }
    bool SelectVariant(int width) override;
    void SelectAutomaticVariant() override;
    std::vector<AudioTrack> AudioTracks() const override { return audioTracks; }
    std::optional<std::size_t> ActiveAudioTrack() const override { return _activeAudio; }
    bool SetActiveAudioTrack(std::size_t index) override;
    std::vector<TextTrack> TextTracks() const override { return textTracks; }
    std::optional<std::size_t> ActiveTextTrack() const override { return _activeText; }
    bool SetActiveTextTrack(std::optional<std::size_t> index) override;
    const std::string& CurrentCue() const override { return _cue; }
    std::shared_ptr<Texture> DisplayTexture() const override { return displayTexture; }
    Color Tint() const override { return _tint; }
    void SetTint(Color tint) override { _tint = tint; }

    void Play() override;
    void Pause() override;
    bool IsPlaying() const override { return _loaded && _playing; }
    void SeekFast(double seconds) override;
    double PlaybackRate() const override { return _rate; }
    void SetPlaybackRate(double rate) override;

    bool IsPrepared() const override { return _loaded; }
    double Duration() const override { return duration; }
    double CurrentTime() const override;
    // A view straight into the scripted vector: changing that vector can leave an earlier span
    // dangling.
    std::span<const TimeRange> SeekableRanges() const override { return seekableRanges; }
    std::span<const TimeRange> BufferedRanges() const override { return bufferedRanges; }
    float DisplayRate() const override { return displayRate; }

    // The opened media loads: control and info appear; Started follows when it plays.
    void CompleteLoad();
    // The cue shown now; raises the subtitle change.
    void SetCue(std::string cue);

    // Scripted media.
    std::vector<QualityVariant> variants;
    std::vector<AudioTrack> audioTracks;
    std::vector<TextTrack> textTracks;
    std::vector<TimeRange> seekableRanges;
    std::vector<TimeRange> bufferedRanges;
    // Negative while unknown; set it to make the running time stop at the end.
    double duration = -1.0;
    float displayRate = 0.0f;
    std::shared_ptr<Texture> displayTexture;

    // Every call, in order ("OpenMedia url true", "Play", "SeekFast 5", ...).
    std::vector<std::string> calls;

private:
    // Held by reference, so the clock must outlive the player.
    const IClock& _clock;
    MediaPlayerOptions _options;
    std::string _url;
    std::string _cue;
    bool _loaded = false;
    bool _playing = false;
    // Remembered from OpenMedia until CompleteLoad acts on it.
    bool _autoPlay = false;
    // Tells the first Play after an opening (Started) from later ones (Unpaused); only OpenMedia
    // clears it.
    bool _started = false;
    double _position = 0.0; // at _since while playing
    // Clock time at which _position was taken; it counts only while playing.
    double _since = 0.0;
    // Survives OpenMedia, as do the chosen variant, the tracks and the tint.
    double _rate = 1.0;
    // Starts in the same state that SelectAutomaticVariant restores.
    QualityVariant _selectedVariant{0, true};
    // Empty until a valid index is set; there is no default track, even when audioTracks is
    // filled.
    std::optional<std::size_t> _activeAudio;
    std::optional<std::size_t> _activeText;
    Color _tint = Color::White();
};

} // namespace Platform
