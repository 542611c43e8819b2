/*
 * Gives the flying trail its coin look and its ending. The constructor names the flyer template
 * and RegisterTemplate supplies it, so registration has to come before the first flyer is made.
 * Init listens for the end of a flight, and FadeOut then swaps the coin for sparks, shrinks them
 * to nothing and schedules the flyer's removal.
 */
#include "src/commerce/CoinsTrail.h"

#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIParticleEffect.h"
#include "src/commerce/CurrenciesSettings.h"

#include <string>

namespace Orvane::Commerce {

CoinsTrail::CoinsTrail()
{
    // This must give the same path as TemplatePath, "UiElements/CoinsTrail", under which the
    // template is registered; change the two together.
    SetFlyerTemplate("UiElements/" + std::string(TemplateName));
}

void CoinsTrail::Init(Platform::Node& parent, int itemsNum)
{
    FlyingTrail::Init(parent, itemsNum);
    _fadeOut = OnFlyerEnd().Subscribe([this](Platform::Node& flyer) { FadeOut(flyer); });
}

void CoinsTrail::FadeOut(Platform::Node& flyer)
{
    auto* parts = flyer.GetComponent<CoinsTrailFlyer>();
    // A flyer without its parts is left as it is, and its removal is not scheduled here.
    if (!parts || !parts->particleElement || !parts->flyingElement)
        return;
    parts->particleElement->SetActive(true);
    parts->flyingElement->SetActive(false);
    if (Platform::UIParticleEffect* effect = parts->mainParticleEffect) {
        // The scale runs from its current value to 0. The link ties the tween to the flyer,
        // because the lambdas hold a bare pointer to an effect inside it.
        Platform::Tweens::To([effect] { return effect->Scale(); }, [effect](float scale) { effect->SetScale(scale); },
                             0.0f, Timings().flyingAnimationFadeOutTime)
            .SetLink(flyer);
    }
    // Called directly and not from the tween's end, so a flyer without an effect is removed too.
    ScheduleDestroy(flyer);
}

void CoinsTrail::RegisterTemplate(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(TemplatePath), [](Platform::Node& root) {
        root.SetName(std::string(TemplateName));
        Platform::RectTransform& rect = root.Transform();
        // With both anchors at the centre, the size delta is the size itself: 72 by 72.
        rect.SetAnchorMin({0.5f, 0.5f});
        rect.SetAnchorMax({0.5f, 0.5f});
        rect.SetSizeDelta({72.0f, 72.0f});
        auto& parts = root.AddComponent<CoinsTrailFlyer>();

        Platform::Node& coin = root.CreateChild("Coin");
        coin.Transform().FillParent();
        auto& image = coin.AddComponent<Platform::Image>();
        image.SetSprite(CurrenciesSettings::SpriteByName(CurrenciesSettings::CoinSpriteName));
        image.SetPreserveAspect(true);
        // Keeps a flying coin from catching taps meant for what lies under it.
        image.SetRaycastTarget(false);

        Platform::Node& sparks = root.CreateChild("Sparks");
        sparks.Transform().FillParent();
        auto& effect = sparks.AddComponent<Platform::UIParticleEffect>();
        effect.SetColor(Platform::Color(1.0f, 0.84f, 0.25f));
        // Hidden until FadeOut turns them on at the landing.
        sparks.SetActive(false);

        parts.flyingElement = &coin;
        parts.particleElement = &sparks;
        parts.mainParticleEffect = &effect;
    });
}

} // namespace Orvane::Commerce
