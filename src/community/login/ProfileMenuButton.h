/*
 * Declares the component behind the profile button, with its template path and the screen it
 * opens. A builder passes in the view nodes through SetViews, injection supplies the services, and
 * enabling connects the two. The component stores plain pointers and owns neither views nor
 * services; what it does own is its list of subscriptions.
 */
#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

#include <string_view>
#include <vector>

namespace Platform {
class Button;
class Node;
} // namespace Platform

namespace Orvane {
class IScreenManager;
namespace UI {
class LoadableImage;
}
namespace Ugmc {
class UgmcProfileService;
}
} // namespace Orvane

namespace Orvane::Login {

class LoginController;
class UserProfile;

// The main screens' profile button: the community avatar once signed in, an icon otherwise.
// A tap opens the profile screen.
class ProfileMenuButton : public Platform::Component {
public:
    static constexpr std::string_view TemplatePath = "Login/ProfileMenuButton";
    // Passed to the screen manager by name, so this component does not need the profile screen's
    // header.
    static constexpr std::string_view ProfileScreenType = "ProfileScreen";
    // The size asked of the image variant resolver when the avatar is loaded. It does not set the
    // size of the button.
    static constexpr int AvatarSize = 128;

    // Call this before the component is enabled, because the click subscription is made there from
    // the stored button. A view left null is skipped when the state is applied.
    void SetViews(Platform::Node* avatarContainer, UI::LoadableImage* loadableImage, Platform::Node* noAvatar,
                  Platform::Button* button, Platform::Node* icon)
    {
        _avatarContainer = avatarContainer;
        _loadableImage = loadableImage;
        _noAvatar = noAvatar;
        _button = button;
        _icon = icon;
    }

    void Inject(Platform::Container& container) override;
    void OnEnable() override;
    void OnDisable() override;

    void OnClick();

private:
    void RefreshState();
    void RequestUserProfile();
    void ApplyUserProfile();

    Platform::Node* _avatarContainer = nullptr;
    UI::LoadableImage* _loadableImage = nullptr;
    Platform::Node* _noAvatar = nullptr;
    Platform::Button* _button = nullptr;
    Platform::Node* _icon = nullptr;
    // The four services stay null until Inject. OnEnable checks this one as the sign that
    // injection has run.
    LoginController* _loginController = nullptr;
    UserProfile* _userProfile = nullptr;
    IScreenManager* _screenManager = nullptr;
    Ugmc::UgmcProfileService* _ugmcProfileService = nullptr;
    std::vector<Platform::Subscription> _subscriptions;
};

} // namespace Orvane::Login
