/*
 * Imitates a preview player with flags, a size and call counters, and no video. Prepare only
 * clears the prepared flag; the test later calls CompletePrepare or FailPrepare, which raise the
 * matching event. The factory hands each player to the caller and keeps a plain pointer through
 * which the test can drive it.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/media/IPreviewPlayer.h"

namespace Platform {

// A preview player for tests: preparation ends when the test says so, with the size it gives.
class FakePreviewPlayer final : public IPreviewPlayer {
public:
    void SetUrl(std::string url) override { _url = std::move(url); }
    const std::string& Url() const override { return _url; }
    // Only stored for PlayOnAwake: finishing the preparation does not start playback.
    void SetPlayOnAwake(bool playOnAwake) override { playOnAwake_ = playOnAwake; }
    void Prepare() override
    {
        ++prepareCalls;
        _prepared = false;
    }
    bool IsPrepared() const override { return _prepared; }
    // Does not check for preparation, so IsPlaying can be true while IsPrepared is false.
    void Play() override
    {
        ++playCalls;
        _playing = true;
    }
    void Pause() override
    {
        ++pauseCalls;
        _playing = false;
    }
    void Stop() override
    {
        ++stopCalls;
        _playing = false;
        _prepared = false;
    }
    bool IsPlaying() const override { return _playing; }
    std::int64_t Frame() const override { return _frame; }
    // The frame changes only here; neither playing nor Stop moves it.
    void SetFrame(std::int64_t frame) override { _frame = frame; }
    int Width() const override { return _width; }
    int Height() const override { return _height; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) override { _target = std::move(texture); }
    const std::shared_ptr<RenderTexture>& TargetTexture() const override { return _target; }

    // Ends the preparation: prepared with this size, or failed with the message.
    void CompletePrepare(int width, int height)
    {
        _width = width;
        _height = height;
        // Size and flag are set before the event, so handlers already see a prepared player.
        _prepared = true;
        _prepareCompleted.Invoke(*this);
    }
    // Touches no state: after Prepare the player simply stays unprepared.
    void FailPrepare(const std::string& message) { _errorReceived.Invoke(*this, message); }
    bool PlayOnAwake() const { return playOnAwake_; }

    int prepareCalls = 0;
    int playCalls = 0;
    int pauseCalls = 0;
    int stopCalls = 0;

private:
    std::string _url;
    std::shared_ptr<RenderTexture> _target;
    bool playOnAwake_ = true;
    bool _prepared = false;
    bool _playing = false;
    std::int64_t _frame = 0;
    int _width = 0;
    int _height = 0;
};

// Keeps every player it made, so tests reach them.
class FakePreviewPlayerFactory final : public IPreviewPlayerFactory {
public:
    std::unique_ptr<IPreviewPlayer> Create() override
    {
        auto player = std::make_unique<FakePreviewPlayer>();
        // Not owned: the pointer dangles once the caller destroys the player.
        made.push_back(player.get());
        return player;
    }
    std::vector<FakePreviewPlayer*> made;
};

} // namespace Platform
