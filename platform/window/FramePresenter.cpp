/*
 * Turns the current scene into a finished frame and reads frames back as pixels. RenderFrame
 * builds new lists into _next and _targets, compares them with _current and _previousTargets, and
 * then skips the frame, redraws a region or redraws everything. After a draw the two lists change
 * places, so _current is what Capture can draw again later. SaveScreenshot hands Capture's pixels
 * to the PNG encoder.
 */
#include "platform/window/FramePresenter.h"

#include "platform/render/ImageEncoder.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SdlRenderer.h"
#include "platform/runtime/EngineLog.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"

namespace Platform {

FramePresenter::FramePresenter(Loop& loop, SdlRenderer& renderer, Options options)
    : FramePresenter(renderer, std::move(options))
{
    // The handler holds this presenter's address, so the presenter must stay where it is while
    // subscribed.
    _phase = loop.AddPhaseHandler(FramePhase::Render, [this] { RenderFrame(); });
}

FramePresenter::FramePresenter(SdlRenderer& renderer, Options options)
    : _renderer(renderer), _options(std::move(options))
{
}

void FramePresenter::RenderFrame()
{
    if (_options.paused && _options.paused()) {
        return;
    }
    if (_options.followScreen) {
        _renderer.ResizeSurface(Screen::Width(), Screen::Height());
    }
    Scene* scene = Scene::Current();
    const int width = _renderer.OutputWidth();
    const int height = _renderer.OutputHeight();
    if (scene != nullptr) {
        _builder.Build(*scene, width, height, _next, _targets);
    } else {
        // Without a scene the frame is an empty list of the right size, so the output is cleared
        // instead of keeping old content.
        _next.Clear();
        _next.SetTargetSize(width, height);
        _targets.clear();
    }
    _renderer.ForgetReleased();

    // Render textures first: the screen may show them.
    bool targetsChanged = _targets.size() != _previousTargets.size();
    for (std::size_t i = 0; i < _targets.size(); ++i) {
        auto& target = _targets[i];
        // Matched by position: canvases that merely change order are drawn again.
        const bool same = !_invalid && i < _previousTargets.size() && _previousTargets[i].texture == target.texture &&
                          _previousTargets[i].list == target.list;
        if (same) {
            continue;
        }
        targetsChanged = true;
        _renderer.DrawToTexture(target.list, *target.texture);
        // _next was built before this draw, so the texture version it holds is brought up to date
        // before the lists are compared.
        _next.RefreshTextureVersion(target.texture->Id(), target.texture->ContentVersion());
    }
    _previousTargets.swap(_targets);

    if (!_invalid && !targetsChanged && _next == _current) {
        ++_skipped;
        return;
    }
    // Measured on every drawn frame, so the next one has this one's bounds to compare with.
    const bool partial = _renderer.KeepsOutput() && _damage.Compare(_current, _next) && !_invalid;
    // Compare stands before the _invalid test on purpose: an invalid frame is drawn whole but is
    // still measured.
    if (partial) {
        _region = _damage.Region();
        _renderer.DrawRegion(_next, _options.clearColor, _damage);
        ++_partial;
    } else {
        _region = {0, 0, width, height};
        _renderer.Draw(_next, _options.clearColor);
    }
    std::swap(_current, _next);
    _invalid = false;
    ++_drawn;
    if (_options.present) {
        _options.present();
    }
}

std::vector<std::uint8_t> FramePresenter::Capture(int& width, int& height)
{
    if (_drawn == 0) {
        _invalid = true;
        // Taken out for this one draw, because the pixels must be read before any flip.
        const auto present = std::move(_options.present);
        _options.present = nullptr;
        RenderFrame();
        _options.present = present;
    } else if (!_renderer.KeepsOutput() || _renderer.ReleasedSinceDraw()) {
        // A window's back buffer is undefined after a flip, and a texture gone since the frame
        // must not be shown: draw the frame again to read it.
        _renderer.Draw(_current, _options.clearColor);
    }
    return _renderer.ReadPixels(width, height);
}

bool FramePresenter::SaveScreenshot(const std::string& path, std::string* error)
{
    int width = 0, height = 0;
    const std::vector<std::uint8_t> pixels = Capture(width, height);
    std::string why;
    if (!ImageEncoder::WritePng(path, width, height, pixels, &why)) {
        EngineLog::LogError("Unable to save the screenshot " + path + ": " + why);
        if (error != nullptr) {
            *error = why;
        }
        return false;
    }
    return true;
}

} // namespace Platform
