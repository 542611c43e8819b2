/*
 * Connects the page's buttons, toggles and strips to the title on show. SetParts supplies the
 * widgets and has to come before Inject and Init, which read them; SetToon then passes the title
 * on, and ResetView takes it away from the toggles and the share button. Each widget may be
 * missing and is checked before use. The unlock-all button follows the access data, and the bottom
 * bar is faded as one group.
 */
#include "src/series/page/ComicPageUIControlContainer.h"

#include <algorithm>

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/tween/TweenBindings.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/discovery/IYouMayAlsoLike.h"
#include "src/engagement/IShareButton.h"
#include "src/series/likes/LikesFavoritesToggleBase.h"

namespace Orvane::Series {

void ComicPageUIControlContainer::Inject(Platform::Container& container)
{
    _shareButton = _parts.shareButton ? _parts.shareButton : container.TryResolve<Analytics::IShareButton>();
}

void ComicPageUIControlContainer::Init(std::function<void()> onBackButtonClicked,
                                       std::function<void()> onUnlockAllButtonClicked)
{
    // The subscriptions are kept in members, so they last as long as this component holds them.
    if (_parts.backButton)
        _backClicked = _parts.backButton->onClick.Subscribe(std::move(onBackButtonClicked));
    if (_parts.unlockAllButton)
        _unlockAllClicked = _parts.unlockAllButton->onClick.Subscribe(std::move(onUnlockAllButtonClicked));
}

void ComicPageUIControlContainer::SetToon(std::shared_ptr<Protocol::ToonResource> toonResource)
{
    // The parameter is empty after the move, so everything below reads the member. A null title
    // skips the similar titles, which need its type and id, but still reaches the share button and
    // the toggles.
    _toonResource = std::move(toonResource);
    if (_parts.youMayAlsoLike && _toonResource)
        _parts.youMayAlsoLike->SetContentType(Protocol::ToonResourceExtensions::GetToonTypeSingle(*_toonResource),
                                              _toonResource->id);
    if (_shareButton)
        _shareButton->Init(_toonResource);
    if (_parts.likesToggle)
        _parts.likesToggle->SetToon(_toonResource);
    if (_parts.favoritesToggle)
        _parts.favoritesToggle->SetToon(_toonResource);
}

void ComicPageUIControlContainer::ResetView()
{
    if (_parts.likesToggle)
        _parts.likesToggle->SetToon(nullptr);
    if (_parts.favoritesToggle)
        _parts.favoritesToggle->SetToon(nullptr);
    if (_shareButton)
        _shareButton->Dispose();
}

bool ComicPageUIControlContainer::IsUnlockAllShown(const Protocol::ToonAccessData& access)
{
    // Hidden when every listed episode is already open. A missing or empty list proves nothing,
    // since all_of is true for an empty range, so the price decides. One locked episode among ten
    // with a price of 50 shows the button; a price of 0 or none hides it.
    if (access.episodes && !access.episodes->empty() &&
        std::all_of(access.episodes->begin(), access.episodes->end(),
                    [](const Protocol::EpisodeAccessData& episode) { return episode.hasAccess; }))
        return false;
    return access.bulkPrice && *access.bulkPrice > 0;
}

void ComicPageUIControlContainer::UpdateUnlockAllButtonAndData(const std::shared_ptr<Protocol::ToonAccessData>& access)
{
    // Without access data or a title the button keeps the state it has.
    if (!access || !_toonResource || !_parts.unlockAllButton)
        return;
    _parts.unlockAllButton->GetNode().SetActive(IsUnlockAllShown(*access));
}

void ComicPageUIControlContainer::FadeBottomButtons(bool fadeIn, bool immediately, float delay)
{
    if (!_parts.bottomButtonsGroup)
        return;
    const float target = fadeIn ? 1.0f : 0.0f;
    if (immediately) {
        // A fade still running would go on writing the alpha and undo the value set here. The
        // delay has no part in the immediate case.
        Platform::Tweens::Kill(_parts.bottomButtonsGroup);
        _parts.bottomButtonsGroup->SetAlpha(target);
        return;
    }
    // Stops the earlier fade first, so that a fade-out and a fade-in do not pull at the same
    // alpha. The new one starts after the delay and takes 0.3 seconds.
    Platform::Tweens::Kill(_parts.bottomButtonsGroup);
    Platform::TweenBindings::FadeTo(*_parts.bottomButtonsGroup, target, BottomButtonsFadeDuration).SetDelay(delay);
}

} // namespace Orvane::Series
