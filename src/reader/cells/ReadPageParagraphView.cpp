/*
 * Shows a paragraph's text and keeps its font size and line spacing in step with the reader's
 * settings. Awake subscribes to changes, so Construct must have run by then, and Start applies the
 * initial look.
 */
#include "src/reader/cells/ReadPageParagraphView.h"

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/ui/Text.h"
#include "src/reader/ReadPageNovelSettingsController.h"

namespace Orvane::Reader {

void ReadPageParagraphView::Inject(Platform::Container& container)
{
    // Without the account's settings the paragraph keeps the template's typography.
    if (auto* settingsController = container.TryResolve<ReadPageNovelSettingsController>())
        Construct(*settingsController);
}

void ReadPageParagraphView::Construct(ReadPageNovelSettingsController& novelSettingsController)
{
    _novelSettingsController = &novelSettingsController;
}

void ReadPageParagraphView::Awake()
{
    if (_novelSettingsController == nullptr)
        return;
    _fontSizeChanged = _novelSettingsController->OnFontSizeChanged().Subscribe([this] {
        // The label is tested when the event arrives, so it may be set after Awake.
        if (_text)
            _text->SetFontSize(_novelSettingsController->FontSize());
    });
    _lineSpacingChanged = _novelSettingsController->OnLineSpacingChanged().Subscribe([this] {
        if (_text)
            _text->SetLineSpacing(_novelSettingsController->LineSpacing());
    });
}

void ReadPageParagraphView::Start()
{
    if (_text == nullptr)
        return;
    // The current values are read here, so changes made before Start are included and take the
    // place of the look's own size and spacing.
    if (_novelSettingsController)
        _initialSettings.ApplyTo(*_text, TextSettings::Overrides{_novelSettingsController->FontSize(),
                                                                 _novelSettingsController->LineSpacing()});
    else
        _initialSettings.ApplyTo(*_text);
}

void ReadPageParagraphView::OnDestroy()
{
    // The handlers capture this view, so they must not outlive it.
    _fontSizeChanged.Reset();
    _lineSpacingChanged.Reset();
}

void ReadPageParagraphView::SetContent(std::string text)
{
    if (_text)
        _text->SetText(std::move(text));
}

} // namespace Orvane::Reader
