#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "platform/scene/Component.h"
#include "src/core/time/InternetConnectionState.h"
#include "src/ui/LoadingState.h"
#include "src/ui/PictureDecoder.h"

namespace Platform {
class AspectRatioFitter;
class Image;
class Node;
} // namespace Platform

namespace Orvane {
class InternetConnectionCheckManager;
}

namespace Orvane::UI {

class ContentLoader;
class ContentLoaderPool;
class DecodedPictureBudget;
class LoadingAnimation;

// The image view for pictures at a content address: downloads through a pooled loader, shows the
// picture as a sprite, raises load events, shows a loading animation meanwhile, loads again when
// the connection comes back, and owns the texture and sprite it shows. While the view is not in
// the active hierarchy its picture may be given up to the decoded-picture budget; it loads again
// when the view is shown.
class LoadableImage final : public Platform::Component {
public:
    ~LoadableImage() override;

    void Inject(Platform::Container& container) override;
    // What injection gives; for views made in code.
    void Construct(ContentLoaderPool& loaders, InternetConnectionCheckManager* connection);

    // Settings.
    void SetImage(Platform::Image* image) { _image = image; }
    void SetChangeAlphaAfterLoad(bool value) { _changeAlphaAfterLoad = value; }
    // Shown while loading or without an address.
    void SetLoadingAnimator(LoadingAnimation* animator) { _loadingAnimator = animator; }
    void SetAspectRatioFitter(Platform::AspectRatioFitter* fitter) { _aspectRatioFitter = fitter; }
    void SetWrapMode(bool modify, Platform::TextureWrapMode mode)
    {
        _needToModifyWrapMode = modify;
        _wrapMode = mode;
    }
    void SetFade(float alphaAfterLoading, float duration)
    {
        _alphaAfterLoading = alphaAfterLoading;
        _duration = duration;
    }
    void SetIsSetNativeSize(bool value) { _isSetNativeSize = value; }
    // The picture is scaled once to the pixel size the view has on screen when it arrives, so the
    // renderer copies it instead of stretching it on every frame. For views that keep their size.
    void SetScaleToDisplaySize(bool value) { _scaleToDisplaySize = value; }

    Platform::Event<std::string>& OnUrlChanged() { return _onUrlChanged; }
    Platform::Event<>& OnLoadStart() { return _onLoadStart; }
    Platform::Event<bool>& OnLoadFinish() { return _onLoadFinish; }
    Platform::Event<std::shared_ptr<Platform::Sprite>>& OnSpriteChanged() { return _onSpriteChanged; }

    const std::string& Url() const { return _url; }
    bool IsLoaded() const { return _isLoaded; }
    std::shared_ptr<Platform::Sprite> Sprite() const;
    bool IsTryingToReload() const { return _isTryingToReload; }

    // Fire and forget: shows the picture at the address, or the loading animation for none.
    void SetupIcon(std::string url);
    // Hands the texture and sprite to the caller, who owns them from then on.
    std::pair<std::shared_ptr<Platform::Texture2D>, std::shared_ptr<Platform::Sprite>> WithdrawTextures();
    // Shows pictures the caller hands over; the view owns them from then on.
    void SetTextures(std::string url, std::shared_ptr<Platform::Texture2D> texture,
                     std::shared_ptr<Platform::Sprite> sprite);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static Platform::Task<> Load(LoadableImage* self, ContentLoader* loader, std::string url,
                                 Platform::CancellationToken token);
    void OnLoaded(std::shared_ptr<Platform::Texture2D> texture);
    void OnLoaderStateChanged(LoadingState state);
    void OnConnectionChanged(InternetConnectionState state);
    void Release();
    // Ends the load in flight, if any, without touching the picture.
    void StopLoading();
    void ClearSprite();
    void ShowLoading(bool shown);
    void UpdateAspectRatio();
    void GiveUpPicture();
    DecodedPictureBudget* Budget() const;
    PictureScale DisplaySize() const;

    ContentLoaderPool* _loaders = nullptr;
    Platform::CancellationToken _loadersLifetime;
    InternetConnectionCheckManager* _internetConnectionCheckManager = nullptr;

    Platform::Event<std::string> _onUrlChanged;
    Platform::Event<> _onLoadStart;
    Platform::Event<bool> _onLoadFinish;
    Platform::Event<std::shared_ptr<Platform::Sprite>> _onSpriteChanged;

    Platform::Image* _image = nullptr;
    bool _changeAlphaAfterLoad = false;
    LoadingAnimation* _loadingAnimator = nullptr;
    Platform::AspectRatioFitter* _aspectRatioFitter = nullptr;
    bool _needToModifyWrapMode = false;
    Platform::TextureWrapMode _wrapMode = Platform::TextureWrapMode::Clamp;
    float _alphaAfterLoading = 1.0f;
    float _duration = 0.3f;
    bool _isSetNativeSize = true;
    bool _scaleToDisplaySize = false;

    ContentLoader* _contentLoader = nullptr;
    Platform::Subscription _loaderState;
    bool _isTryingToReload = false;
    Platform::Subscription _connectionChanged;
    std::unique_ptr<Platform::CancellationTokenSource> _cancellationTokenSource;
    std::shared_ptr<Platform::Texture2D> _texture;
    std::string _url;
    bool _isLoaded = false;
    // The budget took the picture while the view was hidden.
    bool _evicted = false;
};

} // namespace Orvane::UI
