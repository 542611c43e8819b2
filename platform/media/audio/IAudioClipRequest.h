#pragma once

#include <memory>
#include <string>

namespace Platform {

class AudioClip;

enum class AudioRequestResult {
    InProgress,
    Success,
    // No answer came: refused, reset or dropped connection, time-out.
    ConnectionError,
    // The answer was an error status.
    ProtocolError,
    // The answer came but is no audio this platform plays, or is too large to keep.
    DataProcessingError
};

// A GET of an audio file decoded into a clip. Destroying it aborts a transfer still running.
class IAudioClipRequest {
public:
    virtual ~IAudioClipRequest() = default;

    virtual void SetRequestHeader(const std::string& name, const std::string& value) = 0;
    virtual void Send() = 0;
    virtual void Abort() = 0;

    virtual bool IsDone() const = 0;
    // 0 to 1; 1 once the body has arrived.
    virtual float DownloadProgress() const = 0;
    virtual AudioRequestResult Result() const = 0;
    // The answer's status; 0 without one.
    virtual long ResponseCode() const = 0;
    // Why it failed; empty on success.
    virtual const std::string& Error() const = 0;
    // Null unless it succeeded.
    virtual std::shared_ptr<AudioClip> Clip() const = 0;
};

} // namespace Platform
