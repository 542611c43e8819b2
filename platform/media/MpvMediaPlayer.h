#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/HlsMaster.h"
#include "platform/media/IMediaPlayer.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"

struct mpv_event;
struct mpv_node;

namespace Platform {

class HttpClient;
class MpvCore;
class Texture2D;

// The HLS player over libmpv. It reads the master playlist itself (mpv drops the audio
// renditions' names and the subtitles), feeds each subtitle file in with sub-add and picks
// tracks only after the first playback restart. Only http(s) addresses are opened. The main
// thread drains mpv's events and copies at most one frame per frame; it never asks mpv for a
// property, it keeps what the observed ones said. Main thread only.
class MpvMediaPlayer final : public IMediaPlayer, public IMediaControl, public IMediaInfo {
public:
    static constexpr std::string_view LogChannel = "MediaPlayer";

    // Without a transport the master is not read: no audio names and no subtitles.
    explicit MpvMediaPlayer(HttpClient* httpClient);
    ~MpvMediaPlayer() override;

    void SetOptions(const MediaPlayerOptions& options) override;
    const MediaPlayerOptions& Options() const override { return _options; }
    void OpenMedia(const std::string& url, bool autoPlay) override;
    void Reopen(bool autoPlay) override;
    void Stop() override;
    void CloseMedia() override;
    const std::string& Url() const override { return _url; }
    IMediaControl* Control() override { return _loaded ? this : nullptr; }
    IMediaInfo* Info() override { return _loaded ? this : nullptr; }

    std::vector<QualityVariant> Variants() const override;
    QualityVariant SelectedVariant() const override;
    bool SelectVariant(int width) override;
    void SelectAutomaticVariant() override;
    std::vector<AudioTrack> AudioTracks() const override;
    std::optional<std::size_t> ActiveAudioTrack() const override;
    bool SetActiveAudioTrack(std::size_t index) override;
    std::vector<TextTrack> TextTracks() const override;
    std::optional<std::size_t> ActiveTextTrack() const override;
    bool SetActiveTextTrack(std::optional<std::size_t> index) override;
    const std::string& CurrentCue() const override { return _cue; }
    std::shared_ptr<Texture> DisplayTexture() const override;
    Color Tint() const override { return _tint; }
    void SetTint(Color tint) override { _tint = tint; }

    // IMediaControl
    void Play() override;
    void Pause() override;
    bool IsPlaying() const override;
    void SeekFast(double seconds) override;
    double PlaybackRate() const override { return _speed; }
    void SetPlaybackRate(double rate) override;

    // IMediaInfo
    bool IsPrepared() const override { return _loaded; }
    double Duration() const override { return _duration; }
    double CurrentTime() const override { return _time; }
    std::span<const TimeRange> SeekableRanges() const override { return _seekableRanges; }
    std::span<const TimeRange> BufferedRanges() const override { return _buffered; }
    float DisplayRate() const override;

private:
    struct MpvTrack {
        std::int64_t id = 0;
        std::string type;
        std::string language;
        int width = 0;
        bool selected = false;
        bool external = false;
    };

    Task<> LoadAsync(std::string url, bool autoPlay, CancellationToken token);
    void Pump();
    void HandleEvent(const mpv_event& event);
    void OnProperty(const std::string& name, const mpv_node* node);
    void Fail(MediaErrorCode code, const std::string& reason);
    void ApplySelections();
    void RefreshSeekableRanges();
    void ResetMediaState();
    std::optional<std::int64_t> TrackId(const char* type, std::size_t index) const;

    std::unique_ptr<MpvCore> _core;
    HttpClient* _httpClient = nullptr;
    MediaPlayerOptions _options;
    Subscription _frame;
    CancellationTokenSource _loading;
    std::string _url;
    std::optional<HlsMaster> _master;
    std::vector<std::string> _subtitleFiles; // one per master subtitle rendition, may be empty
    std::vector<MpvTrack> _tracks;
    std::shared_ptr<Texture2D> _texture;
    Color _tint = Color::White();
    std::string _cue;
    std::vector<TimeRange> _buffered;
    // The whole media once it is seekable and its duration known; kept, not built per question.
    std::vector<TimeRange> _seekableRanges;
    bool _loaded = false;
    bool _restarted = false;
    bool _seekPending = false;
    int _seekSettling = 0; // pumps left before a seek counts as finished without a new position
    bool _started = false;
    bool _paused = true;
    bool _eof = false;
    bool _stalled = false;
    bool _seekable = false;
    bool _firstFrame = false;
    double _duration = -1.0;
    double _time = 0.0;
    double _speed = 1.0;
    double _videoRate = 0.0; // frames per second of the video; 0 while unknown
    bool _wasPlaying = false; // at the last pump
    std::chrono::steady_clock::time_point _playingSince;
    // Picks made before the first playback restart wait for it.
    std::optional<int> _wantedWidth; // 0: automatic
    std::optional<std::size_t> _wantedAudio;
    std::optional<std::optional<std::size_t>> _wantedText;
    bool _automaticVariant = true;
    int _selectedWidth = 0;
};

} // namespace Platform
