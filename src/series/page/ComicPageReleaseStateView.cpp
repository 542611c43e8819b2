/*
 * Shows a title's release state as a localized text and an icon. SetReleaseState writes the text
 * on each call but swaps the icon only when the state differs from the stored one, and ResetView
 * makes the next call set both.
 */
#include "src/series/page/ComicPageReleaseStateView.h"

#include "platform/di/Container.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "src/core/localization/ILocalizationManager.h"

namespace Orvane::Series {

void ComicPageReleaseStateView::Inject(Platform::Container& container)
{
    _localizationManager = container.TryResolve<Localization::ILocalizationManager>();
}

void ComicPageReleaseStateView::SetReleaseState(bool isCompleted)
{
    if (_parts.stateText) {
        const std::string key = isCompleted ? "tag_fully_released" : "tag_ongoing";
        // Without a localization manager the key itself is shown.
        _parts.stateText->SetText(_localizationManager ? _localizationManager->GetStringByKey(key) : key);
    }
    // The text is already written by now, so repeating the same state still looks its string up
    // again.
    if (_isInitialized && _isCompleted == isCompleted)
        return;
    _isInitialized = true;
    _isCompleted = isCompleted;
    if (_parts.stateImage)
        _parts.stateImage->SetSprite(isCompleted ? _parts.completedIcon : _parts.ongoingIcon);
}

void ComicPageReleaseStateView::ResetView()
{
    // The icon shown no longer follows the stored state, so the next state sets it again.
    _isInitialized = false;
    if (_parts.stateImage)
        _parts.stateImage->SetSprite(_parts.completedIcon);
    if (_parts.stateText)
        _parts.stateText->SetText("");
}

} // namespace Orvane::Series
