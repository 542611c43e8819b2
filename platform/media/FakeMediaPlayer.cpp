/*
 * Simulates playback without decoding anything: the time is a stored position plus the clock time
 * since it was taken, multiplied by the rate. OpenMedia leaves the player unloaded until
 * CompleteLoad, which also starts it if auto-play was asked for. The logged calls are noted before
 * their checks, so refused ones appear in the list too.
 */
#include "platform/media/FakeMediaPlayer.h"

#include <algorithm>

#include "platform/runtime/IClock.h"

namespace Platform {

void FakeMediaPlayer::SetOptions(const MediaPlayerOptions& options)
{
    calls.push_back("SetOptions");
    _options = options;
}

void FakeMediaPlayer::OpenMedia(const std::string& url, bool autoPlay)
{
    calls.push_back("OpenMedia " + url + (autoPlay ? " true" : " false"));
    _url = url;
    _loaded = _playing = _started = false;
    _autoPlay = autoPlay;
    _position = 0.0;
    _cue.clear();
}

// Shows up in the list as "OpenMedia", with no entry of its own.
void FakeMediaPlayer::Reopen(bool autoPlay)
{
    const std::string url = _url;
    OpenMedia(url, autoPlay);
}

// Raises no event and keeps _started, so the next Play reports Unpaused, not Started.
void FakeMediaPlayer::Stop()
{
    calls.push_back("Stop");
    _position = 0.0;
    _playing = false;
}

void FakeMediaPlayer::CloseMedia()
{
    calls.push_back("CloseMedia");
    // Raised before the state is cleared, so a handler can still read the address and the control.
    RaiseEvent({MediaEventType::Closing, MediaErrorCode::None});
    _url.clear();
    _loaded = _playing = false;
}

void FakeMediaPlayer::CompleteLoad()
{
    if (_url.empty())
        return;
    // Must come before Play, which does nothing while unloaded.
    _loaded = true;
    if (_autoPlay)
        Play();
}

void FakeMediaPlayer::SetCue(std::string cue)
{
    _cue = std::move(cue);
    RaiseEvent({MediaEventType::SubtitleChange, MediaErrorCode::None});
}

bool FakeMediaPlayer::SelectVariant(int width)
{
    calls.push_back("SelectVariant " + std::to_string(width));
    if (std::none_of(variants.begin(), variants.end(), [width](const QualityVariant& v) { return v.width == width; }))
        return false;
    _selectedVariant = {width, false};
    return true;
}

void FakeMediaPlayer::SelectAutomaticVariant()
{
    calls.push_back("SelectAutomaticVariant");
    _selectedVariant = {0, true};
}

bool FakeMediaPlayer::SetActiveAudioTrack(std::size_t index)
{
    calls.push_back("SetActiveAudioTrack " + std::to_string(index));
    if (index >= audioTracks.size())
        return false;
    _activeAudio = index;
    return true;
}

bool FakeMediaPlayer::SetActiveTextTrack(std::optional<std::size_t> index)
{
    calls.push_back("SetActiveTextTrack " + (index ? std::to_string(*index) : std::string("none")));
    if (index && *index >= textTracks.size())
        return false;
    _activeText = index;
    return true;
}

void FakeMediaPlayer::Play()
{
    calls.push_back("Play");
    if (!_loaded || _playing)
        return;
    _since = _clock.RealtimeSinceStartup();
    _playing = true;
    if (!_started) {
        _started = true;
        RaiseEvent({MediaEventType::Started, MediaErrorCode::None});
    } else {
        RaiseEvent({MediaEventType::Unpaused, MediaErrorCode::None});
    }
}

void FakeMediaPlayer::Pause()
{
    calls.push_back("Pause");
    if (!_playing)
        return;
    // Read while _playing is still true; afterwards CurrentTime would return the old stored
    // position.
    _position = CurrentTime();
    _playing = false;
    RaiseEvent({MediaEventType::Paused, MediaErrorCode::None});
}

double FakeMediaPlayer::CurrentTime() const
{
    if (!_playing)
        return _position;
    const double time = _position + (_clock.RealtimeSinceStartup() - _since) * _rate;
    // A negative duration means unknown, so the time then has no upper limit.
    return duration >= 0.0 ? std::min(time, duration) : time;
}

void FakeMediaPlayer::SeekFast(double seconds)
{
    // The log drops the fraction: 5.9 is kept as "SeekFast 5".
    calls.push_back("SeekFast " + std::to_string(static_cast<int>(seconds)));
    RaiseEvent({MediaEventType::StartedSeeking, MediaErrorCode::None});
    _position = seconds;
    // Restarted together with the position, or the time played before the seek would be added to
    // the target.
    _since = _clock.RealtimeSinceStartup();
    RaiseEvent({MediaEventType::FinishedSeeking, MediaErrorCode::None});
}

void FakeMediaPlayer::SetPlaybackRate(double rate)
{
    calls.push_back("SetPlaybackRate");
    // Time so far is settled at the old rate first; otherwise the new rate would apply to it as
    // well.
    _position = CurrentTime();
    _since = _clock.RealtimeSinceStartup();
    _rate = rate;
}

} // namespace Platform
