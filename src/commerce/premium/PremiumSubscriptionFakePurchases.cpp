/*
 * Cycles through invented buyers with a chain of tweens. FadeOut holds the current buyer and fades
 * it away, then Animate puts in the next one, pauses, fades it in and calls FadeOut again.
 * OnEnable starts the chain only if the config asks for it and a source of buyers was resolved.
 */
#include "src/commerce/premium/PremiumSubscriptionFakePurchases.h"

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/tween/TweenBindings.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "src/commerce/premium/FakeUsersManager.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/config/records/PremiumSubscriptionConfig.h"
#include "src/core/localization/TextLocalizer.h"

#include <random>

namespace Orvane::Commerce {

void PremiumSubscriptionFakePurchases::Inject(Platform::Container& container)
{
    // Either lookup may leave a null pointer; OnEnable then keeps the ticker invisible.
    _fakeUsersManager = container.TryResolve<FakeUsersManager>();
    _gameBalanceController = container.TryResolve<Config::GameBalanceController>();
}

void PremiumSubscriptionFakePurchases::OnEnable()
{
    if (_elements.canvasGroup == nullptr)
        return;
    const auto config =
        _gameBalanceController != nullptr
            ? _gameBalanceController->GetConfig<PremiumSubscriptionConfig>(FirebaseNames::PremiumSubscriptionConfig)
            : nullptr;
    if (!config || !config->showFakeUsers || _fakeUsersManager == nullptr) {
        _elements.canvasGroup->SetAlpha(0);
        return;
    }
    // The first buyer appears at once, without a pause or fade-in; later ones come through
    // Animate.
    _elements.canvasGroup->SetAlpha(1);
    ShowNext();
    FadeOut();
}

void PremiumSubscriptionFakePurchases::OnDisable()
{
    // Each step is started by the completion of the one before, so killing the current tween ends
    // the whole chain.
    Platform::Tweens::Kill(this);
    if (_elements.canvasGroup != nullptr)
        _elements.canvasGroup->SetAlpha(0);
}

void PremiumSubscriptionFakePurchases::ShowNext()
{
    auto [name, avatar] = _fakeUsersManager->GetNext();
    if (_elements.nameText != nullptr)
        _elements.nameText->Localize("premium_users_tagline", "user", name);
    if (_elements.avatarImage != nullptr)
        _elements.avatarImage->SetSprite(std::move(avatar));
}

void PremiumSubscriptionFakePurchases::FadeOut()
{
    Platform::TweenBindings::FadeTo(*_elements.canvasGroup, 0, _elements.fadeTime)
        .SetDelay(_elements.visibleTime)
        .OnComplete([this] { Animate(); })
        .SetTarget(this)
        .SetLink(GetNode());
}

void PremiumSubscriptionFakePurchases::Animate()
{
    // The alpha is zero before the swap, so the change of name and picture is not seen.
    _elements.canvasGroup->SetAlpha(0);
    ShowNext();
    // An injected source decides the pause if there is one. Otherwise it is drawn uniformly, 2 to
    // 5 s by default, and limits that are equal or reversed give delayMin, since the distribution
    // needs its lower bound first.
    float delay = _elements.delayMin;
    if (_random) {
        delay = _random(_elements.delayMin, _elements.delayMax);
    } else if (_elements.delayMax > _elements.delayMin) {
        static std::mt19937 generator{std::random_device{}()};
        delay = std::uniform_real_distribution<float>(_elements.delayMin, _elements.delayMax)(generator);
    }
    Platform::TweenBindings::FadeTo(*_elements.canvasGroup, 1, _elements.fadeTime)
        .SetDelay(delay)
        .OnComplete([this] { FadeOut(); })
        .SetTarget(this)
        .SetLink(GetNode());
}

} // namespace Orvane::Commerce
