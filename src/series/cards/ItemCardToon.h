/*
 * Declares a list card for one title that shares ownership of its record. The list passes data
 * through either SetDataOrNull overload; the raw pointer one copies and forwards to the shared
 * one. Clicks leave through OnClick with the card itself, from which a listener can read the
 * title. The header keys map content types to localized headings.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "src/backend/records/ToonResource.h"
#include "src/series/IToonCard.h"
#include "src/ui/ScrollerDataView.h"

namespace Platform {
class AspectRatioFitter;
class Button;
class Text;
} // namespace Platform
namespace Orvane::Localization {
class TextLocalizer;
}
namespace Orvane::UI {
class LoadableImage;
}

namespace Orvane::Series {

class ContentCategoryTag;

// A whole title as the next one to watch or read: header by content type, cover, tag, name and
// description.
class ItemCardToon final : public UI::ScrollerDataView<Protocol::ToonResource>, public IToonCard {
public:
    static constexpr std::string_view LogChannel = "ItemCardToon";
    static constexpr std::string_view ToonHeaderKey = "next_toon_header";
    static constexpr std::string_view NovelHeaderKey = "next_novel_header";
    static constexpr std::string_view ShowHeaderKey = "next_show_header";

    // The parts belong to the template; each may be null, and the card then skips it.
    struct Parts {
        Localization::TextLocalizer* header = nullptr;
        UI::LoadableImage* cover = nullptr;
        Platform::AspectRatioFitter* aspectRatioFitter = nullptr;
        ContentCategoryTag* contentCategoryTag = nullptr;
        Platform::Button* button = nullptr;
        Platform::Text* nameText = nullptr;
        Platform::Text* descriptionText = nullptr;
    };

    // Template settings.
    void SetParts(const Parts& parts) { _parts = parts; }

    void Awake() override;
    void OnDestroy() override;

    void SetDataOrNull(const Protocol::ToonResource* data) override;
    void SetDataOrNull(std::shared_ptr<Protocol::ToonResource> toon) override;

    Platform::Event<ItemCardToon&>& OnClick() { return _onClick; }
    // Null while the card is empty, so a click listener has to check it.
    const std::shared_ptr<Protocol::ToonResource>& ToonResource() const { return _toonResource; }
    // True after the first SetDataOrNull, even one with null: it says that data was set, not that
    // there is a title.
    bool IsInitialized() const { return _isInitialized; }
    const std::string& CoverUrl() const { return _coverUrl; }

private:
    // Reads the stored record, so it must run after _toonResource is assigned.
    void SetupHeader();
    void OnCoverLoaded(bool success);

    Parts _parts;
    std::shared_ptr<Protocol::ToonResource> _toonResource;
    // The last address asked for, compared on each new record to avoid reloading the same picture;
    // it does not tell whether the load succeeded.
    std::string _coverUrl;
    bool _isInitialized = false;
    // Keeps repeated SetDataOrNull calls from subscribing again. It stays false while no cover
    // part is set, so a later call can still subscribe.
    bool _coverSubscribed = false;
    Platform::Event<ItemCardToon&> _onClick;
    Platform::Subscription _coverLoaded;
    Platform::Subscription _buttonClicked;
};

} // namespace Orvane::Series
