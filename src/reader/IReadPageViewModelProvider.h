#pragma once

#include <memory>
#include <vector>

#include "src/reader/ReadPageViewModel.h"
#include "src/reader/ReadPageViewModelScope.h"

namespace Orvane::Reader {

// One building block of the reader's row list, as the screen template composes them.
class IReadPageViewModelProvider {
public:
    virtual ~IReadPageViewModelProvider() = default;
    virtual bool RequiresSeparatorAfter() const = 0;
    // Appends the rows for one episode id (0 at the top level).
    virtual void Fill(std::vector<ReadPageViewModel>& items, int episodeId) const = 0;
    // Injection from the screen's scope, once before the first fill.
    virtual void Initialize(const ReadPageViewModelScope& scope) = 0;
};

using ReadPageViewModelProviders = std::vector<std::unique_ptr<IReadPageViewModelProvider>>;

// Each provider's rows in order, with a separator row after a provider that asks for one and
// added rows.
void FillProviders(const ReadPageViewModelProviders& providers, std::vector<ReadPageViewModel>& items, int episodeId);

} // namespace Orvane::Reader
