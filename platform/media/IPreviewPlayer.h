#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/runtime/Event.h"

namespace Platform {

class RenderTexture;

// A muted, looping player of a local clip that draws into a render texture.
class IPreviewPlayer {
public:
    virtual ~IPreviewPlayer() = default;

    // Only "file://" addresses are played; anything else fails the preparation.
    virtual void SetUrl(std::string url) = 0;
    virtual const std::string& Url() const = 0;
    virtual void SetPlayOnAwake(bool playOnAwake) = 0;
    virtual void Prepare() = 0;
    virtual bool IsPrepared() const = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    // Ends playback; the clip must be prepared again.
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    virtual std::int64_t Frame() const = 0;
    virtual void SetFrame(std::int64_t frame) = 0;
    // The clip's size in pixels; 0 until prepared.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetTargetTexture(std::shared_ptr<RenderTexture> texture) = 0;
    virtual const std::shared_ptr<RenderTexture>& TargetTexture() const = 0;

    Event<IPreviewPlayer&>& PrepareCompleted() { return _prepareCompleted; }
    Event<IPreviewPlayer&, const std::string&>& ErrorReceived() { return _errorReceived; }

protected:
    Event<IPreviewPlayer&> _prepareCompleted;
    Event<IPreviewPlayer&, const std::string&> _errorReceived;
};

// Makes the preview players; the app's is the libmpv one, tests use the fake.
class IPreviewPlayerFactory {
public:
    virtual ~IPreviewPlayerFactory() = default;
    virtual std::unique_ptr<IPreviewPlayer> Create() = 0;
};

} // namespace Platform
