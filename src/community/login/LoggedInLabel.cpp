/*
 * Builds the rich-text line that names the current login provider and keeps it up to date. While
 * the component is enabled, profile and language changes both lead to Refresh, which hides the
 * root or rebuilds the whole text. Inject must come before OnEnable, or no subscription is made.
 */
#include "src/community/login/LoggedInLabel.h"

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/ui/Text.h"
#include "src/backend/identity/UserProfile.h"
#include "src/community/login/LoginIcons.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/core/logging/Vessik.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Orvane {

std::string LoggedInLabel::ToAlphaHex(float alpha)
{
    // Clamping keeps the number within two hex digits. For example, 0.6 gives 153 and so 99, while
    // 0.5 gives 127.5, which rounds to the even 128 and so 80.
    const float clamped = std::clamp(alpha, 0.0f, 1.0f);
    // The default rounding mode sends halves to the even neighbour.
    const int value = static_cast<int>(std::nearbyint(clamped * 255.0f));
    // Two digits and the terminating zero.
    char text[3];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value));
    return text;
}

// Changes only the stored values; the label shows them after the next Refresh.
void LoggedInLabel::SetAlpha(float alpha)
{
    _alpha = alpha;
    _alphaHex = ToAlphaHex(alpha);
}

void LoggedInLabel::SetSocialNameAlpha(float alpha)
{
    _socialNameAlpha = alpha;
    _socialNameAlphaHex = ToAlphaHex(alpha);
}

void LoggedInLabel::Inject(Platform::Container& container)
{
    _userProfile = &container.Resolve<Login::UserProfile>();
    _localizationManager = &container.Resolve<Localization::ILocalizationManager>();
}

void LoggedInLabel::OnEnable()
{
    if (_userProfile == nullptr || _localizationManager == nullptr)
        return;
    _subscriptions.push_back(_userProfile->OnProfilePageUpdated().Subscribe([this] { Refresh(); }));
    _subscriptions.push_back(
        _localizationManager->OnLanguageChanged().Subscribe([this](const std::string&) { Refresh(); }));
    // Catches up with changes that happened while nothing was subscribed.
    Refresh();
}

void LoggedInLabel::OnDisable()
{
    // The callbacks capture this component, so they must not stay registered once it is disabled.
    _subscriptions.clear();
}

void LoggedInLabel::Refresh()
{
    if (_userProfile == nullptr || _localizationManager == nullptr || _root == nullptr)
        return;
    if (_userProfile->IsGhost()) {
        _root->SetActive(false);
        return;
    }
    const std::optional<Login::LoginMethod> method = _userProfile->CurrentLoginMethod();
    _root->SetActive(method.has_value());
    if (!method)
        return;
    std::string providerName;
    std::string iconName;
    switch (*method) {
    case Login::LoginMethod::Google:
        providerName = "Google";
        iconName = Login::LoginIcons::Google;
        break;
    case Login::LoginMethod::Apple:
        providerName = "Apple";
        iconName = Login::LoginIcons::Apple;
        break;
    case Login::LoginMethod::Facebook:
        providerName = "Facebook";
        iconName = Login::LoginIcons::Facebook;
        break;
    }
    // A value outside the three cases leaves both names empty; it is logged, and the text is still
    // set.
    if (providerName.empty())
        Vessik::LogError("Unknown login method, method = " + std::to_string(static_cast<int>(*method)), LogChannel);
    // Icon and name get their own opacity, then the label's opacity is restored for the words
    // after them: with the defaults, FF and then 99.
    const std::string substitution = " <alpha=#" + _socialNameAlphaHex + "><sprite name=\"" + iconName + "\">" +
                                     providerName + "<alpha=#" + _alphaHex + ">";
    const std::string text = _localizationManager->GetStringByKey(std::string(TextKey), "0", substitution);
    if (_label != nullptr)
        _label->SetText("<alpha=#" + _alphaHex + ">" + text);
}

} // namespace Orvane
