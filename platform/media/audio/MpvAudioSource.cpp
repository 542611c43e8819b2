/*
 * Plays a clip from memory through an mpv core of its own that starts paused. The public calls
 * record what was asked and send commands; Pump reads the core's answers in each Update phase, and
 * HandleEvent turns them into the loaded, seek and end flags. Because the core answers later, Time
 * gives the asked time until the file is loaded and no seek is pending, and only then mpv's
 * position.
 */
#include "platform/media/audio/MpvAudioSource.h"

#include <mpv/client.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/media/audio/AudioClip.h"
#include "platform/media/audio/AudioMixerGroup.h"
#include "platform/media/audio/WavHeader.h"
#include "platform/runtime/EngineLog.h"
#include "platform/runtime/Loop.h"

namespace Platform {

namespace {

MpvCore::Options AudioOnly(const MpvCore::Options& extra)
{
    MpvCore::Options options{{"vid", "no"}, {"audio-display", "no"}, {"pause", "yes"}};
    options.insert(options.end(), extra.begin(), extra.end());
    return options;
}

std::string Number(double value)
{
    std::ostringstream text;
    // Seventeen digits carry a double over exactly; the default six would turn 1234.5678 into
    // 1234.57.
    text.precision(17);
    text << value;
    return text.str();
}

} // namespace

MpvAudioSource::MpvAudioSource(const MpvCore::Options& options)
    : _core(std::make_unique<MpvCore>(AudioOnly(options), false))
{
    // Without a valid core no handler is registered, so nothing ever counts as loaded and Time
    // keeps to the asked time.
    if (!_core->IsValid())
        return;
    if (!_streams.AddTo(_core->Handle()))
        EngineLog::LogError("Unable to give the audio player its clip streams");
    mpv_observe_property(_core->Handle(), 0, "eof-reached", MPV_FORMAT_FLAG);
    if (Loop* loop = Loop::Current())
        _frame = loop->AddPhaseHandler(FramePhase::Update, [this] { Pump(); });
}

MpvAudioSource::~MpvAudioSource()
{
    _frame.Reset();
    _core.reset();
}

void MpvAudioSource::SetClip(std::shared_ptr<AudioClip> clip)
{
    // Setting the same clip again leaves position and playback alone.
    if (clip == _clip)
        return;
    if (!_address.empty())
        _streams.Remove(_address);
    _address.clear();
    _clip = std::move(clip);
    _loaded = _playing = _ended = _eof = false;
    _seeksPending = 0;
    _setTime = 0.0;
    // Paused before the load, so the new clip waits for Play even if the old one was running.
    _core->SetProperty("pause", "yes");
    if (!_clip || !_clip->Data()) {
        _core->Command({"stop"});
        return;
    }
    _address = _streams.Add(_clip->Data());
    // Plain samples need no look ahead into the file to know their stream, which costs a frame.
    _core->SetProperty("demuxer-lavf-probe-info", ReadUncompressedWav(*_clip->Data()) ? "nostreams" : "auto");
    _core->Command({"loadfile", _address, "replace"});
}

double MpvAudioSource::Time() const
{
    // After playing out, mpv still stands at the clip's end while the source must read 0.
    if (!_clip || _ended)
        return 0.0;
    if (!_loaded || _seeksPending > 0 || !_core->IsValid())
        return _setTime;
    double position = 0.0;
    if (mpv_get_property(_core->Handle(), "time-pos", MPV_FORMAT_DOUBLE, &position) < 0)
        return _setTime;
    return std::clamp(position, 0.0, _clip->Length());
}

void MpvAudioSource::Seek(double seconds)
{
    // Before loading only the time is stored; the file-loaded event calls Seek again with it.
    _setTime = seconds;
    if (!_loaded)
        return; // reached once the file has loaded
    ++_seeksPending;
    _core->Command({"seek", Number(seconds), "absolute+exact"});
}

void MpvAudioSource::SetTime(double seconds)
{
    if (!_clip)
        return;
    // A time set after the end is where the next Play starts, instead of going back to 0.
    _ended = false;
    Seek(std::clamp(seconds, 0.0, _clip->Length()));
}

void MpvAudioSource::Play()
{
    if (!_clip)
        return;
    if (_ended) {
        _ended = false;
        // The pending seek also keeps an end flag left from the last run from ending this one.
        Seek(0.0);
    } else if (_eof && _seeksPending == 0) {
        // Standing at the end: it plays out at once.
        _ended = true;
        _setTime = 0.0;
        return;
    }
    // May come before the file has loaded; the core, no longer paused, starts once it has.
    _playing = true;
    _core->SetProperty("pause", "no");
}

void MpvAudioSource::Pause()
{
    if (!_clip)
        return;
    // Kept as the answer for when mpv cannot give a position.
    if (_playing)
        _setTime = Time();
    _playing = false;
    _core->SetProperty("pause", "yes");
}

void MpvAudioSource::SetPitch(float pitch)
{
    _pitch = pitch;
    ApplyPitch();
}

void MpvAudioSource::SetOutputGroup(AudioMixerGroup* group)
{
    _group = group;
    // The new subscription replaces the one to the former group; null leaves an empty one.
    _groupChanged = group != nullptr ? group->OnChanged().Subscribe([this] { ApplyPitch(); }) : Subscription();
    ApplyPitch();
}

void MpvAudioSource::ApplyPitch()
{
    // NaN would pass through the clamp unchanged, so a pitch that is not finite plays at 1.
    const float speed = std::isfinite(_pitch) ? std::clamp(_pitch, MinSpeed, MaxSpeed) : 1.0f;
    // The pitch shifter of the group is mpv's own correction: on only where it cancels the rate.
    const std::optional<float> shift = _group != nullptr ? _group->GetFloat(PitchShiftParameter) : std::nullopt;
    // A pitch of 1.5 with a shift of 0.6667 gives 1.00005, within the tolerance, so the clip plays
    // faster at its own pitch. With a shift of 1 the product is 1.5, and the tone rises with the
    // speed.
    const bool correct = shift && std::abs(*shift * speed - 1.0f) < 1e-3f;
    _core->SetProperty("audio-pitch-correction", correct ? "yes" : "no");
    _core->SetProperty("speed", Number(speed));
}

// Reads the speed back from mpv, which shows the clamped value rather than the pitch asked for; 0
// without a valid core.
double MpvAudioSource::AppliedSpeed() const
{
    double speed = 0.0;
    if (_core->IsValid())
        mpv_get_property(_core->Handle(), "speed", MPV_FORMAT_DOUBLE, &speed);
    return speed;
}

bool MpvAudioSource::AppliedPitchCorrection() const
{
    int flag = 0;
    if (_core->IsValid())
        mpv_get_property(_core->Handle(), "audio-pitch-correction", MPV_FORMAT_FLAG, &flag);
    return flag != 0;
}

void MpvAudioSource::Pump()
{
    if (!_core->IsValid())
        return;
    // Empties the queue without waiting. An event is valid only until the next wait, so each is
    // handled before another is fetched.
    for (;;) {
        mpv_event* event = mpv_wait_event(_core->Handle(), 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        HandleEvent(*event);
    }
}

void MpvAudioSource::HandleEvent(const mpv_event& event)
{
    switch (event.event_id) {
    case MPV_EVENT_FILE_LOADED:
        // Set before the Seek below, which would otherwise only store the time and return.
        _loaded = true;
        if (_setTime > 0.0)
            Seek(_setTime);
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        // mpv also raises this when playback first starts, with no seek of ours behind it, so the
        // count must not drop below 0.
        if (_seeksPending > 0)
            --_seeksPending;
        break;
    case MPV_EVENT_END_FILE: {
        const auto* end = static_cast<const mpv_event_end_file*>(event.data);
        if (end->reason == MPV_END_FILE_REASON_ERROR) {
            EngineLog::LogError(std::string("Unable to play the audio clip: ") + mpv_error_string(end->error));
            _playing = false;
        }
        break;
    }
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto* property = static_cast<const mpv_event_property*>(event.data);
        // The format is checked first, as an unavailable property comes without data to read.
        const bool eof = property->format == MPV_FORMAT_FLAG && *static_cast<const int*>(property->data) != 0;
        // Kept while paused too: Play needs it for a source that was set to its end.
        _eof = eof;
        // Played out: mpv keeps the file open and paused at its end.
        if (eof && _playing && _loaded && _seeksPending == 0) {
            _playing = false;
            _ended = true;
            _setTime = 0.0;
        }
        break;
    }
    default:
        break;
    }
}

} // namespace Platform
