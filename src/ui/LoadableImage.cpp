/*
 * Loads a picture from an address and shows it as a sprite. SetupIcon lets go of the old picture
 * and load, takes a loader from the pool and starts Load, which hands a successful result to
 * OnLoaded; meanwhile the loader's state changes drive the loading animation and the retry after a
 * lost connection. Ending a load cancels its token, and Load tests that token after its wait, so a
 * stale result is dropped. Hidden pictures are registered with the pool's budget, which can take
 * them back through GiveUpPicture until OnEnable loads them again.
 */
#include "src/ui/LoadableImage.h"

#include <cmath>
#include <functional>

#include "platform/di/Container.h"
#include "platform/tween/TweenBindings.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Image.h"
#include "src/core/time/InternetConnectionCheckManager.h"
#include "src/ui/ContentLoader.h"
#include "src/ui/ContentLoaderPool.h"
#include "src/ui/widgets/LoadingAnimation.h"

namespace Orvane::UI {

LoadableImage::~LoadableImage()
{
    // The image may already be gone here; only what the view holds itself is let go.
    if (_texture)
        _texture->Destroy();
    if (_cancellationTokenSource)
        _cancellationTokenSource->Cancel();
    if (_contentLoader && !_loadersLifetime.IsCancellationRequested())
        _contentLoader->Release();
}

// Null before Construct and after the pool's lifetime token is cancelled, so callers test the
// result before using it; SetupIcon also takes null as the sign that no loader can be had.
DecodedPictureBudget* LoadableImage::Budget() const
{
    return _loaders && !_loadersLifetime.IsCancellationRequested() ? &_loaders->Budget() : nullptr;
}

void LoadableImage::Inject(Platform::Container& container)
{
    Construct(container.Resolve<ContentLoaderPool>(), container.TryResolve<InternetConnectionCheckManager>());
}

void LoadableImage::Construct(ContentLoaderPool& loaders, InternetConnectionCheckManager* connection)
{
    _loaders = &loaders;
    _loadersLifetime = loaders.Lifetime();
    _internetConnectionCheckManager = connection;
}

std::shared_ptr<Platform::Sprite> LoadableImage::Sprite() const
{
    return _image ? _image->GetSprite() : nullptr;
}

void LoadableImage::SetupIcon(std::string url)
{
    // Asking again for a loaded address just reports success. After a failure or an eviction
    // _isLoaded is false, so the same address gets past this and loads again.
    if (url == _url && _isLoaded) {
        _onLoadFinish.Invoke(true);
        return;
    }
    Release();
    // The address is stored before the event, so a handler reading Url() sees the new one. A
    // reload of the same address raises no event.
    if (url != _url) {
        _url = url;
        _onUrlChanged.Invoke(_url);
    }
    if (_url.empty()) {
        ClearSprite();
        ShowLoading(true);
        return;
    }
    if (!Budget()) {
        _onLoadFinish.Invoke(false);
        return;
    }
    _contentLoader = _loaders->GetFromPool();
    // Subscribed before Load starts, so the loader's first state changes already reach the view.
    _loaderState =
        _contentLoader->OnStateChanged().Subscribe([this](LoadingState state) { OnLoaderStateChanged(state); });
    _cancellationTokenSource = std::make_unique<Platform::CancellationTokenSource>();
    Load(this, _contentLoader, _url, _cancellationTokenSource->Token()).Forget();
}

Platform::Task<> LoadableImage::Load(LoadableImage* self, ContentLoader* loader, std::string url,
                                     Platform::CancellationToken token)
{
    self->_onLoadStart.Invoke();
    if (token.IsCancellationRequested()) // a handler moved the view on
        co_return;
    self->_isLoaded = false;
    self->ClearSprite();
    // Asked by the loader only while the token stands, so never after the view is gone.
    std::function<PictureScale()> displaySize;
    if (self->_scaleToDisplaySize)
        displaySize = [self] { return self->DisplaySize(); };
    Platform::Task<ContentLoader::TextureResult> loading =
        loader->LoadTexture2dFromUrl(url, token, std::move(displaySize));
    ContentLoader::TextureResult result = co_await loading;
    // Released or destroyed meanwhile: the view belongs to another address now, or is gone.
    if (token.IsCancellationRequested())
        co_return;
    if (!result.first) {
        self->_onLoadFinish.Invoke(false);
        co_return;
    }
    self->OnLoaded(std::move(result.second));
}

void LoadableImage::OnLoaded(std::shared_ptr<Platform::Texture2D> texture)
{
    _texture = std::move(texture);
    if (_needToModifyWrapMode)
        _texture->SetWrapMode(_wrapMode);
    if (!IsActiveAndEnabled() && Budget()) {
        Budget()->SetShown(*_texture, false, [this] { GiveUpPicture(); });
        // Hidden with the budget full: the picture went at once and loads again when shown.
        if (!_texture)
            return;
    }
    if (!_image) {
        _onLoadFinish.Invoke(false);
        return;
    }
    auto sprite = Platform::Sprite::Create(
        _texture, Platform::Rect(0, 0, static_cast<float>(_texture->Width()), static_cast<float>(_texture->Height())),
        Platform::Vector2(0.5f, 0.5f), 100.0f);
    _image->SetSprite(sprite);
    _onSpriteChanged.Invoke(sprite);
    if (_isSetNativeSize)
        _image->SetNativeSize();
    UpdateAspectRatio();
    if (_changeAlphaAfterLoad)
        Platform::TweenBindings::FadeTo(*_image, _alphaAfterLoading, _duration);
    // Set before the event, so a finish handler finds IsLoaded() true and the sprite in place.
    _isLoaded = true;
    _onLoadFinish.Invoke(true);
}

PictureScale LoadableImage::DisplaySize() const
{
    if (!_image)
        return {};
    // Screen canvases draw world units as pixels.
    const Platform::Rect rect = _image->GetNode().Transform().GetWorldRect();
    // Rounded to the nearest pixel: a height of 960.2 asks for 960.
    return PictureScale{static_cast<int>(std::lround(rect.width)), static_cast<int>(std::lround(rect.height))};
}

void LoadableImage::OnLoaderStateChanged(LoadingState state)
{
    switch (state) {
    case LoadingState::Loading:
        ClearSprite();
        ShowLoading(true);
        break;
    case LoadingState::Ready:
        ShowLoading(false);
        break;
    case LoadingState::Error:
        // An error is retried only when the connection is not active, and the flag keeps a second
        // error from subscribing twice. The loading animation is not hidden here, so it stays up
        // during the wait.
        if (_isTryingToReload || !_internetConnectionCheckManager ||
            _internetConnectionCheckManager->ConnectionState() == InternetConnectionState::Active)
            break;
        _isTryingToReload = true;
        _connectionChanged = _internetConnectionCheckManager->OnInternetConnectionStatusChanged().Subscribe(
            [this](InternetConnectionState changed) { OnConnectionChanged(changed); });
        break;
    case LoadingState::None:
        break;
    }
}

void LoadableImage::OnConnectionChanged(InternetConnectionState state)
{
    // The wait goes on until the connection is active; a view that got a sprite by then, or has no
    // address, needs no reload.
    if (Platform::IsAlive(Sprite()) || state != InternetConnectionState::Active || _url.empty())
        return;
    _isTryingToReload = false;
    _connectionChanged.Reset();
    SetupIcon(_url);
}

// Frees the picture first and ends the load second, raising the sprite event only if a sprite was
// shown. SetupIcon calls it before changing the address, so listeners get the empty sprite before
// the new address.
void LoadableImage::Release()
{
    if (_texture) {
        _texture->Destroy();
        _texture = nullptr;
    }
    if (_image && _image->GetSprite()) {
        _image->GetSprite()->Destroy();
        _image->SetSprite(nullptr);
        _onSpriteChanged.Invoke(nullptr);
    }
    StopLoading();
    _evicted = false;
}

void LoadableImage::StopLoading()
{
    // The subscription goes first so that the loader's own release can no longer change this view,
    // and the pointer is cleared before the call so the loader is not released twice.
    if (_contentLoader) {
        _loaderState.Reset();
        ContentLoader* loader = _contentLoader;
        _contentLoader = nullptr;
        // A gone pool took its loaders along.
        if (!_loadersLifetime.IsCancellationRequested())
            loader->Release();
    }
    if (_cancellationTokenSource) {
        _cancellationTokenSource->Cancel();
        _cancellationTokenSource.reset();
    }
    _isTryingToReload = false;
    _connectionChanged.Reset();
}

// Detaches the sprite without destroying it or the texture; raises no event when nothing was
// shown.
void LoadableImage::ClearSprite()
{
    if (!_image || !_image->GetSprite())
        return;
    _image->SetSprite(nullptr);
    _onSpriteChanged.Invoke(nullptr);
}

void LoadableImage::ShowLoading(bool shown)
{
    if (!_loadingAnimator)
        return;
    // Shown at once, hidden with its fade.
    if (shown)
        _loadingAnimator->Show(true);
    else
        _loadingAnimator->Hide(false);
}

void LoadableImage::UpdateAspectRatio()
{
    const std::shared_ptr<Platform::Sprite> sprite = Sprite();
    // A height of zero would mean dividing by zero; 360 by 640 gives 0.5625.
    if (!_aspectRatioFitter || !sprite || sprite->GetRect().height <= 0)
        return;
    _aspectRatioFitter->SetAspectRatio(sprite->GetRect().width / sprite->GetRect().height);
}

std::pair<std::shared_ptr<Platform::Texture2D>, std::shared_ptr<Platform::Sprite>> LoadableImage::WithdrawTextures()
{
    std::shared_ptr<Platform::Texture2D> texture = std::move(_texture);
    _texture = nullptr;
    // Marked as shown because a hidden picture was registered with a callback into this view,
    // which is giving the texture away.
    if (texture && Budget())
        Budget()->SetShown(*texture, true);
    std::shared_ptr<Platform::Sprite> sprite = Sprite();
    if (sprite) {
        _image->SetSprite(nullptr);
        _onSpriteChanged.Invoke(nullptr);
    }
    return {std::move(texture), std::move(sprite)};
}

void LoadableImage::SetTextures(std::string url, std::shared_ptr<Platform::Texture2D> texture,
                                std::shared_ptr<Platform::Sprite> sprite)
{
    // A load still running would replace the handed-over picture when it lands.
    StopLoading();
    if (_texture)
        _texture->Destroy();
    if (_image && _image->GetSprite() && _image->GetSprite() != sprite)
        _image->GetSprite()->Destroy();
    _texture = std::move(texture);
    _evicted = false;
    if (_image) {
        _image->SetSprite(sprite);
        _onSpriteChanged.Invoke(sprite);
    }
    _url = std::move(url);
    UpdateAspectRatio();
}

// Called by the budget for a hidden view. The address is kept and _evicted set, which is what lets
// OnEnable load the picture again.
void LoadableImage::GiveUpPicture()
{
    if (_texture) {
        _texture->Destroy();
        _texture = nullptr;
    }
    if (_image && _image->GetSprite()) {
        _image->GetSprite()->Destroy();
        _image->SetSprite(nullptr);
        _onSpriteChanged.Invoke(nullptr);
    }
    _isLoaded = false;
    _evicted = true;
}

void LoadableImage::OnEnable()
{
    if (_texture && Budget()) {
        Budget()->SetShown(*_texture, true);
    } else if (_evicted && !_url.empty()) {
        // SetupIcon with the same address works here because GiveUpPicture cleared _isLoaded;
        // otherwise it would just report success.
        _evicted = false;
        SetupIcon(_url);
    }
}

void LoadableImage::OnDisable()
{
    if (_texture && Budget())
        Budget()->SetShown(*_texture, false, [this] { GiveUpPicture(); });
}

void LoadableImage::OnDestroy()
{
    Release();
}

} // namespace Orvane::UI
