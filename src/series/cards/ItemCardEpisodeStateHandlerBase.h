/*
 * Declares the shared base for the state block of an episode card. The owner sets parts and text
 * keys, then pushes state, progress, pass and price; the stored values feed one virtual Refresh.
 * Subclasses change the look by overriding Refresh and the wording by overriding the three
 * protected text getters, while the choice between those texts stays in the non-virtual
 * GetUnlockButtonText.
 */
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/scene/Component.h"
#include "src/commerce/CurrencyType.h"
#include "src/commerce/IToonsAccessManager.h"
#include "src/core/util/DateTime.h"
#include "src/series/cards/ItemCardEpisodeComicState.h"

namespace Platform {
class CanvasGroup;
class Slider;
class Text;
} // namespace Platform
namespace Orvane::Localization {
class ILocalizationManager;
}

namespace Orvane::Series {

class TimeLeftLabel;

// Everything an episode card shows about its state: progress, the completed and locked roots,
// the unlock button's text and the countdown of a time-limited access.
class ItemCardEpisodeStateHandlerBase : public Platform::Component {
public:
    // Each pointer may stay null; the handler checks before use and never deletes them.
    struct Parts {
        Platform::CanvasGroup* fadeGroup = nullptr;
        Platform::Text* progressText = nullptr;
        Platform::Slider* progressSlider = nullptr;
        Platform::Node* selectedStroke = nullptr;
        Platform::Node* completedRoot = nullptr;
        Platform::Node* closedRoot = nullptr;
        Platform::Text* unlockButtonText = nullptr;
        Platform::Node* passLabelRoot = nullptr;
        TimeLeftLabel* timeLeftLabel = nullptr;
    };
    // Localization keys, not display texts. The pay and price strings are looked up with the
    // amount as an argument, the ad and pass strings without.
    struct UnlockTextKeys {
        std::string unlockPayUnlockButtonTextLocKey;
        std::string unlockPriceUnlockButtonTextLocKey;
        std::string unlockAdUnlockButtonTextLocKey;
        std::string unlockPassUnlockButtonTextLocKey;
    };
    static constexpr float FadeDuration = 0.3f;

    // Template settings.
    void SetParts(const Parts& parts) { _parts = parts; }
    void SetUnlockTextKeys(UnlockTextKeys keys) { _keys = std::move(keys); }

    void Inject(Platform::Container& container) override;
    // Does not refresh, so the texts change at the next Refresh. A later Inject replaces this
    // manager with whatever the container resolves, which may be null.
    void SetLocalizationManager(Localization::ILocalizationManager* manager) { _localizationManager = manager; }
    void Awake() override;

    void SetState(ItemCardEpisodeComicState state, DateTime passEndTime);
    void SetProgress(float progress);
    void SetPass(Commerce::PassType passType);
    void SetPrice(Commerce::CurrencyType currency, int price);
    void SetSelected(bool selected);
    // Also called by SetState, so a separate call is needed only to change the end time without
    // touching the state.
    void SetPassLabelState(DateTime passEndTime);
    std::string GetUnlockButtonText() const;

    ItemCardEpisodeComicState CurrentState() const { return _currentState; }
    float Progress() const { return _progress; }
    Platform::Node* SelectedStroke() const { return _parts.selectedStroke; }

protected:
    // Runs after nearly every setter, so an override must give the same result when repeated and
    // should call the base first.
    virtual void Refresh();
    virtual std::string GetPayUnlockButtonText() const;
    virtual std::string GetPriceUnlockButtonText() const;
    virtual std::string GetAdUnlockButtonText() const;

    std::string Localize(const std::string& key) const;
    std::string LocalizeWithPrice(const std::string& key) const;
    static void Show(Platform::Node* node, bool shown);
    static void Show(Platform::Component* component, bool shown);
    // The novel and audio rule: the bar only over a filled card that is open.
    bool IsSliderShownOverPlaceholders(const Platform::Node* placeholders) const;

    Parts _parts;
    UnlockTextKeys _keys;
    Localization::ILocalizationManager* _localizationManager = nullptr;
    ItemCardEpisodeComicState _currentState = ItemCardEpisodeComicState::None;
    // Below 1 means no price for an AdPass, which selects the ad text.
    int _price = 0;
    // On a percent scale, as the progress text adds "%" to it.
    float _progress = 0.0f;
    Commerce::PassType _passType = Commerce::PassType::None;
    // The default value means the access has no time limit; Awake reads it to decide whether to
    // hide the countdown.
    DateTime _passEndTime;
};

} // namespace Orvane::Series
