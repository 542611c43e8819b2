#pragma once

#include <vector>

#include "src/reader/ReadPageViewModel.h"

namespace Orvane::Reader {

class ToonResourceWrapper;

// Which rows take the novel theme: a chapter's text, its heading and the spacing around them.
class ReadPageThemeProvider {
public:
    explicit ReadPageThemeProvider(const ToonResourceWrapper& toonResourceWrapper)
        : _toonResourceWrapper(toonResourceWrapper)
    {
    }

    void PopulateApplicability(const std::vector<ReadPageViewModel>& viewModels, std::vector<bool>& result) const;

private:
    const ToonResourceWrapper& _toonResourceWrapper;
};

} // namespace Orvane::Reader
