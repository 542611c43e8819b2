/*
 * Declares the preview player and the factory that creates it. Setters for the address, the target
 * and play-on-awake only store their value; Prepare and the pump act on it later. The getters
 * answer from cached fields and never ask mpv.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/media/IPreviewPlayer.h"
#include "platform/runtime/Subscription.h"

struct mpv_event;

namespace Platform {

class MpvCore;

// A preview over libmpv: local files only, looped, no audio. Main thread only.
class MpvPreviewPlayer final : public IPreviewPlayer {
public:
    MpvPreviewPlayer();
    // Defined in the source file, where MpvCore is a complete type, as the unique_ptr needs to
    // delete it.
    ~MpvPreviewPlayer() override;

    // Takes effect at the next Prepare; a loaded clip is not disturbed.
    void SetUrl(std::string url) override { _url = std::move(url); }
    const std::string& Url() const override { return _url; }
    void SetPlayOnAwake(bool playOnAwake) override { _playOnAwake = playOnAwake; }
    void Prepare() override;
    bool IsPrepared() const override { return _prepared; }
    void Play() override;
    void Pause() override;
    void Stop() override;
    // False while a clip is still loading, even if it is going to start by itself.
    bool IsPlaying() const override { return _prepared && _playing; }
    std::int64_t Frame() const override { return _frame; }
    void SetFrame(std::int64_t frame) override;
    // Zero until mpv has reported a size.
    int Width() const override { return _width; }
    int Height() const override { return _height; }
    // With a null target no frames are copied.
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) override { _target = std::move(texture); }
    const std::shared_ptr<RenderTexture>& TargetTexture() const override { return _target; }

    // Frames copied into the target since the last Prepare.
    int FramesShown() const { return _framesShown; }

private:
    void Pump();
    void HandleEvent(const mpv_event& event);
    void Command(std::initializer_list<const char*> args);
    void SetFlag(const char* name, bool value);

    std::unique_ptr<MpvCore> _core;
    Subscription _pump;
    std::string _url;
    std::string _loadedUrl;
    std::shared_ptr<RenderTexture> _target;
    bool _playOnAwake = true;
    bool _preparing = false;
    bool _prepared = false;
    // What was last asked for, not what mpv reports.
    bool _playing = false;
    // Last position reported by mpv or set by SetFrame, in frames.
    std::int64_t _frame = 0;
    int _width = 0;
    int _height = 0;
    int _framesShown = 0;
    // Used until the clip reports a positive rate of its own.
    double _fps = 30.0;
};

class MpvPreviewPlayerFactory final : public IPreviewPlayerFactory {
public:
    std::unique_ptr<IPreviewPlayer> Create() override { return std::make_unique<MpvPreviewPlayer>(); }
};

} // namespace Platform
