/*
 * Opens the newsletter screen when the banner's button is clicked.
 */
#include "src/engagement/newsletter/NewsletterBanner.h"

#include "platform/di/Container.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "src/engagement/newsletter/NewsletterScreen.h"
#include "src/screens/IScreenManager.h"

namespace Orvane::Engagement {

void NewsletterBanner::Inject(Platform::Container& container)
{
    _screenManager = &container.Resolve<IScreenManager>();
}

void NewsletterBanner::OnEnable()
{
    // A banner without a button stays silent instead of failing.
    if (_button != nullptr)
        _click = _button->onClick.Subscribe([this] { OnClick(); });
}

void NewsletterBanner::OnClick()
{
    // The manager is null until Inject has run, and a click before that does nothing.
    if (_screenManager != nullptr)
        _screenManager->CreateScreen<NewsletterScreen>();
}

} // namespace Orvane::Engagement
