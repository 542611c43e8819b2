#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class Node;
class Text;
} // namespace Platform

namespace Orvane {

namespace Localization {
class ILocalizationManager;
}
namespace Login {
class UserProfile;
}

// "Signed in with <icon> Google" on the profile screen; hidden for a ghost account.
class LoggedInLabel : public Platform::Component {
public:
    static constexpr std::string_view LogChannel = "LoggedInLabel";
    static constexpr std::string_view TextKey = "logged_in_socials";

    void SetViews(Platform::Node* root, Platform::Text* label)
    {
        _root = root;
        _label = label;
    }
    // The opacity of the text and of the provider's name; each is kept as its two hex digits.
    void SetAlpha(float alpha);
    void SetSocialNameAlpha(float alpha);
    const std::string& AlphaHex() const { return _alphaHex; }
    const std::string& SocialNameAlphaHex() const { return _socialNameAlphaHex; }

    // Clamped to [0, 1], times 255, rounded half to even, as two upper-case hex digits.
    static std::string ToAlphaHex(float alpha);

    void Inject(Platform::Container& container) override;
    void OnEnable() override;
    void OnDisable() override;

    void Refresh();

private:
    Platform::Node* _root = nullptr;
    Platform::Text* _label = nullptr;
    float _alpha = 0.6f;
    float _socialNameAlpha = 1.0f;
    std::string _alphaHex = ToAlphaHex(0.6f);
    std::string _socialNameAlphaHex = ToAlphaHex(1.0f);
    Login::UserProfile* _userProfile = nullptr;
    Localization::ILocalizationManager* _localizationManager = nullptr;
    std::vector<Platform::Subscription> _subscriptions;
};

} // namespace Orvane
