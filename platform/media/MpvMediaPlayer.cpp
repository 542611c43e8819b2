/*
 * Plays HTTP media, chiefly HLS playlists, on an MpvCore and reports its progress as media events.
 * OpenMedia resets the state of the last file and starts LoadAsync, which checks the playlist and
 * then hands the address to mpv. Pump drains mpv's event queue; HandleEvent and OnProperty mirror
 * what mpv reports into the fields that the getters read. Control calls are sent asynchronously,
 * so their effect shows once mpv's answer has been pumped, not when the call returns. Track
 * choices wait in the _wanted fields until ApplySelections can carry them out.
 */
#include "platform/media/MpvMediaPlayer.h"

#include <mpv/client.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/media/MpvCore.h"
#include "platform/media/MpvNode.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/EngineLog.h"
#include "platform/runtime/Loop.h"

namespace Platform {

namespace {

void Log(const std::string& message)
{
    EngineLog::LogError("[" + std::string(MpvMediaPlayer::LogChannel) + "] " + message);
}

// A case-sensitive prefix test, applied to the media address as well as to the subtitle playlists
// and segments that a master playlist names.
bool IsHttp(const std::string& url)
{
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

enum : std::uint64_t { TrackListId = 1, OtherId = 2 };

} // namespace

MpvMediaPlayer::MpvMediaPlayer(HttpClient* httpClient)
    // Segments and subtitles may come from the network only, whatever a playlist names. The app
    // draws the cue itself, so mpv keeps it out of the picture and only reports its text.
    : _core(std::make_unique<MpvCore>(MpvCore::Options{
          {"demuxer-lavf-o", "protocol_whitelist=[http,https,tcp,tls,crypto]"}, {"sub-visibility", "no"}})),
      _httpClient(httpClient)
{
    if (!_core->IsValid())
        return;
    mpv_handle* h = _core->Handle();
    // The format asked for here decides how HandleEvent receives a value, and OnProperty picks its
    // branch by the name. A new property needs both: a format that HandleEvent converts and a
    // branch that reads it.
    mpv_observe_property(h, TrackListId, "track-list", MPV_FORMAT_NODE);
    for (const char* name : {"time-pos", "duration", "speed", "container-fps"})
        mpv_observe_property(h, OtherId, name, MPV_FORMAT_DOUBLE);
    for (const char* name : {"pause", "paused-for-cache", "eof-reached", "seekable"})
        mpv_observe_property(h, OtherId, name, MPV_FORMAT_FLAG);
    for (const char* name : {"dwidth", "dheight"})
        mpv_observe_property(h, OtherId, name, MPV_FORMAT_INT64);
    mpv_observe_property(h, OtherId, "sub-text", MPV_FORMAT_STRING);
    mpv_observe_property(h, OtherId, "demuxer-cache-state", MPV_FORMAT_NODE);
    // The handler is registered only if the constructing thread has a loop; otherwise this
    // constructor arranges no pumping.
    if (Loop* loop = Loop::Current())
        _frame = loop->AddPhaseHandler(FramePhase::Update, [this] { Pump(); });
}

MpvMediaPlayer::~MpvMediaPlayer()
{
    // LoadAsync uses this object after each wait but looks at its token first, so cancelling keeps
    // a late answer from reaching a destroyed player. The frame handler holds this pointer too and
    // is dropped for the same reason.
    _loading.Cancel();
    _frame.Reset();
}

void MpvMediaPlayer::SetOptions(const MediaPlayerOptions& options)
{
    _options = options;
    if (!_core->IsValid())
        return;
    // The buffer sizes bound how far ahead mpv reads; the decoder choice has no desktop meaning.
    if (options.maximumBufferMs > 0)
        _core->SetProperty("demuxer-readahead-secs", std::to_string(options.maximumBufferMs / 1000.0));
    if (options.bufferForPlaybackMs > 0)
        _core->SetProperty("cache-pause-wait", std::to_string(options.bufferForPlaybackAfterRebufferMs / 1000.0));
}

// Returns each per-file field to its value before a load. Speed and options are left as they are,
// so they carry over to the next file.
void MpvMediaPlayer::ResetMediaState()
{
    _loading.Cancel();
    // The old load keeps its cancelled token; the next load needs a fresh source, or it would stop
    // at its first check.
    _loading = CancellationTokenSource();
    _master.reset();
    _subtitleFiles.clear();
    _tracks.clear();
    _texture.reset();
    _cue.clear();
    _buffered.clear();
    _seekableRanges.clear();
    _seekSettling = 0;
    _loaded = _restarted = _seekPending = _started = _eof = _stalled = _seekable = _firstFrame = false;
    _wasPlaying = false;
    // Counts as paused until a load says otherwise, so IsPlaying is false in between.
    _paused = true;
    _duration = -1.0;
    _videoRate = 0.0;
    _time = 0.0;
    _wantedWidth.reset();
    _wantedAudio.reset();
    _wantedText.reset();
    _automaticVariant = true;
    _selectedWidth = 0;
    // Keeps the last picture of the old file from being taken as the first one of the new.
    if (_core->IsValid())
        _core->DropFrames();
}

void MpvMediaPlayer::OpenMedia(const std::string& url, bool autoPlay)
{
    if (_loaded || !_url.empty())
        _core->Command({"stop"});
    ResetMediaState();
    // Stored before the address is checked, so messages can name it and Reopen can try it again
    // even after a refusal.
    _url = url;
    // Nothing to show (a locked episode): no picture and no error.
    if (url.empty())
        return;
    // This refusal and the next raise their error before OpenMedia returns; failures of the load
    // itself are raised from LoadAsync.
    if (!IsHttp(url)) {
        Fail(MediaErrorCode::LoadFailed, "only http(s) addresses are played, not '" + url + "'");
        return;
    }
    if (!_core->IsValid()) {
        Fail(MediaErrorCode::LoadFailed, "no player core");
        return;
    }
    LoadAsync(url, autoPlay, _loading.Token()).Forget();
}

void MpvMediaPlayer::Reopen(bool autoPlay)
{
    // OpenMedia takes a reference and assigns to _url, so it gets a copy rather than an alias of
    // that member. Position and track choices are lost, as with a new file.
    const std::string url = _url;
    OpenMedia(url, autoPlay);
}

// The address and the token are taken by value because they must outlive the waits, when the
// caller's arguments may be gone.
Task<> MpvMediaPlayer::LoadAsync(std::string url, bool autoPlay, CancellationToken token)
{
    // Without an HTTP client the checks are skipped and no master playlist is known: mpv opens the
    // address directly, and Variants and TextTracks stay empty.
    if (_httpClient != nullptr) {
        Task<HttpResponse> sending = _httpClient->Send(HttpRequest::Get(url), token);
        HttpResponse response = co_await sending;
        // Must come before any member is touched: after a cancel the player may be destroyed or
        // busy with another file.
        if (token.IsCancellationRequested())
            co_return;
        if (!response.HasResponse() || !response.IsSuccessStatus()) {
            Fail(MediaErrorCode::LoadFailed, "the playlist '" + url + "' answered " + std::to_string(response.status));
            co_return;
        }
        const std::string text = response.BodyText();
        // Searching from position 0 only makes this a prefix test. A plain video file that answers
        // with success is therefore refused here as DecodeFailed.
        if (text.rfind("#EXTM3U", 0) != 0) {
            Fail(MediaErrorCode::DecodeFailed, "'" + url + "' is not a playlist");
            co_return;
        }
        _master = HlsMaster::Parse(text, url);
        if (_master) {
            // Each rendition adds exactly one entry, empty when it can't be read, so
            // _subtitleFiles[i] belongs to _master->subtitles[i]. HandleEvent relies on these
            // matching indexes.
            for (const HlsMaster::Rendition& subtitles : _master->subtitles) {
                std::string file;
                if (IsHttp(subtitles.uri)) {
                    Task<HttpResponse> list = _httpClient->Send(HttpRequest::Get(subtitles.uri), token);
                    HttpResponse answer = co_await list;
                    if (token.IsCancellationRequested())
                        co_return;
                    if (answer.HasResponse() && answer.IsSuccessStatus()) {
                        std::vector<std::string> segments = HlsMaster::MediaSegments(answer.BodyText(), subtitles.uri);
                        if (!segments.empty() && IsHttp(segments.front()))
                            file = segments.front();
                    }
                }
                // Missing subtitles are logged but don't stop the video from loading.
                if (file.empty())
                    Log("Unable to read the subtitles '" + subtitles.language + "' of '" + url + "'");
                _subtitleFiles.push_back(std::move(file));
            }
        }
    }
    // The pause state goes out before the file, so a clip opened without autoplay doesn't start
    // running. Setting _paused here as well means that mpv's matching report raises no event.
    _core->SetProperty("pause", autoPlay ? "no" : "yes");
    _paused = !autoPlay;
    _core->Command({"loadfile", url, "replace"});
}

// Pauses and rewinds but keeps the file open, so Play can go on from the start; CloseMedia is what
// unloads it.
void MpvMediaPlayer::Stop()
{
    if (!_loaded)
        return;
    _core->SetProperty("pause", "yes");
    _core->Command({"seek", "0", "absolute+keyframes"});
}

void MpvMediaPlayer::CloseMedia()
{
    if (_url.empty() && !_loaded)
        return;
    // Raised before the reset, so listeners can still read the address and tracks of the file that
    // is closing.
    RaiseEvent({MediaEventType::Closing, MediaErrorCode::None});
    _core->Command({"stop"});
    ResetMediaState();
    _url.clear();
}

// Only logs and raises the event. The address and other state stay until the next OpenMedia or
// CloseMedia.
void MpvMediaPlayer::Fail(MediaErrorCode code, const std::string& reason)
{
    Log("Unable to play media: " + reason);
    RaiseEvent({MediaEventType::Error, code});
}

void MpvMediaPlayer::Pump()
{
    if (!_core->IsValid())
        return;
    for (;;) {
        // A timeout of 0 never blocks: an empty queue gives MPV_EVENT_NONE. The event belongs to
        // mpv and lasts only until the next call, so HandleEvent must copy what it keeps.
        mpv_event* event = mpv_wait_event(_core->Handle(), 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        HandleEvent(*event);
    }
    const bool playing = IsPlaying();
    // Only the change from not playing to playing restarts the clock that DisplayRate uses.
    if (playing && !_wasPlaying)
        _playingSince = std::chrono::steady_clock::now();
    _wasPlaying = playing;
    const int width = _core->FrameWidth();
    const int height = _core->FrameHeight();
    if (_loaded && width > 0 && height > 0) {
        // TakeFrame refuses a texture of another size, so a size change needs a new one. It is
        // replaced rather than resized, and whoever still holds the old pointer keeps the old
        // picture.
        if (!_texture || _texture->Width() != width || _texture->Height() != height)
            _texture = Texture2D::Create(width, height, "MediaPlayer");
        if (_core->TakeFrame(*_texture) && !_firstFrame) {
            // Set before the event is raised, so a listener that asks for DisplayTexture gets the
            // picture.
            _firstFrame = true;
            RaiseEvent({MediaEventType::FirstFrameReady, MediaErrorCode::None});
        }
    }
    // A seek to where playback already was reports no new position.
    if (_seekSettling > 0 && --_seekSettling == 0)
        RaiseEvent({MediaEventType::FinishedSeeking, MediaErrorCode::None});
    // Raised once per file, when playback is ready and not paused; a clip opened without autoplay
    // waits here for Play. Because the events were handled first, the pause change that starts it
    // finds _started still false and raises no Unpaused.
    if (!_started && _restarted && !_paused) {
        _started = true;
        RaiseEvent({MediaEventType::Started, MediaErrorCode::None});
    }
}

void MpvMediaPlayer::HandleEvent(const mpv_event& event)
{
    switch (event.event_id) {
    case MPV_EVENT_FILE_LOADED: {
        _loaded = true;
        // Subtitles can be added only once a file is loaded. "auto" adds the track without asking
        // for its selection, and the language is passed as both title and language, which is how
        // ApplySelections finds the track.
        for (std::size_t i = 0; i < _subtitleFiles.size(); ++i)
            if (!_subtitleFiles[i].empty()) {
                const std::string& language = _master->subtitles[i].language;
                _core->Command({"sub-add", _subtitleFiles[i], "auto", language, language});
            }
        break;
    }
    case MPV_EVENT_SEEK:
        // Comes for the player's own rewinds as well, as in Stop or in Play after the end.
        _seekPending = true;
        RaiseEvent({MediaEventType::StartedSeeking, MediaErrorCode::None});
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        // The first restart means decoding is under way, so choices made during the load can now
        // be sent.
        if (!_restarted) {
            _restarted = true;
            ApplySelections();
        }
        // Finished once the new position has been reported, so readers see it.
        if (_seekPending) {
            _seekPending = false;
            _seekSettling = 2;
        }
        break;
    case MPV_EVENT_END_FILE: {
        const auto* end = static_cast<const mpv_event_end_file*>(event.data);
        // Stopping or replacing a file ends it too, but raises nothing here. The normal end is
        // seen through eof-reached, since the core keeps a finished file open.
        if (end->reason == MPV_END_FILE_REASON_ERROR)
            Fail(end->error == MPV_ERROR_LOADING_FAILED ? MediaErrorCode::LoadFailed : MediaErrorCode::DecodeFailed,
                 "'" + _url + "': " + mpv_error_string(end->error));
        break;
    }
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto* property = static_cast<const mpv_event_property*>(event.data);
        const std::string name = property->name;
        if (property->format == MPV_FORMAT_NODE) {
            OnProperty(name, static_cast<const mpv_node*>(property->data));
        } else if (property->format == MPV_FORMAT_NONE) {
            // mpv sends no value while a property is unavailable; the null node makes OnProperty
            // fall back to its default.
            OnProperty(name, nullptr);
        } else {
            // Plain values are wrapped in a node so that OnProperty reads a single form. A string
            // is only borrowed from the event, so it has to be copied before the next one is
            // fetched.
            mpv_node node{};
            node.format = property->format;
            if (property->format == MPV_FORMAT_DOUBLE)
                node.u.double_ = *static_cast<const double*>(property->data);
            else if (property->format == MPV_FORMAT_FLAG)
                node.u.flag = *static_cast<const int*>(property->data);
            else if (property->format == MPV_FORMAT_INT64)
                node.u.int64 = *static_cast<const std::int64_t*>(property->data);
            else if (property->format == MPV_FORMAT_STRING)
                node.u.string = *static_cast<char* const*>(property->data);
            OnProperty(name, &node);
        }
        break;
    }
    default:
        break;
    }
}

// A null node means the property has no value at present. State is stored before an event is
// raised, so listeners read the new value.
void MpvMediaPlayer::OnProperty(const std::string& name, const mpv_node* node)
{
    if (name == "track-list") {
        // mpv reports the whole list on each change, so it is rebuilt rather than merged.
        _tracks.clear();
        if (node == nullptr || node->format != MPV_FORMAT_NODE_ARRAY)
            return;
        for (const mpv_node& entry : Mpv::Items(*node)) {
            MpvTrack track;
            track.id = Mpv::Int(entry, "id");
            track.type = Mpv::String(entry, "type");
            track.language = Mpv::String(entry, "lang");
            track.width = static_cast<int>(Mpv::Int(entry, "demux-w"));
            track.selected = Mpv::Flag(entry, "selected");
            track.external = Mpv::Flag(entry, "external");
            _tracks.push_back(std::move(track));
        }
        // With no selected video track of known width, the last width stays.
        for (const MpvTrack& track : _tracks)
            if (track.type == "video" && track.selected && track.width > 0)
                _selectedWidth = track.width;
        // Added subtitle tracks turn up in a later list, so a text choice still waiting is tried
        // again here.
        ApplySelections();
        return;
    }
    if (name == "demuxer-cache-state") {
        _buffered.clear();
        if (node == nullptr)
            return;
        if (const mpv_node* ranges = Mpv::Member(*node, "seekable-ranges"))
            for (const mpv_node& range : Mpv::Items(*ranges))
                _buffered.push_back({Mpv::Double(range, "start"), Mpv::Double(range, "end")});
        return;
    }
    if (name == "sub-text") {
        std::string cue = node != nullptr && node->format == MPV_FORMAT_STRING ? node->u.string : "";
        // Raises an event only when the text differs; a cue that ends arrives as empty text and
        // counts as a change.
        if (cue != _cue) {
            _cue = std::move(cue);
            RaiseEvent({MediaEventType::SubtitleChange, MediaErrorCode::None});
        }
        return;
    }
    const bool known = node != nullptr;
    if (name == "time-pos") {
        _time = known ? node->u.double_ : 0.0;
        if (_seekSettling > 0 && known) {
            _seekSettling = 0;
            RaiseEvent({MediaEventType::FinishedSeeking, MediaErrorCode::None});
        }
    } else if (name == "duration") {
        // -1 stands for an unknown length, which RefreshSeekableRanges treats as not seekable.
        _duration = known ? node->u.double_ : -1.0;
        RefreshSeekableRanges();
    } else if (name == "speed")
        _speed = known ? node->u.double_ : 1.0;
    else if (name == "container-fps")
        _videoRate = known ? node->u.double_ : 0.0;
    else if (name == "seekable") {
        _seekable = known && node->u.flag != 0;
        RefreshSeekableRanges();
    } else if (name == "dwidth" || name == "dheight") {
        if (!known)
            return;
        const int value = static_cast<int>(node->u.int64);
        // Width and height come as separate reports, so the other one is kept. From 0x0, a dwidth
        // of 1280 gives 1280x0, which the core treats as unknown until a dheight of 720 completes
        // it.
        _core->SetFrameSize(name == "dwidth" ? value : _core->FrameWidth(),
                            name == "dheight" ? value : _core->FrameHeight());
    } else if (name == "pause") {
        const bool paused = known && node->u.flag != 0;
        // Drops mpv's first report and the echo of the state LoadAsync has already stored.
        if (paused == _paused)
            return;
        _paused = paused;
        if (_started)
            RaiseEvent({paused ? MediaEventType::Paused : MediaEventType::Unpaused, MediaErrorCode::None});
    } else if (name == "paused-for-cache") {
        const bool stalled = known && node->u.flag != 0;
        if (stalled == _stalled)
            return;
        _stalled = stalled;
        RaiseEvent({stalled ? MediaEventType::Stalled : MediaEventType::Unstalled, MediaErrorCode::None});
    } else if (name == "eof-reached") {
        const bool eof = known && node->u.flag != 0;
        if (eof == _eof)
            return;
        _eof = eof;
        // Seeking back clears _eof silently, so reaching the end again raises the event again.
        if (eof && _loaded)
            RaiseEvent({MediaEventType::FinishedPlaying, MediaErrorCode::None});
    }
}

// The index counts tracks of the given type only. In a list of video, audio, audio, index 1 of
// "audio" is the third entry; the type is compared first, so other tracks don't advance the count.
std::optional<std::int64_t> MpvMediaPlayer::TrackId(const char* type, std::size_t index) const
{
    std::size_t seen = 0;
    for (const MpvTrack& track : _tracks)
        if (track.type == type && seen++ == index)
            return track.id;
    return std::nullopt;
}

void MpvMediaPlayer::ApplySelections()
{
    // Before the first restart a track switch made mpv jump to the end.
    if (!_restarted)
        return;
    if (_wantedWidth) {
        // Zero is the mark SelectAutomaticVariant leaves; it can't clash with a chosen width,
        // because SelectVariant refuses anything below 1.
        if (*_wantedWidth == 0) {
            _core->SetProperty("vid", "auto");
        } else {
            for (const MpvTrack& track : _tracks)
                if (track.type == "video" && track.width == *_wantedWidth)
                    _core->SetProperty("vid", std::to_string(track.id));
        }
        _wantedWidth.reset();
    }
    if (_wantedAudio) {
        if (std::optional<std::int64_t> id = TrackId("audio", *_wantedAudio))
            _core->SetProperty("aid", std::to_string(*id));
        _wantedAudio.reset();
    }
    // Two optionals in one: the outer says a request is waiting, the inner holds the index or,
    // when empty, asks for subtitles off.
    if (_wantedText) {
        std::string sid = "no";
        if (*_wantedText) {
            // _master is set here, since SetActiveTextTrack accepts an index only when the master
            // playlist lists that many subtitles.
            const std::string& language = _master->subtitles[**_wantedText].language;
            for (const MpvTrack& track : _tracks)
                if (track.type == "sub" && track.language == language)
                    sid = std::to_string(track.id);
            // The subtitle file is still being added: picked when its track shows up.
            if (sid == "no")
                return;
        }
        _core->SetProperty("sid", sid);
        _wantedText.reset();
    }
}

std::vector<QualityVariant> MpvMediaPlayer::Variants() const
{
    std::vector<QualityVariant> variants;
    if (_master)
        for (const HlsMaster::Variant& variant : _master->variants)
            variants.push_back({variant.width, false});
    return variants;
}

QualityVariant MpvMediaPlayer::SelectedVariant() const
{
    return {_selectedWidth, _automaticVariant};
}

bool MpvMediaPlayer::SelectVariant(int width)
{
    const std::vector<QualityVariant> variants = Variants();
    // The width must match a variant of the master playlist exactly, so without such a playlist
    // every width is refused.
    if (width <= 0 || std::none_of(variants.begin(), variants.end(),
                                   [width](const QualityVariant& variant) { return variant.width == width; })) {
        Log("No quality variant of width " + std::to_string(width) + " in '" + _url + "'");
        return false;
    }
    _automaticVariant = false;
    _wantedWidth = width;
    // True means the choice was accepted, not that the picture has switched: before the first
    // restart it only waits.
    ApplySelections();
    return true;
}

void MpvMediaPlayer::SelectAutomaticVariant()
{
    _automaticVariant = true;
    _wantedWidth = 0;
    ApplySelections();
}

std::vector<AudioTrack> MpvMediaPlayer::AudioTracks() const
{
    std::vector<AudioTrack> tracks;
    // The playlist's renditions come first because they carry names; mpv's own tracks are the
    // fallback, with the language standing in for the name.
    if (_master && !_master->audio.empty()) {
        for (const HlsMaster::Rendition& rendition : _master->audio)
            tracks.push_back({rendition.name, rendition.language});
        return tracks;
    }
    for (const MpvTrack& track : _tracks)
        if (track.type == "audio")
            tracks.push_back({track.language, track.language});
    return tracks;
}

// Counts among audio tracks only, as TrackId does, so the result is an index into the same order.
std::optional<std::size_t> MpvMediaPlayer::ActiveAudioTrack() const
{
    std::size_t index = 0;
    for (const MpvTrack& track : _tracks) {
        if (track.type != "audio")
            continue;
        if (track.selected)
            return index;
        ++index;
    }
    return std::nullopt;
}

bool MpvMediaPlayer::SetActiveAudioTrack(std::size_t index)
{
    if (index >= AudioTracks().size()) {
        Log("No audio track " + std::to_string(index) + " in '" + _url + "'");
        return false;
    }
    _wantedAudio = index;
    ApplySelections();
    return true;
}

std::vector<TextTrack> MpvMediaPlayer::TextTracks() const
{
    std::vector<TextTrack> tracks;
    if (_master)
        for (const HlsMaster::Rendition& rendition : _master->subtitles)
            tracks.push_back({rendition.language});
    return tracks;
}

std::optional<std::size_t> MpvMediaPlayer::ActiveTextTrack() const
{
    if (!_master)
        return std::nullopt;
    // mpv knows subtitles by track, callers by playlist index; the language links the two, and the
    // first rendition with that language is returned.
    for (const MpvTrack& track : _tracks)
        if (track.type == "sub" && track.selected)
            for (std::size_t i = 0; i < _master->subtitles.size(); ++i)
                if (_master->subtitles[i].language == track.language)
                    return i;
    return std::nullopt;
}

bool MpvMediaPlayer::SetActiveTextTrack(std::optional<std::size_t> index)
{
    // No index passes the check and turns subtitles off.
    if (index && *index >= TextTracks().size()) {
        Log("No text track " + std::to_string(*index) + " in '" + _url + "'");
        return false;
    }
    _wantedText = index;
    ApplySelections();
    return true;
}

std::shared_ptr<Texture> MpvMediaPlayer::DisplayTexture() const
{
    // The texture exists before anything is copied into it, so it is withheld until the first
    // frame has arrived.
    return _firstFrame ? _texture : nullptr;
}

void MpvMediaPlayer::Play()
{
    if (!_loaded)
        return;
    // At the end of the file, lifting the pause alone would have nothing left to play, so the
    // rewind is sent first.
    if (_eof)
        _core->Command({"seek", "0", "absolute+keyframes"});
    _core->SetProperty("pause", "no");
}

void MpvMediaPlayer::Pause()
{
    if (_loaded)
        _core->SetProperty("pause", "yes");
}

bool MpvMediaPlayer::IsPlaying() const
{
    // Waiting for data doesn't count as paused, so this stays true during a stall.
    return _loaded && !_paused && !_eof;
}

void MpvMediaPlayer::SeekFast(double seconds)
{
    // lavf's HLS demuxer lands a key-frame seek on the segment's start, a second or more early;
    // the precise seek decodes from there on to the wanted frame.
    if (_loaded)
        _core->Command({"seek", std::to_string(seconds), "absolute+exact"});
}

void MpvMediaPlayer::SetPlaybackRate(double rate)
{
    // Zero and negative rates are ignored. No file needs to be loaded for this.
    if (rate > 0.0)
        _core->SetProperty("speed", std::to_string(rate));
}

// Called when either the length or the seekable flag is reported, as they come in no fixed order.
// Both are needed: a seekable 90-second file gives one range from 0 to 90, anything less gives
// none.
void MpvMediaPlayer::RefreshSeekableRanges()
{
    _seekableRanges.clear();
    if (_seekable && _duration >= 0.0)
        _seekableRanges.push_back({0.0, _duration});
}

float MpvMediaPlayer::DisplayRate() const
{
    // Until playback has run for a second, that second holds paused time (a prepared player
    // waits on its one frame), so its count says nothing of the stream: the video's own rate
    // stands in, or a just-started player would read as stalled.
    if (IsPlaying() && _videoRate > 0.0 && std::chrono::steady_clock::now() - _playingSince < std::chrono::seconds(1))
        return static_cast<float>(_videoRate);
    return static_cast<float>(_core->FramesInLastSecond());
}

} // namespace Platform
