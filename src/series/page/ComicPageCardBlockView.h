/*
 * Declares the card at the top of a series page, a component that gets its widgets through
 * SetParts and its data through Init. SetParts has to come first, because Init reads the cover and
 * the cover type from the parts. Afterwards the title, the access data and the progress can be
 * changed separately, until Dispose empties the card. The title is shared with its other holders,
 * while the widgets are plain pointers that the card does not delete.
 */
#pragma once

#include <memory>
#include <string_view>

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "platform/scene/Component.h"
#include "src/backend/client/IGameClient.h"
#include "src/backend/records/ToonAccessData.h"
#include "src/backend/records/ToonResource.h"
#include "src/backend/resources/CoverType.h"

namespace Platform {
class AspectRatioFitter;
class Text;
} // namespace Platform
namespace Orvane::UI {
class LoadableImage;
}

namespace Orvane::Series {

class ComicPageLabelsContainer;
class ComicPageReadingProgressView;
class ComicPageReleaseStateView;
class ContentCategoryTag;

// The series page's header: cover, name, views, release state, badges, content type and the
// reader's progress through the title.
class ComicPageCardBlockView final : public Platform::Component {
public:
    static constexpr std::string_view LogChannel = "ComicPageCardBlockView";

    // Widgets may stay null: the card checks one before calling a method on it. The fitter is only
    // passed along with the cover.
    struct Parts {
        UI::LoadableImage* cover = nullptr;
        Platform::AspectRatioFitter* coverFitter = nullptr;
        ComicPageReadingProgressView* readingProgressView = nullptr;
        Platform::Text* nameText = nullptr;
        Platform::Text* viewsCountText = nullptr;
        ComicPageReleaseStateView* releaseStateView = nullptr;
        ComicPageLabelsContainer* labelsContainer = nullptr;
        ContentCategoryTag* contentCategoryTag = nullptr;
        // Used twice by Init: to decide whether the record lacks a cover address, and to pick the
        // address to show.
        Protocol::CoverType loadableImageCoverType = Protocol::CoverType::Vertical;
    };
    // Replaces the whole set, so a widget left out of the argument becomes null.
    void SetParts(const Parts& parts) { _parts = parts; }

    void OnDestroy() override;

    // False when the title's cover could not be fetched; a cancellation passes on.
    Platform::Task<bool> Init(std::shared_ptr<Protocol::ToonResource> toonResource,
                              std::shared_ptr<Protocol::ToonAccessData> access, Protocol::IGameClient* client);
    void SetToon(std::shared_ptr<Protocol::ToonResource> toonResource,
                 const std::shared_ptr<Protocol::ToonAccessData>& access);
    void Refresh(const std::shared_ptr<Protocol::ToonAccessData>& access);
    void UpdateWhenAccessDataUpdated(const std::shared_ptr<Protocol::ToonAccessData>& access);
    // Independent of the title and of Init; Dispose puts it back to 0.
    void SetReadingProgress(float progress);
    void Dispose();

    // True as soon as Init has stored the title, which is before a request for missing media is
    // answered.
    bool IsInitialized() const { return _isInitialized; }
    // The reference follows the member and reads null after Dispose; copy the pointer to keep the
    // title.
    const std::shared_ptr<Protocol::ToonResource>& ToonResource() const { return _toonResource; }

private:
    Platform::Task<bool> InitAsync(std::shared_ptr<Protocol::ToonResource> toonResource,
                                   std::shared_ptr<Protocol::ToonAccessData> access, Protocol::IGameClient* client,
                                   Platform::CancellationToken lifetime);
    void ResetView();

    Parts _parts;
    bool _isInitialized = false;
    std::shared_ptr<Protocol::ToonResource> _toonResource;
    // Its handler captures this, so it is reset on Dispose and on destruction.
    Platform::Subscription _coverLoaded;
    Platform::CancellationTokenSource _lifetime;
};

} // namespace Orvane::Series
