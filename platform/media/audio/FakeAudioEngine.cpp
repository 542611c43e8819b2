/*
 * Stands in for real audio with state that a test can script and inspect. Sources do no work
 * between calls: each call that depends on the time first runs Settle, which moves the position on
 * by the clock time passed since the last one. Clip requests transfer nothing; request and engine
 * share one state object, and a request is done only once Succeed or Fail, or a direct write to
 * that state, says so. The clock is held by reference and must outlive the engine and its sources.
 */
#include "platform/media/audio/FakeAudioEngine.h"

#include <algorithm>
#include <sstream>

#include "platform/runtime/IClock.h"

namespace Platform {

namespace {

// Six significant digits, the stream's default, so 5.0 is logged as "5" and 1.23456789 as
// "1.23457".
std::string Number(double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

class FakeAudioClipRequest final : public IAudioClipRequest {
public:
    explicit FakeAudioClipRequest(std::shared_ptr<FakeAudioClipRequestState> state) : _state(std::move(state)) { }
    ~FakeAudioClipRequest() override
    {
        // A request destroyed before its outcome counts as aborted if it was sent; one never sent
        // ends with the flag false.
        if (!_state->done)
            _state->aborted = _state->sent;
        _state->disposed = true;
    }

    void SetRequestHeader(const std::string& name, const std::string& value) override { _state->headers[name] = value; }
    void Send() override { _state->sent = true; }
    // Raises the flag only: IsDone and Result stay as they were until the test settles the state.
    void Abort() override
    {
        if (!_state->done)
            _state->aborted = true;
    }
    bool IsDone() const override { return _state->done; }
    float DownloadProgress() const override { return _state->done ? 1.0f : _state->progress; }
    AudioRequestResult Result() const override { return _state->result; }
    long ResponseCode() const override { return _state->responseCode; }
    const std::string& Error() const override { return _state->error; }
    std::shared_ptr<AudioClip> Clip() const override
    {
        // A clip put into the state early stays hidden until the result says Success.
        return _state->result == AudioRequestResult::Success ? _state->clip : nullptr;
    }

private:
    std::shared_ptr<FakeAudioClipRequestState> _state;
};

} // namespace

void FakeAudioClipRequestState::Succeed(std::shared_ptr<AudioClip> with)
{
    clip = std::move(with);
    result = AudioRequestResult::Success;
    responseCode = 200;
    done = true;
}

void FakeAudioClipRequestState::Fail(AudioRequestResult failure, long code, std::string text)
{
    result = failure;
    responseCode = code;
    error = std::move(text);
    done = true;
}

// Const because the getters call it; the position is mutable for that reason. With pitch 1.5 and 2
// s passed the time grows by 3 s; on a 5 s clip standing at 4 that gives 7, so the source stops
// and stands at 0.
void FakeAudioSource::Settle() const
{
    const double now = _clock.RealtimeSinceStartup();
    if (_playing) {
        _time += (now - _since) * _pitch;
        if (_clip && _time >= _clip->Length()) {
            _playing = false;
            _time = 0.0;
        }
    }
    // Moved on while paused too, so that time spent paused is not counted after the next Play.
    _since = now;
}

void FakeAudioSource::SetClip(std::shared_ptr<AudioClip> clip)
{
    calls.emplace_back("SetClip");
    Settle();
    _clip = std::move(clip);
    _playing = false;
    _time = 0.0;
}

double FakeAudioSource::Time() const
{
    Settle();
    return _time;
}

void FakeAudioSource::SetTime(double seconds)
{
    calls.push_back("SetTime " + Number(seconds));
    // Settled before the new time is stored, or the seconds already passed would be added to it
    // later. On a 10 s clip 12 becomes 10.
    Settle();
    _time = _clip ? std::clamp(seconds, 0.0, _clip->Length()) : 0.0;
}

void FakeAudioSource::Play()
{
    calls.emplace_back("Play");
    Settle();
    if (!_clip)
        return;
    // A time set to the end while stopped stays there, so Play starts over from 0.
    if (_time >= _clip->Length())
        _time = 0.0;
    _playing = true;
}

void FakeAudioSource::Pause()
{
    calls.emplace_back("Pause");
    Settle();
    _playing = false;
}

bool FakeAudioSource::IsPlaying() const
{
    Settle();
    return _playing;
}

void FakeAudioSource::SetPitch(float pitch)
{
    calls.push_back("SetPitch " + Number(pitch));
    // The time up to now counts at the old pitch: 2 s at 1 and then 1 s at 2 make 4 s.
    Settle();
    _pitch = pitch;
}

std::unique_ptr<IAudioSource> FakeAudioEngine::CreateSource()
{
    // The engine learns of the source's end through the holder it shares with it.
    struct Tracked final : IAudioSource {
        Tracked(const IClock& clock, std::shared_ptr<FakeAudioSource*> holder) : source(clock), self(std::move(holder))
        {
            *self = &source;
        }
        // Leaves null in the shared holder, so the engine's list has no dangling pointer.
        ~Tracked() override { *self = nullptr; }
        void SetClip(std::shared_ptr<AudioClip> clip) override { source.SetClip(std::move(clip)); }
        const std::shared_ptr<AudioClip>& Clip() const override { return source.Clip(); }
        double Time() const override { return source.Time(); }
        void SetTime(double seconds) override { source.SetTime(seconds); }
        void Play() override { source.Play(); }
        void Pause() override { source.Pause(); }
        bool IsPlaying() const override { return source.IsPlaying(); }
        float Pitch() const override { return source.Pitch(); }
        void SetPitch(float pitch) override { source.SetPitch(pitch); }
        AudioMixerGroup* OutputGroup() const override { return source.OutputGroup(); }
        void SetOutputGroup(AudioMixerGroup* group) override { source.SetOutputGroup(group); }
        FakeAudioSource source;
        std::shared_ptr<FakeAudioSource*> self;
    };
    auto holder = std::make_shared<FakeAudioSource*>(nullptr);
    // Entries are not removed, so a source keeps its index in Sources after others are destroyed.
    _sources.push_back(holder);
    return std::make_unique<Tracked>(_clock, holder);
}

std::vector<FakeAudioSource*> FakeAudioEngine::Sources() const
{
    std::vector<FakeAudioSource*> sources;
    sources.reserve(_sources.size());
    for (const auto& holder : _sources)
        sources.push_back(*holder);
    return sources;
}

std::unique_ptr<IAudioClipRequest> FakeAudioEngine::GetAudioClip(std::string url, AudioType type)
{
    auto state = std::make_shared<FakeAudioClipRequestState>();
    state->url = std::move(url);
    state->type = type;
    // The list shares the state, so a test can still read it after the request is gone.
    requests.push_back(state);
    return std::make_unique<FakeAudioClipRequest>(state);
}

std::shared_ptr<AudioClip> FakeAudioEngine::MakeClip(double length, int channels, int frequency)
{
    return std::make_shared<AudioClip>(std::make_shared<const std::vector<std::uint8_t>>(), length, channels,
                                       frequency);
}

} // namespace Platform
