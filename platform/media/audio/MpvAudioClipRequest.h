#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/media/MpvCore.h"
#include "platform/media/audio/IAudioClipRequest.h"
#include "platform/media/audio/MpvClipStreams.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"

namespace Platform {

class HttpClient;

// Downloads an audio file over the HTTP client into memory, then reads an uncompressed WAVE
// file's header, or probes any other file in a paused audio-only mpv core: the length from its
// duration, channels and rate from its audio track. Main thread only.
class MpvAudioClipRequest final : public IAudioClipRequest {
public:
    MpvAudioClipRequest(HttpClient& http, std::string url, std::uint64_t maxBytes, MpvCore::Options probeOptions);
    ~MpvAudioClipRequest() override;

    void SetRequestHeader(const std::string& name, const std::string& value) override;
    void Send() override;
    void Abort() override;
    bool IsDone() const override { return _done; }
    float DownloadProgress() const override;
    AudioRequestResult Result() const override { return _result; }
    long ResponseCode() const override { return _responseCode; }
    const std::string& Error() const override { return _error; }
    std::shared_ptr<AudioClip> Clip() const override { return _clip; }

private:
    Task<> RunAsync(HttpRequest request, CancellationToken token);
    void Judge(HttpResponse response);
    void Probe(std::vector<std::uint8_t> body);
    void PumpProbe();
    void Finish(AudioRequestResult result, std::string error);

    HttpClient& _http;
    HttpRequest _request;
    std::uint64_t _maxBytes;
    MpvCore::Options _probeOptions;
    std::shared_ptr<HttpTransferProgress> _progress = std::make_shared<HttpTransferProgress>();
    CancellationTokenSource _lifetime;
    bool _sent = false;
    bool _done = false;
    AudioRequestResult _result = AudioRequestResult::InProgress;
    long _responseCode = 0;
    std::string _error;
    std::shared_ptr<AudioClip> _clip;
    std::shared_ptr<const std::vector<std::uint8_t>> _bytes;
    // The probe: streams declared before the core, which reads from them.
    std::unique_ptr<MpvClipStreams> _streams;
    std::unique_ptr<MpvCore> _probe;
    Subscription _frame;
};

} // namespace Platform
