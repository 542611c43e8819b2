/*
 * Turns a URL into a playable clip, or into one result with an error text. Send starts RunAsync,
 * which waits for the download and hands the answer to Judge; a good answer goes on to Probe,
 * which reads a plain WAVE header on the spot or opens the bytes in an mpv core. PumpProbe then
 * reads that core's events in each Update phase until the file has loaded or failed. Each reported
 * outcome ends in Finish, which sets the done flag and retires the core. Headers must be set
 * before Send.
 */
#include "platform/media/audio/MpvAudioClipRequest.h"

#include <mpv/client.h>

#include <algorithm>
#include <optional>

#include "platform/media/MpvNode.h"
#include "platform/media/audio/AudioClip.h"
#include "platform/media/audio/WavHeader.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/Loop.h"
#include "platform/runtime/OperationCanceledException.h"

namespace Platform {

namespace {

// The words an engine's web request gives for an error status: "HTTP/1.1 404 Not Found".
std::string StatusError(const HttpResponse& response)
{
    std::string text = "HTTP/1.1 " + std::to_string(response.status);
    // With no status message the text ends at the number, as in "HTTP/1.1 503".
    if (!response.statusMessage.empty())
        text += " " + response.statusMessage;
    return text;
}

} // namespace

MpvAudioClipRequest::MpvAudioClipRequest(HttpClient& http, std::string url, std::uint64_t maxBytes,
                                         MpvCore::Options probeOptions)
    : _http(http), _request(HttpRequest::Get(std::move(url))), _maxBytes(maxBytes),
      _probeOptions(std::move(probeOptions))
{
}

MpvAudioClipRequest::~MpvAudioClipRequest()
{
    // Cancelled first: RunAsync holds its own token, so an answer that still arrives is dropped
    // there without reaching this object.
    _lifetime.Cancel();
    _frame.Reset();
    _probe.reset();
}

void MpvAudioClipRequest::SetRequestHeader(const std::string& name, const std::string& value)
{
    _request.headers.Set(name, value);
}

void MpvAudioClipRequest::Send()
{
    if (_sent)
        return;
    _sent = true;
    // The transfer gets a copy, so headers set after this have no effect on it; the progress
    // object is shared and read by DownloadProgress.
    HttpRequest request = _request;
    request.progress = _progress;
    request.maxAnswerBytes = _maxBytes;
    RunAsync(std::move(request), _lifetime.Token()).Forget();
}

void MpvAudioClipRequest::Abort()
{
    if (_done)
        return;
    _lifetime.Cancel();
    _frame.Reset();
    // Dropped before Finish, which then finds no core to retire, so it goes at once instead of
    // with later work.
    _probe.reset();
    Finish(AudioRequestResult::ConnectionError, "Request aborted");
}

float MpvAudioClipRequest::DownloadProgress() const
{
    if (_bytes || _done)
        return 1.0f;
    // The expected size is not known, so there is nothing to divide by.
    if (_progress->expected == 0)
        return 0.0f;
    // Below 1 until the whole answer is in.
    return std::min(0.999f, static_cast<float>(static_cast<double>(_progress->received) /
                                               static_cast<double>(_progress->expected)));
}

Task<> MpvAudioClipRequest::RunAsync(HttpRequest request, CancellationToken token)
{
    Task<HttpResponse> sending = _http.Send(std::move(request), token);
    HttpResponse response;
    try {
        response = co_await sending;
    } catch (const OperationCanceledException&) {
        // Nothing to report: Abort has set its own result, or the request is being destroyed.
        co_return;
    } catch (const std::exception& exception) {
        Finish(AudioRequestResult::ConnectionError, exception.what());
        co_return;
    }
    // The download may have completed normally although it was cancelled; going on would overwrite
    // the abort's result or use a destroyed request.
    if (token.IsCancellationRequested())
        co_return;
    Judge(std::move(response));
}

void MpvAudioClipRequest::Judge(HttpResponse response)
{
    // Stored before the checks, so the status can be read for failures too.
    _responseCode = response.status;
    // Tested ahead of the status, so an answer over the limit is a data error whatever its status
    // was.
    if (response.result == HttpResult::TooLarge) {
        Finish(AudioRequestResult::DataProcessingError,
               "The audio file is larger than " + std::to_string(_maxBytes) + " bytes");
        return;
    }
    if (!response.HasResponse()) {
        Finish(AudioRequestResult::ConnectionError,
               response.error.empty() ? "Cannot connect to destination host" : response.error);
        return;
    }
    if (!response.IsSuccessStatus()) {
        Finish(AudioRequestResult::ProtocolError, StatusError(response));
        return;
    }
    Probe(std::move(response.body));
}

void MpvAudioClipRequest::Probe(std::vector<std::uint8_t> body)
{
    // One buffer serves the WAVE reader, the probe's stream and the clip. Setting it also lets
    // DownloadProgress reach 1 while the probe still runs.
    _bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(body));
    // Plain samples say all in their header; a core would take a frame or two to open the file.
    if (const std::optional<WavFacts> wav = ReadUncompressedWav(*_bytes)) {
        _clip = std::make_shared<AudioClip>(_bytes, wav->length, wav->channels, wav->frequency);
        Finish(AudioRequestResult::Success, {});
        return;
    }
    // The probe shows no video, stays paused and makes no sound.
    MpvCore::Options options{{"vid", "no"}, {"pause", "yes"}, {"ao", "null"}};
    options.insert(options.end(), _probeOptions.begin(), _probeOptions.end());
    _streams = std::make_unique<MpvClipStreams>();
    _probe = std::make_unique<MpvCore>(options, false);
    if (!_probe->IsValid() || !_streams->AddTo(_probe->Handle())) {
        Finish(AudioRequestResult::DataProcessingError, "No audio decoder");
        return;
    }
    const std::string address = _streams->Add(_bytes);
    const char* args[] = {"loadfile", address.c_str(), "replace", nullptr};
    mpv_command_async(_probe->Handle(), 0, args);
    // Registered before the first pump, so that a Finish inside that pump can remove it again.
    if (Loop* loop = Loop::Current())
        _frame = loop->AddPhaseHandler(FramePhase::Update, [this] { PumpProbe(); });
    PumpProbe();
}

