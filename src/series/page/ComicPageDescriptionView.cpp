/*
 * Shows the author line, the description and the tags of a title, and folds or unfolds the
 * description behind a mask. Init remembers the mask's size and calls Refresh, which writes the
 * texts; a click on the read-more button toggles between the remembered size and the height the
 * text needs. The text's own height is set at once while the mask is animated, and the layout is
 * marked for rebuilding as the mask moves. Dispose clears the contents and allows a new Init.
 */
#include "src/series/page/ComicPageDescriptionView.h"

#include "platform/scene/LayoutRebuilder.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/tween/TweenBindings.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "src/series/page/ComicPageTagsView.h"
#include "src/series/page/ReadMoreButton.h"

namespace Orvane::Series {

namespace {

// Shown for each title alike; the record is not consulted for it.
constexpr const char* AuthorName = "Quillora";

} // namespace

// Paired with OnDisable, so a disabled view does not react to clicks.
void ComicPageDescriptionView::OnEnable()
{
    if (_parts.readMoreButton && _parts.readMoreButton->Button())
        _readMoreClicked = _parts.readMoreButton->Button()->onClick.Subscribe([this] { OnReadMoreClick(); });
}

void ComicPageDescriptionView::OnDisable()
{
    _readMoreClicked.Reset();
}

void ComicPageDescriptionView::Init(const std::shared_ptr<Protocol::ToonResource>& toonResource)
{
    // Later calls are ignored until Dispose; changed data for a view in use goes through Refresh.
    if (_isInitialized)
        return;
    _toonResource = toonResource;
    // The size to which OnReadMoreClick folds the description back. It is read before Refresh,
    // which may start resizing the mask.
    if (_parts.descriptionMask)
        _defaultDescriptionSize = _parts.descriptionMask->SizeDelta();
    _isInitialized = true;
    Refresh(toonResource);
}

void ComicPageDescriptionView::Refresh(const std::shared_ptr<Protocol::ToonResource>& toonResource)
{
    // Null means the title given to Init. A title passed here is shown but not stored, so a later
    // call with null goes back to the one from Init.
    const std::shared_ptr<Protocol::ToonResource>& toon = toonResource ? toonResource : _toonResource;
    if (!toon) {
        if (_parts.authorNameText)
            _parts.authorNameText->SetText("");
        if (_parts.descriptionText)
            _parts.descriptionText->SetText("");
        if (_parts.tagsView)
            _parts.tagsView->Setup(nullptr);
        return;
    }
    if (_parts.authorNameText)
        _parts.authorNameText->SetText(AuthorName);
    // Compared first, so an unchanged description triggers neither a new measurement nor an
    // animation. The new text has to be set before RevealedHeight, which measures what the widget
    // holds.
    if (_parts.descriptionText && _parts.descriptionText->GetText() != toon->description) {
        _parts.descriptionText->SetText(toon->description);
        // An unfolded text follows its new length.
        if (_isDescriptionRevealed && _parts.descriptionMask) {
            const float height = RevealedHeight();
            SetTextHeight(height);
            MaskTo({_parts.descriptionMask->SizeDelta().x, height});
        }
    }
    if (_parts.tagsView)
        _parts.tagsView->Setup(toon);
}

void ComicPageDescriptionView::Dispose()
{
    _toonResource.reset();
    _isInitialized = false;
    if (_parts.tagsView)
        _parts.tagsView->Setup(nullptr);
    if (_parts.authorNameText)
        _parts.authorNameText->SetText("");
    // With _toonResource already reset, the fallback for null finds nothing, and Refresh takes its
    // clearing branch.
    Refresh(nullptr);
}

float ComicPageDescriptionView::RevealedHeight() const
{
    if (!_parts.descriptionText)
        return 0.0f;
    // The height depends on line wrapping, so the text is measured at its present width.
    const float width = _parts.descriptionText->GetNode().Transform().GetRect().width;
    return _parts.descriptionText->GetPreferredValues(width).y;
}

void ComicPageDescriptionView::SetTextHeight(float height)
{
    if (!_parts.descriptionText)
        return;
    Platform::RectTransform& rect = _parts.descriptionText->GetNode().Transform();
    rect.SetSizeDelta({rect.SizeDelta().x, height});
}

// Dereferences the mask unchecked; its callers test for null first.
void ComicPageDescriptionView::MaskTo(Platform::Vector2 size)
{
    Platform::RectTransform& mask = *_parts.descriptionMask;
    // A second click may come while the mask is still moving. The running tween is ended so that
    // it does not compete with the new one.
    Platform::Tweens::Kill(&mask);
    // The blocks below follow the mask while it grows or shrinks.
    auto relayout = [weak = mask.WeakAs<Platform::RectTransform>()] {
        if (Platform::RectTransform* alive = weak.Get())
            Platform::LayoutRebuilder::MarkLayoutForRebuild(*alive);
    };
    Platform::TweenBindings::SizeDeltaTo(mask, size, _parts.descriptionRevealingDuration)
        .OnUpdate(relayout)
        .OnComplete(relayout);
}

void ComicPageDescriptionView::OnReadMoreClick()
{
    if (!_parts.descriptionMask)
        return;
    // Toggled only after the mask check, so the flag does not change in a view that cannot unfold.
    _isDescriptionRevealed = !_isDescriptionRevealed;
    if (_isDescriptionRevealed) {
        const float height = RevealedHeight();
        // Example: with a remembered size of 300 by 120 and a text that needs 340, the first click
        // sets the text to 340 at once and moves the mask to 300 by 340; the next returns both to
        // 120. Only the height changes on unfolding.
        SetTextHeight(height);
        MaskTo({_parts.descriptionMask->SizeDelta().x, height});
    } else {
        SetTextHeight(_defaultDescriptionSize.y);
        MaskTo(_defaultDescriptionSize);
    }
}

} // namespace Orvane::Series
