/*
 * Owns one panel's media player and brings its texture and tint to the panel's image once per
 * frame. A player enters through SetPlayer, from the factory or directly, and its raw pointer is
 * passed on to the carousel element. OnDestroy ends the player's tweens and closes its media while
 * the player still exists.
 */
#include "src/media/video/screen/VideoPlayerView.h"

#include <utility>

#include "platform/di/Container.h"
#include "platform/media/IMediaPlayer.h"
#include "platform/render/Texture.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RawImage.h"
#include "src/media/video/controls/VideoUserViews.h"
#include "src/media/video/screen/VideoPlayerFactory.h"

namespace Orvane::Media {

VideoPlayerView::VideoPlayerView() = default;
VideoPlayerView::~VideoPlayerView() = default;

void VideoPlayerView::Inject(Platform::Container& container)
{
    SetPlayer(container.Resolve<IVideoPlayerFactory>().Create());
}

void VideoPlayerView::SetPlayer(std::unique_ptr<Platform::IMediaPlayer> player)
{
    _player = std::move(player);
    // The element keeps a bare pointer, so it has to be updated whenever the owned player is
    // replaced.
    if (_element)
        _element->SetParts(_element->Panel(), _player.get(), _element->LoadingAnimation());
}

void VideoPlayerView::LateUpdate()
{
    if (!_picture || !_player)
        return;
    std::shared_ptr<Platform::Texture> texture = _player->DisplayTexture();
    if (texture != _picture->GetTexture())
        _picture->SetTexture(std::move(texture));
    if (_picture->GetColor() != _player->Tint())
        _picture->SetColor(_player->Tint());
    // Without a texture, as before the first frame, the image is switched off.
    _picture->SetEnabled(_picture->GetTexture() != nullptr);
}

void VideoPlayerView::OnDestroy()
{
    if (_player) {
        Platform::Tweens::Kill(_player.get());
        _player->CloseMedia();
    }
}

} // namespace Orvane::Media