void MpvAudioClipRequest::PumpProbe()
{
    // Finish moves the core out of _probe, so the loop must not touch it afterwards. The zero
    // timeout below keeps the wait from blocking the loop.
    while (_probe) {
        mpv_event* event = mpv_wait_event(_probe->Handle(), 0);
        if (event->event_id == MPV_EVENT_NONE)
            return;
        if (event->event_id == MPV_EVENT_END_FILE) {
            const auto* end = static_cast<const mpv_event_end_file*>(event->data);
            if (end->reason == MPV_END_FILE_REASON_ERROR) {
                // mpv's words: "unrecognized file format" for what is no audio.
                Finish(AudioRequestResult::DataProcessingError, mpv_error_string(end->error));
                return;
            }
        }
        if (event->event_id != MPV_EVENT_FILE_LOADED)
            continue;
        // Stays 0 when mpv cannot tell the length, and the check below then refuses the file.
        double duration = 0.0;
        mpv_get_property(_probe->Handle(), "duration", MPV_FORMAT_DOUBLE, &duration);
        mpv_node tracks{};
        int channels = 0;
        int rate = 0;
        if (mpv_get_property(_probe->Handle(), "track-list", MPV_FORMAT_NODE, &tracks) >= 0) {
            // The first audio track with a channel count decides; a stereo track followed by a
            // mono one gives 2 channels.
            for (const mpv_node& track : Mpv::Items(tracks))
                if (Mpv::String(track, "type") == "audio" && channels == 0) {
                    channels = static_cast<int>(Mpv::Int(track, "demux-channel-count"));
                    rate = static_cast<int>(Mpv::Int(track, "demux-samplerate"));
                }
            mpv_free_node_contents(&tracks);
        }
        if (channels <= 0 || rate <= 0 || duration <= 0.0) {
            Finish(AudioRequestResult::DataProcessingError, "unrecognized file format");
            return;
        }
        _clip = std::make_shared<AudioClip>(_bytes, duration, channels, rate);
        Finish(AudioRequestResult::Success, {});
        return;
    }
}

// Callers get here once per request, since Abort returns early when done. After a failed download,
// a WAVE header or an abort there is no core and the last step is skipped.
void MpvAudioClipRequest::Finish(AudioRequestResult result, std::string error)
{
    _result = result;
    _error = std::move(error);
    _done = true;
    _frame.Reset();
    // The probe has told what it knows; its core goes with the next frame's work, not this one's,
    // and always before the streams it reads from (members go in reverse order), also when that
    // work is dropped or there is no loop.
    if (_probe) {
        struct Ending {
            std::unique_ptr<MpvClipStreams> streams;
            std::unique_ptr<MpvCore> core;
        };
        // Ownership leaves the request here, so the request may be destroyed before the posted
        // work runs.
        auto ending = std::make_shared<Ending>(Ending{std::move(_streams), std::move(_probe)});
        if (Loop* loop = Loop::Current())
            loop->Post([ending] { ending->core.reset(); });
    }
}

} // namespace Platform
