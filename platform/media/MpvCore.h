#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct mpv_handle;
struct mpv_render_context;

namespace Platform {

class Texture;

// One libmpv core with a software render context. Its render thread calls nothing but the
// render API: any other libmpv call there makes mpv wait for the render call and drops frames.
// Frames land in a buffer that the main thread copies into a texture, at most one per frame.
class MpvCore {
public:
    using Options = std::vector<std::pair<std::string, std::string>>;

    // Audio output for every new core; tests set "null".
    static void SetAudioOutput(std::string output);
    static const std::string& AudioOutput();

    // Without video the core makes no render context and no render thread (audio alone).
    explicit MpvCore(const Options& extraOptions, bool video = true);
    ~MpvCore();
    MpvCore(const MpvCore&) = delete;
    MpvCore& operator=(const MpvCore&) = delete;

    bool IsValid() const { return _handle != nullptr && (_renderReady || !_video); }
    mpv_handle* Handle() const { return _handle; }

    // Asynchronous, answered through the event queue; nothing is sent while the core is not valid.
    void Command(const std::vector<std::string>& args);
    void SetProperty(const char* name, const std::string& value);

    // The size frames are rendered at (the video's display size); 0 until known.
    void SetFrameSize(int width, int height);
    // Copies the newest frame into the texture when one arrived since the last call and its size
    // matches; true when it copied. The texture's row 0 is the bottom row, as everywhere.
    bool TakeFrame(Texture& into);
    int FrameWidth() const;
    int FrameHeight() const;
    // Frames copied out in the last second.
    int FramesInLastSecond();
    // Forgets the frame waiting and the delivery times (a new file).
    void DropFrames();

private:
    void RenderLoop();

    mpv_handle* _handle = nullptr;
    mpv_render_context* _render = nullptr;
    std::thread _thread;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _video = true;
    bool _renderReady = false;
    bool _updatePending = false;
    bool _resized = false;
    bool _stop = false;
    int _width = 0;
    int _height = 0;
    // Filled by the render thread, bottom row first, opaque.
    std::vector<std::uint8_t> _ready;
    int _readyWidth = 0;
    int _readyHeight = 0;
    std::uint64_t _readySerial = 0;
    std::uint64_t _takenSerial = 0;
    std::deque<std::chrono::steady_clock::time_point> _delivered;
};

} // namespace Platform
