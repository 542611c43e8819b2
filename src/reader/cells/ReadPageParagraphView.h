#pragma once

#include <string>

#include "platform/runtime/Subscription.h"
#include "src/reader/TextSettings.h"
#include "src/reader/cells/ReadPageCellView.h"

namespace Platform {
class Text;
}

namespace Orvane::Reader {

class ReadPageNovelSettingsController;

// One paragraph of a novel chapter in the reader's typography: the look the content source
// measures with, at the account's font size and line spacing.
class ReadPageParagraphView final : public ReadPageCellView {
public:
    void Inject(Platform::Container& container) override;
    // What injection gives; for views made in code.
    void Construct(ReadPageNovelSettingsController& novelSettingsController);
    // Settings.
    void SetText(Platform::Text* text) { _text = text; }
    Platform::Text* Text() const { return _text; }
    void SetInitialSettings(const TextSettings& settings) { _initialSettings = settings; }

    void SetContent(std::string text);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Text* _text = nullptr;
    TextSettings _initialSettings;
    ReadPageNovelSettingsController* _novelSettingsController = nullptr;
    Platform::Subscription _fontSizeChanged;
    Platform::Subscription _lineSpacingChanged;
};

} // namespace Orvane::Reader
