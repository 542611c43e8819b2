/*
 * Renders video frames into memory on a private thread and counts them. An update callback from
 * mpv sets a flag and wakes the thread, which asks mpv whether a frame is due, renders it and
 * raises the count. One mutex and one condition variable serve the callback, the thread, waiting
 * callers and the destructor. The mpv handle is borrowed and must outlive this object.
 */
#pragma once

#include <mpv/client.h>
#include <mpv/render.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

// libmpv's own software render loop on a thread of its own, with none of the app's code: the
// baseline the benches hold the app's players against. Counts the frames it rendered.
class BareMpvRender {
public:
    struct Options {
        // 0: the video's own size (16 × 16 until it is known, or mpv waits for the frame).
        int width = 0;
        // Both sizes must be positive to be used as given: with 640 × 0, both are asked from mpv.
        int height = 0;
        bool blockForTargetTime = true;
    };

    BareMpvRender(mpv_handle* handle, Options options) : _handle(handle), _options(options), _thread([this] { Run(); })
    {
    }
    ~BareMpvRender()
    {
        {
            // Setting the flag under the lock keeps the thread from missing the wake-up between
            // testing its condition and going to sleep. The join then waits until the render
            // context is freed.
            const std::lock_guard lock(_mutex);
            _stop = true;
            _wake.notify_all();
        }
        _thread.join();
    }
    BareMpvRender(const BareMpvRender&) = delete;
    BareMpvRender& operator=(const BareMpvRender&) = delete;

    int Rendered()
    {
        const std::lock_guard lock(_mutex);
        return _rendered;
    }
    // Blocks until a frame after the `before`-th has been rendered.
    void WaitForFrameAfter(int before)
    {
        std::unique_lock lock(_mutex);
        // With before = 7 it returns once the count is 8 or more; there is no timeout.
        _wake.wait(lock, [&] { return _rendered > before; });
    }

private:
    void Run()
    {
        mpv_render_context* render = nullptr;
        mpv_render_param create[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        mpv_render_context_create(&render, _handle, create);
        // mpv may call this from its own threads and forbids calls into its API from here, so it
        // only sets the flag and leaves the rest to the loop.
        mpv_render_context_set_update_callback(
            render,
            [](void* context) {
                auto* self = static_cast<BareMpvRender*>(context);
                const std::lock_guard lock(self->_mutex);
                self->_update = true;
                self->_wake.notify_all();
            },
            this);
        std::vector<std::uint8_t> pixels;
        for (;;) {
            {
                std::unique_lock lock(_mutex);
                _wake.wait(lock, [&] { return _update || _stop; });
                if (_stop)
                    break;
                // Cleared before mpv is asked, so an update arriving during the render triggers
                // another pass. Several updates before a wake-up merge into one.
                _update = false;
            }
            // Updates that bring no new frame are neither rendered nor counted.
            if ((mpv_render_context_update(render) & MPV_RENDER_UPDATE_FRAME) == 0)
                continue;
            std::int64_t width = _options.width;
            std::int64_t height = _options.height;
            if (width <= 0 || height <= 0) {
                mpv_get_property(_handle, "dwidth", MPV_FORMAT_INT64, &width);
                mpv_get_property(_handle, "dheight", MPV_FORMAT_INT64, &height);
            }
            int size[2] = {width > 0 ? static_cast<int>(width) : 16, height > 0 ? static_cast<int>(height) : 16};
            // Four bytes per pixel: 1920 × 1080 gives a stride of 7680 and a buffer of 8,294,400
            // bytes.
            std::size_t stride = static_cast<std::size_t>(size[0]) * 4;
            pixels.resize(stride * static_cast<std::size_t>(size[1]));
            int block = _options.blockForTargetTime ? 1 : 0;
            mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, size},
                                         {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>("rgb0")},
                                         {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                         {MPV_RENDER_PARAM_SW_POINTER, pixels.data()},
                                         {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
                                         {MPV_RENDER_PARAM_INVALID, nullptr}};
            mpv_render_context_render(render, params);
            // Locked only after the render, which may wait for the frame's display time; callbacks
            // and readers are not held up meanwhile.
            const std::lock_guard lock(_mutex);
            ++_rendered;
            _wake.notify_all();
        }
        mpv_render_context_free(render);
    }

    mpv_handle* _handle;
    Options _options;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _update = false;
    bool _stop = false;
    int _rendered = 0;
    std::thread _thread; // last: starts once the rest is set
};
