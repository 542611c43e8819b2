#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/Task.h"

#include <optional>

namespace Orvane::Series {

// Whether the account likes (or keeps as a favourite) each title.
class ILikesFavoritesManagerBase {
public:
    virtual ~ILikesFavoritesManagerBase() = default;

    // A flag was set or learnt, or the flags were dropped.
    virtual Platform::Event<>& OnValuesChanged() = 0;
    // The known flag, or none while it is being fetched (asking queues the title).
    virtual std::optional<bool> GetValue(int toonId) = 0;
    // Shows the choice at once and tells the back end; the newest choice for a title wins.
    virtual void SetValue(int toonId, bool value) = 0;
    virtual Platform::Task<> SetValueAsync(int toonId, bool value) = 0;
};

} // namespace Orvane::Series
