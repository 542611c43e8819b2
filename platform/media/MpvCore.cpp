/*
 * Runs one libmpv handle and, when video is wanted, a thread that turns its frames into pixels in
 * memory. mpv's update callback and SetFrameSize wake that thread through _wake; it renders, flips
 * and publishes into _ready under _mutex, and TakeFrame copies from there. Serial numbers tell
 * whether the published frame was already taken. Commands and property writes bypass the thread
 * and go to mpv asynchronously.
 */
#include "platform/media/MpvCore.h"

#include <mpv/client.h>
#include <mpv/render.h>

#include <algorithm>
#include <cstring>
#include <future>

#include "platform/render/Texture.h"
#include "platform/runtime/EngineLog.h"

namespace Platform {

namespace {

// A function-local static is built on first use, so it is ready even when another static
// initialiser calls in.
std::string& AudioOutputSetting()
{
    static std::string output;
    return output;
}

} // namespace

void MpvCore::SetAudioOutput(std::string output)
{
    AudioOutputSetting() = std::move(output);
}

const std::string& MpvCore::AudioOutput()
{
    return AudioOutputSetting();
}

// An mpv failure here is logged, not thrown: IsValid then stays false, and Command and SetProperty
// do nothing.
MpvCore::MpvCore(const Options& extraOptions, bool video) : _video(video)
{
    _handle = mpv_create();
    if (_handle == nullptr) {
        EngineLog::LogError("Unable to create a media player core");
        return;
    }
    // With keep-open a finished file stays loaded and paused at its end instead of being unloaded,
    // so it can still be sought.
    Options options = {{"vo", video ? "libmpv" : "null"},
                       {"config", "no"},
                       {"load-scripts", "no"},
                       {"ytdl", "no"},
                       {"demuxer", "lavf"},
                       {"keep-open", "yes"},
                       {"terminal", "no"},
                       {"input-default-bindings", "no"},
                       {"osc", "no"},
                       // mpv's own scripts hold up a new core's first load by some 13 ms and its end
                       // by 2; nothing here uses them.
                       {"load-stats-overlay", "no"},
                       {"load-osd-console", "no"},
                       {"load-auto-profiles", "no"},
                       // Without a sound output that opens, a clip plays on silently instead of
                       // stopping at once, which reads as its end and skips to the next one.
                       {"audio-fallback-to-null", "yes"},
                       {"idle", "yes"}};
    if (!AudioOutput().empty())
        options.emplace_back("ao", AudioOutput());
    // The caller's options go last, so a name repeated there wins: {"ao", "null"} overrides the
    // shared audio output.
    options.insert(options.end(), extraOptions.begin(), extraOptions.end());
    for (const auto& [name, value] : options)
        if (mpv_set_option_string(_handle, name.c_str(), value.c_str()) < 0)
            EngineLog::LogWarning("Media player option " + name + "=" + value + " was refused");
    // Options such as config and load-scripts count only when set before this call.
    if (mpv_initialize(_handle) < 0) {
        EngineLog::LogError("Unable to start a media player core");
        mpv_terminate_destroy(_handle);
        // Cleared so that the destructor does not destroy the handle a second time.
        _handle = nullptr;
        return;
    }
    if (!video)
        return;
    // The render context is made, used and freed on the render thread alone.
    std::promise<bool> created;
    std::future<bool> ready = created.get_future();
    _thread = std::thread([this, &created] {
        mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        const bool ok = mpv_render_context_create(&_render, _handle, params) >= 0;
        if (ok)
            mpv_render_context_set_update_callback(
                _render,
                [](void* context) {
                    auto* core = static_cast<MpvCore*>(context);
                    // Called from mpv's own threads, where no mpv function may be called, so it
                    // only leaves a flag. Setting it under the lock keeps the wake-up from
                    // slipping between the loop's check and its wait.
                    const std::lock_guard lock(core->_mutex);
                    core->_updatePending = true;
                    core->_wake.notify_one();
                },
                this);
        created.set_value(ok);
        if (ok)
            RenderLoop();
    });
    // Blocks until the thread has tried to make the context, so _renderReady is settled before the
    // constructor returns.
    _renderReady = ready.get();
    if (!_renderReady)
        EngineLog::LogError("Unable to create the media player's render context");
}

MpvCore::~MpvCore()
{
    {
        const std::lock_guard lock(_mutex);
        _stop = true;
        _wake.notify_one();
    }
    // The thread frees the render context as it leaves its loop, and mpv wants that done before
    // the handle goes, hence the join first.
    if (_thread.joinable())
        _thread.join();
    if (_handle != nullptr)
        mpv_terminate_destroy(_handle);
}

void MpvCore::Command(const std::vector<std::string>& args)
{
    if (!IsValid())
        return;
    std::vector<const char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    // mpv finds the end of the arguments by this null entry.
    argv.push_back(nullptr);
    mpv_command_async(_handle, 0, argv.data());
}

void MpvCore::SetProperty(const char* name, const std::string& value)
{
    if (!IsValid())
        return;
    // For the string format mpv expects the address of a char pointer, not the characters
    // themselves.
    const char* text = value.c_str();
    mpv_set_property_async(_handle, 0, name, MPV_FORMAT_STRING, static_cast<void*>(&text));
}

void MpvCore::RenderLoop()
{
    std::vector<std::uint8_t> scratch;
    std::vector<std::uint8_t> flipped;
    for (;;) {
        int width = 0;
        int height = 0;
        bool resized = false;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stop || _updatePending; });
            if (_stop)
                break;
            // Cleared before rendering, so an update that arrives during the render causes another
            // pass.
            _updatePending = false;
            resized = _resized;
            _resized = false;
            width = _width;
            height = _height;
        }
        // The first frame usually comes before its size is known: drawn again once it is.
        const std::uint64_t flags = mpv_render_context_update(_render);
        // A wake-up without a new frame is skipped, unless the size changed and the current
        // picture has to be drawn again.
        if ((flags & MPV_RENDER_UPDATE_FRAME) == 0 && !resized)
            continue;
        // A frame must be rendered even before its size is known, or mpv waits for it.
        const bool known = width > 0 && height > 0;
        // Four bytes a pixel: 1920x1080 gives a stride of 7680 and a buffer of 8294400 bytes; an
        // unknown size gives 16x16 and 1024 bytes, which are thrown away.
        int size[2] = {known ? width : 16, known ? height : 16};
        std::size_t stride = static_cast<std::size_t>(size[0]) * 4;
        scratch.resize(stride * static_cast<std::size_t>(size[1]));
        // Zero lets the render call return at once instead of sleeping until the frame is due.
        int block = 0;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, size},
                                     {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>("rgb0")},
                                     {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                     {MPV_RENDER_PARAM_SW_POINTER, scratch.data()},
                                     {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        if (mpv_render_context_render(_render, params) < 0 || !known)
            continue;
        // Bottom row first and opaque, so the main thread only copies.
        flipped.resize(scratch.size());
        // At height 1080, row 0 of the result comes from row 1079 of the source. The fourth byte
        // of rgb0 is padding, so bytes 3, 7, 11 and so on become the alpha.
        for (int y = 0; y < size[1]; ++y) {
            const std::uint8_t* from = scratch.data() + stride * static_cast<std::size_t>(size[1] - 1 - y);
            std::uint8_t* to = flipped.data() + stride * static_cast<std::size_t>(y);
            std::memcpy(to, from, stride);
            for (std::size_t x = 3; x < stride; x += 4)
                to[x] = 255;
        }
        const std::lock_guard lock(_mutex);
        // Swapping keeps the lock short and hands the old buffer back for the next frame.
        _ready.swap(flipped);
        _readyWidth = size[0];
        _readyHeight = size[1];
        ++_readySerial;
    }
    mpv_render_context_free(_render);
    _render = nullptr;
}

