#pragma once

#include <functional>
#include <memory>

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "src/backend/records/ToonAccessData.h"
#include "src/backend/records/ToonResource.h"

namespace Platform {
class Button;
class CanvasGroup;
} // namespace Platform
namespace Orvane::Analytics {
class IShareButton;
}
namespace Orvane::Discovery {
class IYouMayAlsoLike;
}

namespace Orvane::Series {

class LikesFavoritesToggleBase;

// The page's strip of controls: back, unlock-all, coins, share, like, favourite, the similar
// titles, and the bottom buttons with their fade.
class ComicPageUIControlContainer final : public Platform::Component {
public:
    static constexpr float BottomButtonsFadeDuration = 0.3f;

    struct Parts {
        Platform::CanvasGroup* bottomButtonsGroup = nullptr;
        Platform::Button* backButton = nullptr;
        Platform::Button* unlockAllButton = nullptr;
        LikesFavoritesToggleBase* likesToggle = nullptr;
        LikesFavoritesToggleBase* favoritesToggle = nullptr;
        // The template's own button; without one a bound service stands in.
        Analytics::IShareButton* shareButton = nullptr;
        // Absent when the app has no recommendations strip.
        Discovery::IYouMayAlsoLike* youMayAlsoLike = nullptr;
    };
    void SetParts(const Parts& parts) { _parts = parts; }

    void Inject(Platform::Container& container) override;

    void Init(std::function<void()> onBackButtonClicked, std::function<void()> onUnlockAllButtonClicked);
    void SetToon(std::shared_ptr<Protocol::ToonResource> toonResource);
    void ResetView();
    void UpdateUnlockAllButtonAndData(const std::shared_ptr<Protocol::ToonAccessData>& access);
    void FadeBottomButtons(bool fadeIn, bool immediately, float delay);

    Platform::Button* UnlockAllButton() const { return _parts.unlockAllButton; }
    // Whether the rule shows the unlock-all button for the access data.
    static bool IsUnlockAllShown(const Protocol::ToonAccessData& access);

private:
    Parts _parts;
    Analytics::IShareButton* _shareButton = nullptr;
    std::shared_ptr<Protocol::ToonResource> _toonResource;
    Platform::Subscription _backClicked;
    Platform::Subscription _unlockAllClicked;
};

} // namespace Orvane::Series
