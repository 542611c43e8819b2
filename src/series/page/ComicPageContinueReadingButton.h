/*
 * Declares the button that resumes a title, a component wired in three steps: SetParts for the
 * widgets, Inject for the app-wide services and Init for the page's data. Each click reads the
 * data of the latest Init, so a changed title or loader needs a new Init. Label and interactable
 * state are controlled from outside and do not affect the choice of episode.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "src/backend/records/ToonAccessData.h"
#include "src/backend/records/ToonResource.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/series/page/ComicPageBase.h"

namespace Platform {
class Button;
}
namespace Orvane::Localization {
class TextLocalizer;
}

namespace Orvane::Series {

class ComicPageDiContainer;

// Opens the episode to read, or the unlock popup when it is locked; the first episode that
// is open when the title has no reading progress.
class ComicPageContinueReadingButton final : public Platform::Component {
public:
    static constexpr std::string_view LogChannel = "ComicPageContinueReadingButton";
    // In seconds, the usual unit of tween durations here: the label's fade from 0 to full alpha.
    static constexpr float LabelFadeDuration = 0.2f;

    // Both may be null: without the button no click is received, and without the localizer label
    // updates are ignored.
    struct Parts {
        Platform::Button* button = nullptr;
        Localization::TextLocalizer* textLocalizer = nullptr;
    };
    void SetParts(const Parts& parts) { _parts = parts; }

    void Inject(Platform::Container& container) override;
    void OnDestroy() override;

    void Init(std::shared_ptr<Protocol::ToonResource> toonResource, std::shared_ptr<Protocol::ToonAccessData> access,
              std::shared_ptr<ComicPageBase::EpisodesLoader> multipageRequest, ComicPageDiContainer* pageDiContainer);
    // Takes a localization key, not display text.
    void UpdateContinueReadingButton(const std::string& localizationKey);
    // Also false when there is no button.
    bool Interactable() const;
    void SetInteractable(bool value);
    Platform::Button* Button() const { return _parts.button; }

private:
    void OnClick();
    void OpenEpisode();
    bool HasReadingProgress() const;
    std::string CurrentLanguage() const;

    Parts _parts;
    IScreenManager* _screenManager = nullptr;
    StorageSystem::AccountSpecificStorage* _accountSpecificStorage = nullptr;
    Reader::ToonReadingProgressService* _readingProgressService = nullptr;
    bool _isInitialized = false;
    std::shared_ptr<Protocol::ToonResource> _toonResource;
    std::shared_ptr<Protocol::ToonAccessData> _toonAccessData;
    // Shared ownership keeps the loader alive while a click waits for the rest of the list.
    std::shared_ptr<ComicPageBase::EpisodesLoader> _multipageRequest;
    // Not owned. Its managers are looked up at click time rather than stored, so it has to stay
    // valid as long as clicks can arrive.
    ComicPageDiContainer* _pageDiContainer = nullptr;
    Platform::Subscription _clicked;
    // Set only while a click waits for the list; its handler resets it before opening the episode.
    Platform::Subscription _everythingLoaded;
    // Cancelled on destruction; its token goes to the unlock popup's opener.
    Platform::CancellationTokenSource _lifetime;
};

} // namespace Orvane::Series
