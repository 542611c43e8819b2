/*
 * Decides on each enabling whether the privacy button shows, and opens the consent form on its
 * click.
 */
#include "src/ui/helpers/PrivacyButtonController.h"

#include "platform/di/Container.h"

#include "platform/scene/Node.h"

namespace Orvane::UI {

void PrivacyButtonController::Inject(Platform::Container& container)
{
    if (_cmpManager == nullptr)
        _cmpManager = container.TryResolve<Analytics::ICmpManager>();
}

void PrivacyButtonController::OnEnable()
{
    if (_privacyButton == nullptr)
        return;
    // Hidden while the consent information has not arrived.
    const bool subject = _cmpManager != nullptr && _cmpManager->IsUserSubjectToCmp().value_or(false);
    // Read only here, so an answer that arrives while the component is enabled shows at the next
    // enabling.
    _privacyButton->GetNode().SetActive(subject);
    _click = _privacyButton->onClick.Subscribe([this] {
        if (_cmpManager != nullptr)
            _cmpManager->ShowCmpForExistingUser();
    });
}

} // namespace Orvane::UI
