/*
 * A cell that shows one episode's cover and reports its load and its taps by index. Its owner sets
 * the parts once, then calls Init for an episode and ResetCell before the cell is put aside.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

namespace Platform {
class AspectRatioFitter;
class Button;
class Sprite;
} // namespace Platform
namespace Orvane::UI {
class LoadableImage;
}

namespace Orvane::Series {

// One episode's cover in the comic page's strip of previews.
class ComicEpisodePreviewCellView final : public Platform::Component {
public:
    using LoadFinished = std::function<void(bool, std::shared_ptr<Platform::Sprite>)>;
    using Clicked = std::function<void(int)>;

    // Pointers the cell does not own; each may be null and is checked before use.
    struct Parts {
        Platform::Button* button = nullptr;
        UI::LoadableImage* cover = nullptr;
        Platform::AspectRatioFitter* coverFitter = nullptr;
    };
    void SetParts(const Parts& parts) { _parts = parts; }

    // Both handlers capture this cell, so they must not outlive it.
    void OnDestroy() override
    {
        _loaded.Reset();
        _clicked.Reset();
    }

    // May be called again without ResetCell to show another episode.
    void Init(std::string url, int index, LoadFinished onLoadFinish, Clicked onClick);
    void ResetCell();

    bool IsInitialized() const { return _isInitialized; }
    const std::string& Url() const { return _url; }
    int Index() const { return _index; }
    UI::LoadableImage* Cover() const { return _parts.cover; }
    Platform::Button* Button() const { return _parts.button; }

private:
    void OnButtonClick();

    Parts _parts;
    std::string _url;
    // -1 while the cell shows no episode.
    int _index = -1;
    LoadFinished _onLoadFinish;
    Clicked _onClick;
    // True while the subscriptions of the first Init stand.
    bool _isInitialized = false;
    Platform::Subscription _loaded;
    Platform::Subscription _clicked;
};

} // namespace Orvane::Series
