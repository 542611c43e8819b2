#pragma once

#include "src/commerce/FlyingTrail.h"

#include <string_view>

namespace Platform {
class TemplateRegistry;
class UIParticleEffect;
} // namespace Platform

namespace Orvane::Commerce {

// The parts of a coin flyer: the coin that flies and the sparks shown when it lands.
class CoinsTrailFlyer : public Platform::Component {
public:
    Platform::Node* flyingElement = nullptr;
    Platform::Node* particleElement = nullptr;
    Platform::UIParticleEffect* mainParticleEffect = nullptr;
};

// Coins flying to the coin counter; each landed coin bursts into sparks that shrink away.
class CoinsTrail : public FlyingTrail {
public:
    static constexpr std::string_view TemplateName = "CoinsTrail";
    static constexpr std::string_view TemplatePath = "UiElements/CoinsTrail";

    CoinsTrail();

    void Init(Platform::Node& parent, int itemsNum) override;

    static void RegisterTemplate(Platform::TemplateRegistry& templates);

private:
    void FadeOut(Platform::Node& flyer);

    Platform::Subscription _fadeOut;
};

} // namespace Orvane::Commerce
