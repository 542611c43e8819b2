/*
 * Fills a card for a whole title and reports clicks on it. SetDataOrNull is the single entry: it
 * stores the record, updates tag, cover, header and texts, and clears them when the record is
 * null. The cover finishes later through a load event, which fits the picture to its parent. Awake
 * connects the button, and OnDestroy drops both subscriptions, whose handlers capture this card.
 */
#include "src/series/cards/ItemCardToon.h"

#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "src/backend/records/ToonTypeSingle.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/core/logging/Vessik.h"
#include "src/series/cards/CardCover.h"
#include "src/series/cards/ContentCategoryTag.h"
#include "src/ui/LoadableImage.h"

namespace Orvane::Series {

void ItemCardToon::Awake()
{
    if (_parts.button)
        _buttonClicked = _parts.button->onClick.Subscribe([this] {
            if (_onClick.HasHandlers())
                _onClick.Invoke(*this);
        });
}

void ItemCardToon::OnDestroy()
{
    _buttonClicked.Reset();
    _coverLoaded.Reset();
}

// Copies the record, so the card does not depend on how long the caller's object lives.
void ItemCardToon::SetDataOrNull(const Protocol::ToonResource* data)
{
    SetDataOrNull(data ? std::make_shared<Protocol::ToonResource>(*data) : nullptr);
}

void ItemCardToon::SetDataOrNull(std::shared_ptr<Protocol::ToonResource> toon)
{
    _toonResource = std::move(toon);
    // Subscribes once for the card's lifetime, and before the first SetupIcon, so that even a load
    // finishing at once would be heard.
    if (!_coverSubscribed && _parts.cover) {
        _coverSubscribed = true;
        _coverLoaded = _parts.cover->OnLoadFinish().Subscribe([this](bool success) { OnCoverLoaded(success); });
    }
    _isInitialized = true;
    if (_parts.contentCategoryTag)
        _parts.contentCategoryTag->SetCategory(
            _toonResource ? Protocol::ToonResourceExtensions::GetToonTypeSingle(*_toonResource) : std::nullopt);
    const std::string url =
        _toonResource
            ? Protocol::ToonResourceExtensions::GetCoverUrl(_toonResource.get(), Protocol::CoverType::Horizontal, true)
                  .value_or("")
            : std::string();
    // Setting the same title again does not reload its picture. The stored address starts empty,
    // so a first null record requests nothing, while going from a title to null passes an empty
    // address on.
    if (url != _coverUrl) {
        _coverUrl = url;
        if (_parts.cover)
            _parts.cover->SetupIcon(url);
    }
    SetupHeader();
    if (_parts.nameText)
        _parts.nameText->SetText(_toonResource ? _toonResource->title : std::string());
    if (_parts.descriptionText)
        _parts.descriptionText->SetText(_toonResource ? _toonResource->description : std::string());
}

// Auto-localization is switched off along with hiding, and back on before a key is set for a new
// record.
void ItemCardToon::SetupHeader()
{
    if (!_parts.header)
        return;
    if (!_toonResource) {
        _parts.header->GetNode().SetActive(false);
        _parts.header->SetAutoLocalize(false);
        return;
    }
    _parts.header->GetNode().SetActive(true);
    _parts.header->SetAutoLocalize(true);
    const auto type = Protocol::ToonTypeSingleExtensions::FromString(_toonResource->type);
    // The default for comics and for types not recognised. Show and Novel replace it; a type other
    // than these three keeps it and is logged, so the header still has a text.
    std::string_view key = ToonHeaderKey;
    if (type == Protocol::ToonTypeSingle::Show) {
        key = ShowHeaderKey;
    } else if (type == Protocol::ToonTypeSingle::Novel) {
        key = NovelHeaderKey;
    } else if (type != Protocol::ToonTypeSingle::Comic) {
        Vessik::LogError("Unexpected toon type " + _toonResource->type +
                             ", unable to get localization key for header! Used by default.",
                         LogChannel);
    }
    _parts.header->SetKeyAndAutoLocalize(std::string(key));
}

void ItemCardToon::OnCoverLoaded(bool success)
{
    // A failed load leaves the fitter as it was.
    if (success && _parts.cover)
        CardCover::EnvelopeParent(*_parts.cover, _parts.aspectRatioFitter);
}

} // namespace Orvane::Series
