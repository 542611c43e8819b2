/*
 * Opens the community page when its button is clicked, passing along the analytics id of the
 * screen it sits on.
 */
#include "src/community/profile/CommunityButton.h"

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "src/community/IUgmcFacade.h"
#include "src/screens/BaseScreen.h"

namespace Orvane {

void CommunityButton::Inject(Platform::Container& container)
{
    _ugmcFacade = &container.Resolve<Ugmc::IUgmcFacade>();
}

void CommunityButton::Awake()
{
    // A button assigned beforehand wins; otherwise the one on the same node is used.
    if (_button == nullptr)
        _button = GetNode().GetComponent<Platform::Button>();
}

void CommunityButton::OnEnable()
{
    if (_button != nullptr)
        _click = _button->onClick.Subscribe([this] { OnClick(); });
}

void CommunityButton::OnClick()
{
    if (_ugmcFacade == nullptr)
        return;
    // Without a parent screen the id is an empty string, and the page is still opened.
    const std::string screenId = _parenScreen != nullptr ? _parenScreen->AnalyticsScreenId() : std::string();
    _ugmcFacade->OpenCommunityUrl(screenId).Forget();
}

} // namespace Orvane
