#pragma once

#include <memory>
#include <string>

#include "platform/runtime/Task.h"
#include "platform/scene/Vector2.h"
#include "src/backend/records/ToonResource.h"

namespace Orvane::Reader {

// An episode's content for the reader, fetched on demand and kept per episode id: comic
// slices or novel paragraphs, addressed by (episode id, item index).
class IReadPageRequestController {
public:
    virtual ~IReadPageRequestController() = default;

    virtual void Initialize(std::shared_ptr<Protocol::ToonResource> toonResource) = 0;
    virtual bool IsReady() const = 0;
    virtual void Reset() = 0;
    virtual void Dispose() = 0;
    // Fails with the request's failure; nothing is stored then.
    virtual Platform::Task<> SendRequest(int episodeId) = 0;
    virtual int GetItemsCount(int episodeId) const = 0;
    // A slice's address or a paragraph's text; null when a comic episode is not loaded.
    virtual const std::string* GetItemContent(int episodeId, int index) const = 0;
    virtual Platform::Vector2 GetItemSize(int episodeId, int index) const = 0;
    virtual int GetCurrentPosition(int episodeId) const = 0;
    virtual int GetContentVersion(int episodeId) const = 0;
};

} // namespace Orvane::Reader
