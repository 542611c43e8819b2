#pragma once

#include <string>
#include <utility>

namespace Orvane::Reader {

// One entry of a settings dropdown: the key exchanged with its provider and the shown label.
struct ReadPageSettingOption {
    std::string Key;
    std::string Label;

    bool operator==(const ReadPageSettingOption&) const = default;
};

} // namespace Orvane::Reader
