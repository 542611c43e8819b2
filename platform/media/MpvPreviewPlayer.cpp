/*
 * Drives an mpv core through asynchronous commands and learns the outcome from events drained in
 * the loop's update phase. Prepare starts a load; the clip counts as prepared once its size
 * arrives in HandleEvent, and until then Play and Pause do nothing. Position and frame rate come
 * in as property events too. _prepared and _preparing are set only after Prepare has found a valid
 * core, which lets the other methods use its handle unchecked.
 */
#include "platform/media/MpvPreviewPlayer.h"

#include <mpv/client.h>

#include <cmath>

#include "platform/media/MpvCore.h"
#include "platform/render/RenderTexture.h"
#include "platform/runtime/Loop.h"

namespace Platform {

namespace {

// Width and height share SizeId; HandleEvent tells them apart by the property's name.
enum : std::uint64_t { SizeId = 1, FpsId = 2, PauseId = 3, TimeId = 4 };

} // namespace

MpvPreviewPlayer::MpvPreviewPlayer()
    // A clip file must not name other files or addresses (a playlist, a concat list).
    : _core(std::make_unique<MpvCore>(MpvCore::Options{{"loop-file", "inf"},
                                                       {"aid", "no"},
                                                       {"audio", "no"},
                                                       {"mute", "yes"},
                                                       {"hr-seek", "yes"},
                                                       {"demuxer-lavf-o", "protocol_whitelist=[file]"}}))
{
    // Without a core nothing is observed or pumped, and Prepare reports the error.
    if (!_core->IsValid())
        return;
    mpv_handle* h = _core->Handle();
    mpv_observe_property(h, SizeId, "dwidth", MPV_FORMAT_INT64);
    mpv_observe_property(h, SizeId, "dheight", MPV_FORMAT_INT64);
    mpv_observe_property(h, FpsId, "container-fps", MPV_FORMAT_DOUBLE);
    mpv_observe_property(h, PauseId, "pause", MPV_FORMAT_FLAG);
    mpv_observe_property(h, TimeId, "time-pos", MPV_FORMAT_DOUBLE);
    if (Loop* loop = Loop::Current())
        _pump = loop->AddPhaseHandler(FramePhase::Update, [this] { Pump(); });
}

MpvPreviewPlayer::~MpvPreviewPlayer()
{
    // The handler captures this, so it must go before any member does.
    _pump.Reset();
}

void MpvPreviewPlayer::Command(std::initializer_list<const char*> args)
{
    std::vector<const char*> argv(args);
    // mpv finds the end of the arguments by the null.
    argv.push_back(nullptr);
    mpv_command_async(_core->Handle(), 0, argv.data());
}

void MpvPreviewPlayer::SetFlag(const char* name, bool value)
{
    // mpv reads a flag through an int pointer, so the address of the bool would not do.
    int flag = value ? 1 : 0;
    mpv_set_property_async(_core->Handle(), 0, name, MPV_FORMAT_FLAG, &flag);
}

void MpvPreviewPlayer::Prepare()
{
    // A refused address returns before any state changes, so a clip already loaded carries on.
    if (_url.rfind("file://", 0) != 0 || !_core->IsValid()) {
        const std::string message = !_core->IsValid() ? "no player core" : "not a local file: '" + _url + "'";
        _errorReceived.Invoke(*this, message);
        return;
    }
    _prepared = false;
    _preparing = true;
    _framesShown = 0;
    _core->DropFrames();
    _playing = _playOnAwake;
    SetFlag("pause", !_playOnAwake);
    _loadedUrl = _url;
    const std::string path = _url.substr(7);
    Command({"loadfile", path.c_str(), "replace"});
}

void MpvPreviewPlayer::Play()
{
    if (!_prepared)
        return;
    _playing = true;
    SetFlag("pause", false);
}

void MpvPreviewPlayer::Pause()
{
    if (!_prepared)
        return;
    _playing = false;
    SetFlag("pause", true);
}

void MpvPreviewPlayer::Stop()
{
    if (!_prepared && !_preparing)
        return;
    _playing = false;
    // With _preparing cleared, an error from the abandoned load is no longer reported.
    _prepared = _preparing = false;
    _frame = 0;
    Command({"stop"});
    _core->DropFrames();
}

void MpvPreviewPlayer::SetFrame(std::int64_t frame)
{
    // Already there (a fresh clip at its first frame): a seek would only decode it again.
    if (frame == _frame && _prepared && !_playing)
        return;
    _frame = frame;
    if (!_prepared)
        return;
    // Frame 45 at 30 frames per second seeks to "1.500000". _fps is never zero, as HandleEvent
    // takes only positive rates.
    const std::string seconds = std::to_string(static_cast<double>(frame) / _fps);
    Command({"seek", seconds.c_str(), "absolute+exact"});
}

void MpvPreviewPlayer::Pump()
{
    if (!_core->IsValid())
        return;
    for (;;) {
        // A zero timeout returns at once, with MPV_EVENT_NONE when the queue is empty. The event
        // is valid only until the next call, so it is handled before the loop goes round.
        mpv_event* event = mpv_wait_event(_core->Handle(), 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        HandleEvent(*event);
    }
    // Runs after the drain, so a target set by a prepare-completed handler can get its picture in
    // the same pump.
    if (_prepared && _target && !_target->IsDestroyed() && _core->TakeFrame(*_target))
        ++_framesShown;
}

void MpvPreviewPlayer::HandleEvent(const mpv_event& event)
{
    if (event.event_id == MPV_EVENT_END_FILE) {
        const auto* end = static_cast<const mpv_event_end_file*>(event.data);
        // A clip replaced by a new load ends with another reason, so it does not fail the load
        // that follows.
        if (end->reason == MPV_END_FILE_REASON_ERROR && _preparing) {
            _preparing = false;
            // Names _loadedUrl because SetUrl may have changed _url since the load began.
            _errorReceived.Invoke(*this, std::string(mpv_error_string(end->error)) + ": '" + _loadedUrl + "'");
        }
        return;
    }
    if (event.event_id != MPV_EVENT_PROPERTY_CHANGE)
        return;
    const auto* property = static_cast<const mpv_event_property*>(event.data);
    // An unavailable property comes without data, so this must precede the reads below.
    if (property->format == MPV_FORMAT_NONE)
        return;
    if (event.reply_userdata == SizeId) {
        const int value = static_cast<int>(*static_cast<const std::int64_t*>(property->data));
        const bool width = std::string_view(property->name) == "dwidth";
        _width = width ? value : _width;
        _height = width ? _height : value;
        _core->SetFrameSize(_width, _height);
        // Prepared once the picture's size is known: the caller sizes its texture by it.
        if (_preparing && _width > 0 && _height > 0) {
            // Both flags change before the call, so a handler may Play or SetFrame at once and a
            // later size change does not announce the clip again.
            _preparing = false;
            _prepared = true;
            _prepareCompleted.Invoke(*this);
        }
    } else if (event.reply_userdata == FpsId) {
        const double fps = *static_cast<const double*>(property->data);
        if (fps > 0.0)
            _fps = fps;
    } else if (event.reply_userdata == TimeId) {
        // Rounds to the nearest frame: 0.033333 s at 30 fps is 0.99999, which truncation would
        // turn into frame 0 instead of 1.
        _frame = static_cast<std::int64_t>(std::floor(*static_cast<const double*>(property->data) * _fps + 0.5));
    }
}

} // namespace Platform
