#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/DrawDamage.h"
#include "platform/render/DrawList.h"
#include "platform/runtime/Subscription.h"
#include "platform/ui/DrawListBuilder.h"

namespace Platform {

class Loop;
class SdlRenderer;

// Draws the current scene in every frame's render phase: builds the draw lists, draws the
// render-texture canvases, then the screen, and shows it. A frame whose lists are the same as
// the last one's (same triangles, clips and texture versions) is not drawn at all; where the
// renderer keeps its output and what changed lies in a part of the target, only that part is
// drawn again over the previous frame.
class FramePresenter {
public:
    struct Options {
        // Called after a frame was drawn (a window flips its buffers here).
        std::function<void()> present;
        // While it says true nothing is drawn (a minimised window).
        std::function<bool()> paused;
        // A software renderer's surface follows the Screen size (headless).
        bool followScreen = false;
        Color32 clearColor{0, 0, 0, 255};
    };

    FramePresenter(Loop& loop, SdlRenderer& renderer, Options options);
    // Without a loop: frames are drawn by calling RenderFrame.
    FramePresenter(SdlRenderer& renderer, Options options);

    void RenderFrame();
    // The next frame is drawn even when nothing changed (the window was uncovered).
    void Invalidate() { _invalid = true; }

    // The last drawn frame as RGBA8 rows from the top; draws one first when none was.
    std::vector<std::uint8_t> Capture(int& width, int& height);
    bool SaveScreenshot(const std::string& path, std::string* error = nullptr);

    std::uint64_t DrawnFrames() const { return _drawn; }
    std::uint64_t SkippedFrames() const { return _skipped; }
    // Drawn frames of which only a part was drawn again, and that part in the last one.
    std::uint64_t PartialFrames() const { return _partial; }
    const DrawClip& LastRegion() const { return _region; }
    const DrawList& LastList() const { return _current; }

private:
    SdlRenderer& _renderer;
    Options _options;
    Subscription _phase;
    DrawListBuilder _builder;
    DrawList _current;
    DrawList _next;
    std::vector<DrawListBuilder::TargetList> _targets;
    std::vector<DrawListBuilder::TargetList> _previousTargets;
    DrawDamage _damage;
    DrawClip _region;
    bool _invalid = true;
    std::uint64_t _drawn = 0;
    std::uint64_t _skipped = 0;
    std::uint64_t _partial = 0;
};

} // namespace Platform