void MpvCore::SetFrameSize(int width, int height)
{
    const std::lock_guard lock(_mutex);
    if (width == _width && height == _height)
        return;
    _width = width;
    _height = height;
    // Render the current frame again at the new size.
    _updatePending = true;
    _resized = true;
    _wake.notify_one();
}

int MpvCore::FrameWidth() const
{
    // Read without the lock: only SetFrameSize writes the size, so call this from the same thread
    // as that.
    return _width;
}

int MpvCore::FrameHeight() const
{
    return _height;
}

bool MpvCore::TakeFrame(Texture& into)
{
    {
        const std::lock_guard lock(_mutex);
        // A frame of another size is not marked as taken, so a later call with a fitting texture
        // can still get it.
        if (_readySerial == _takenSerial || _readyWidth != into.Width() || _readyHeight != into.Height())
            return false;
        _takenSerial = _readySerial;
        std::span<std::uint8_t> pixels = into.MutablePixels();
        std::memcpy(pixels.data(), _ready.data(), std::min(pixels.size(), _ready.size()));
    }
    into.SetOpaque(true);
    _delivered.push_back(std::chrono::steady_clock::now());
    return true;
}

int MpvCore::FramesInLastSecond()
{
    const auto now = std::chrono::steady_clock::now();
    // Drops deliveries older than a second: with frames at 0.0, 0.4 and 0.9 s, a call at 1.2 s
    // returns 2.
    while (!_delivered.empty() && now - _delivered.front() > std::chrono::seconds(1))
        _delivered.pop_front();
    return static_cast<int>(_delivered.size());
}

void MpvCore::DropFrames()
{
    {
        const std::lock_guard lock(_mutex);
        // Equal serials mark the published frame as taken; TakeFrame then waits for the next one
        // rendered.
        _takenSerial = _readySerial;
    }
    _delivered.clear();
}

} // namespace Platform
