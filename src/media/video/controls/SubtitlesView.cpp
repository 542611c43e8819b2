/*
 * Shows the bound player's current cue and keeps a padded background around it. Player events go
 * through SetText, which writes the text and calls FollowText; Update calls FollowText every frame
 * too, so later layout changes are picked up. SetPlayer swaps the player and clears the old cue,
 * and OnDestroy uses it with null to unsubscribe.
 */
#include "src/media/video/controls/SubtitlesView.h"

#include <algorithm>

#include "platform/media/IMediaPlayer.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Orvane::Media {

void SubtitlesView::SetPlayer(Platform::IMediaPlayer* player)
{
    // Unsubscribes first, so the old player cannot write a cue after the text is cleared.
    _playerEvents.Reset();
    _mediaPlayer = nullptr;
    SetText({});
    if (!player)
        return;
    _playerEvents = player->Events().Subscribe(
        [this](Platform::IMediaPlayer& sender, Platform::MediaEvent event) { OnPlayerEvent(sender, event); });
    _mediaPlayer = player;
}

void SubtitlesView::Start()
{
    SetPlayer(_initialPlayer);
}

void SubtitlesView::Update()
{
    FollowText();
}

void SubtitlesView::OnDestroy()
{
    SetPlayer(nullptr);
}

void SubtitlesView::OnPlayerEvent(Platform::IMediaPlayer& player, Platform::MediaEvent event)
{
    if (event.type == Platform::MediaEventType::SubtitleChange)
        SetText(player.CurrentCue());
    else if (event.type == Platform::MediaEventType::Closing)
        SetText({});
}

void SubtitlesView::SetText(const std::string& text)
{
    if (_text && _text->GetText() != text)
        _text->SetText(text);
    FollowText();
}

// Needs a non-null text, which FollowText checks. The width is kept and the height is the wrapped
// height, cut at the cap: 700 wanted under a cap of 640 gives 640.
void SubtitlesView::FitText()
{
    Platform::RectTransform& rect = _text->Transform();
    const Platform::Vector2 size = rect.SizeDelta();
    const float height = std::min(_text->GetPreferredValues(size.x).y, _maxTextHeight);
    if (size.y != height)
        rect.SetSizeDelta({size.x, height});
}

void SubtitlesView::FollowText()
{
    if (_text && _maxTextHeight > 0.0f)
        FitText();
    if (!_backgroundImage)
        return;
    // An empty cue hides the background, which would otherwise remain as a bare padded box.
    if (!_text || _text->GetText().empty()) {
        if (_backgroundImage->Enabled())
            _backgroundImage->SetEnabled(false);
        return;
    }
    if (!_backgroundImage->Enabled())
        _backgroundImage->SetEnabled(true);
    Platform::RectTransform& background = _backgroundImage->Transform();
    const Platform::RectTransform& text = _text->Transform();
    const Platform::Vector2 size = text.GetRect().Size();
    // Padding counts on both sides: a 400 by 50 text with the default 32 and 16 gets a 464 by 82
    // background.
    background.SetSizeDelta({size.x + 2.0f * _backgroundHorizontalPadding, size.y + 2.0f * _backgroundVerticalPadding});
    background.SetAnchoredPosition(text.AnchoredPosition());
}

} // namespace Orvane::Media
