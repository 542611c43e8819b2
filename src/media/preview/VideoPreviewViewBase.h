/*
 * Holds the state and the hooks shared by views that show a clip over a still cover. SetParts
 * supplies the graphics and Inject or Construct the controller; Setup then picks the clip, and
 * PlayVideo and StopVideo switch it. Progress goes out through two events, one for the image's
 * alpha and one for the clip being shown or stopped.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/Event.h"
#include "src/backend/resources/CoverType.h"
#include "src/core/config/records/VideoPreviewConfig.h"
#include "src/media/IVideoPreviewView.h"
#include "src/screens/ScreenEventsDispatcherBehaviour.h"

namespace Platform {
class Graphic;
class RawImage;
} // namespace Platform

namespace Orvane {

class VideoPreviewController;

// A preview clip over a still cover: asks the controller to play it and fades between the two.
class VideoPreviewViewBase : public ScreenEventsDispatcherBehaviour {
public:
    void Inject(Platform::Container& container) override;
    void Construct(VideoPreviewController* controller) { _videoPreviewController = controller; }
    // Belongs before Awake, which hides the image only if it is already set.
    void SetParts(Platform::RawImage* rawImage, Platform::Graphic* staticCoverGraphic,
                  Protocol::CoverType coverType = Protocol::CoverType::Video)
    {
        _rawImage = rawImage;
        _staticCoverGraphic = staticCoverGraphic;
        _coverType = coverType;
    }

    virtual void Setup(const Protocol::ToonResource* toon);
    // The base version ignores the argument: the image jumps to full alpha once the clip is ready.
    virtual void PlayVideo(bool instant);
    // Not virtual, so the stops made inside the base class on Setup and on focus loss run this
    // version.
    void StopVideo(bool instant);
    virtual void SetUrl(const std::string& url);
    bool IsPlaying() const { return _isPlaying; }
    std::shared_ptr<VideoPreviewConfig> Config() const;
    Platform::Event<float>& OnVideoAlphaChanged() { return _onVideoAlphaChanged; }
    Platform::Event<bool>& VideoStateChanged() { return _onVideoStateChanged; }
    Platform::RawImage* RawImage() const { return _rawImage; }
    const std::string& Url() const { return _url; }

    void Awake() override;
    void OnDestroy() override;

protected:
    void OnScreenFocusChanged(std::optional<bool> hasFocus) override;
    virtual std::string_view LogChannel() const = 0;
    void OnDisable() override;
    void ReportAlpha();

    Platform::RawImage* _rawImage = nullptr;
    Protocol::CoverType _coverType = Protocol::CoverType::Video;
    Platform::Graphic* _staticCoverGraphic = nullptr;
    VideoPreviewController* _videoPreviewController = nullptr;
    // -1 means no title, or a controller that was not ready at Setup.
    int _toonId = -1;
    std::string _url;
    bool _isPlaying = false;
    Platform::Event<float> _onVideoAlphaChanged;
    Platform::Event<bool> _onVideoStateChanged;
};

} // namespace Orvane
