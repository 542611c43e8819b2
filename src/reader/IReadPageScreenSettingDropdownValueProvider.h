#pragma once

#include <string>
#include <vector>

#include "src/reader/IReadPageScreenSettingValueProvider.h"
#include "src/reader/ReadPageSettingOption.h"

namespace Orvane::Reader {

// A dropdown's setting: the entries to offer, in display order, may differ between calls.
class IReadPageScreenSettingDropdownValueProvider : public IReadPageScreenSettingValueProvider<std::string> {
public:
    virtual const std::vector<ReadPageSettingOption>& GetValues() = 0;
};

} // namespace Orvane::Reader
