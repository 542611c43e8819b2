/*
 * Keeps the profile button in step with login state and the community profile. Enabling it
 * subscribes to clicks, login changes, user changes and profile events, then brings the view up to
 * date once; disabling drops the subscriptions. RefreshState swaps the icon and the avatar
 * container, while ApplyUserProfile fills the container with a picture or the placeholder. Both
 * can run in any order, because they touch different nodes.
 */
#include "src/community/login/ProfileMenuButton.h"

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "src/backend/identity/UserProfile.h"
#include "src/community/UgmcProfileService.h"
#include "src/community/login/LoginController.h"
#include "src/screens/IScreenManager.h"
#include "src/ui/ImageVariantsResolver.h"
#include "src/ui/LoadableImage.h"

namespace Orvane::Login {

void ProfileMenuButton::Inject(Platform::Container& container)
{
    _loginController = &container.Resolve<LoginController>();
    _userProfile = &container.Resolve<UserProfile>();
    _screenManager = &container.Resolve<IScreenManager>();
    _ugmcProfileService = &container.Resolve<Ugmc::UgmcProfileService>();
}

void ProfileMenuButton::OnEnable()
{
    // Without injection there is nothing to listen to, and the lines below use the services
    // unchecked.
    if (_loginController == nullptr)
        return;
    if (_button != nullptr)
        _subscriptions.push_back(_button->onClick.Subscribe([this] { OnClick(); }));
    // A login change just swaps the containers here. The picture follows through the profile
    // events.
    _subscriptions.push_back(_loginController->OnLoginStatusChanged().Subscribe([this](bool) { RefreshState(); }));
    _subscriptions.push_back(_ugmcProfileService->OnUserProfileLoaded().Subscribe([this] { ApplyUserProfile(); }));
    _subscriptions.push_back(
        _ugmcProfileService->OnUserProfileInvalidated().Subscribe([this] { RequestUserProfile(); }));
    _subscriptions.push_back(_userProfile->OnUserChanged().Subscribe([this] { RefreshState(); }));
    // Catches up with whatever changed while the button was disabled and not subscribed.
    RefreshState();
    RequestUserProfile();
}

void ProfileMenuButton::OnDisable()
{
    // The callbacks capture this, so they must not stay registered while the button is disabled.
    // Clearing also keeps a later enable from doubling them.
    _subscriptions.clear();
}

void ProfileMenuButton::RefreshState()
{
    const bool loggedIn = _loginController->IsLoggedIn();
    if (_avatarContainer != nullptr)
        _avatarContainer->SetActive(loggedIn);
    if (_icon != nullptr)
        _icon->SetActive(!loggedIn);
}

void ProfileMenuButton::RequestUserProfile()
{
    if (!_loginController->IsLoggedIn())
        return;
    // Profile data that is still current is shown at once without a new request.
    if (_ugmcProfileService->HasActualInfo()) {
        ApplyUserProfile();
        return;
    }
    // Its loaded event applies the answer; a failure leaves the avatar as it was.
    _ugmcProfileService->RequestUserProfileAsync().Forget();
}

void ProfileMenuButton::ApplyUserProfile()
{
    const auto& profile = _ugmcProfileService->Profile();
    // A missing profile is treated like an empty icon address, so both end with the placeholder.
    const std::string iconUrl = profile ? profile->iconUrl : std::string();
    const bool hasAvatar = !iconUrl.empty();
    if (_loadableImage != nullptr)
        _loadableImage->GetNode().SetActive(hasAvatar);
    if (_noAvatar != nullptr)
        _noAvatar->SetActive(!hasAvatar);
    if (hasAvatar && _loadableImage != nullptr)
        _loadableImage->SetupIcon(ImageVariants::ImageVariantsResolver::GetBestSizeVariant(iconUrl, AvatarSize));
}

void ProfileMenuButton::OnClick()
{
    // The profile screen registers its template with its own step; until then the stack logs
    // that it cannot build it.
    if (_screenManager != nullptr)
        _screenManager->CreateScreen(ProfileScreenType);
}

} // namespace Orvane::Login
